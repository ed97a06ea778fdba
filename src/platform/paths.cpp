/*
 * Lexical path helpers built on two index finders. FileNameStart finds where the name begins after
 * the last separator of either kind, and ExtensionStart finds the extension dot within that name.
 * The part and extension functions slice the input at these indices and keep its text as written.
 */
#include "platform/paths.h"

#include "platform/text_case.h"

namespace platform {

namespace {

// Index just after the last separator of either kind, or 0 when there is none.
std::size_t FileNameStart(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsPathSeparator(path[i - 1])) return i;
  }
  return 0;
}

// Index of the dot that starts the extension, or std::string_view::npos when there is none.
std::size_t ExtensionStart(std::string_view path) {
  const std::size_t name_start = FileNameStart(path);
  const std::size_t dot = path.rfind('.');
  // A dot at name_start is the name's first character, so ".profile" (dot 0, name_start 0) has no
  // extension; a dot before name_start lies in a folder name, as in "a.b/c" (dot 1, name_start 4).
  if (dot == std::string_view::npos || dot <= name_start) return std::string_view::npos;
  return dot;
}

}  // namespace

bool IsPathSeparator(char c) {
  return c == '/' || c == '\\';
}

std::string NormalizeSeparators(std::string_view path) {
  std::string result;
  result.reserve(path.size());
  for (const char c : path) {
    if (!IsPathSeparator(c)) {
      result += c;
    } else if (result.empty() || result.back() != kPathSeparator) {
      result += kPathSeparator;
    }
  }
  return result;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && !IsPathSeparator(joined.back())) joined += kPathSeparator;
  joined += name;
  return NormalizeSeparators(joined);
}

std::string FolderPart(std::string_view path) {
  return std::string(path.substr(0, FileNameStart(path)));
}

std::string FileNamePart(std::string_view path) {
  return std::string(path.substr(FileNameStart(path)));
}

std::string ExtensionOf(std::string_view path) {
  const std::size_t dot = ExtensionStart(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

bool HasExtension(std::string_view path, std::string_view extension) {
  return EqualsIgnoreCase(ExtensionOf(path), extension);
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
  // With no extension ExtensionStart gives npos, which substr reads as "to the end", so
  // `extension` is appended to the whole path.
  std::string result(path.substr(0, ExtensionStart(path)));
  result += extension;
  return result;
}

}  // namespace platform
