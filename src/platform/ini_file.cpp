#include "platform/ini_file.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/path_resolution.h"
#include "platform/text_case.h"

namespace platform {

namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The whole text of the file, or "" when it is missing or cannot be read (a folder, a read
// error part way).
std::string ReadWholeFile(std::string_view path) {
  std::ifstream in(ResolvePath(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();  // sets failbit instead of throwing when reading fails or finds nothing
  return text ? text.str() : std::string();
}

// The trimmed name of the section line `line`, which starts with '['.
std::string_view SectionName(std::string_view line) {
  const std::size_t close = line.find(']');
  return Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

}  // namespace

IniFile::IniFile(std::string_view path) {
  Parse(ReadWholeFile(path));
}

void IniFile::Parse(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  std::optional<std::string> section;
  while (!text.empty()) {
    const std::size_t line_end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, line_end));
    text.remove_prefix(line_end == std::string_view::npos ? text.size() : line_end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      section = std::string(SectionName(line));
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!section || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    entries_.push_back({*section, std::string(key), std::string(Trim(line.substr(equals + 1)))});
  }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view default_value) const {
  for (const Entry& entry : entries_) {
    if (EqualsIgnoreCase(entry.section, section) && EqualsIgnoreCase(entry.key, key)) {
      return entry.value;
    }
  }
  return std::string(default_value);
}

}  // namespace platform
