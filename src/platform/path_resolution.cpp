#include "platform/path_resolution.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/paths.h"
#include "platform/text_case.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

struct SplitPath {
  bool absolute = false;
  std::vector<std::string> components;
  bool trailing_separator = false;
};

// Components resolved from some index on, and how many of them exist on disk.
struct Resolution {
  std::size_t matched = 0;
  std::vector<std::string> names;
};

SplitPath Split(std::string_view path) {
  const std::string normal = NormalizeSeparators(path);
  SplitPath split;
  split.absolute = !normal.empty() && normal.front() == kPathSeparator;
  split.trailing_separator = normal.size() > 1 && normal.back() == kPathSeparator;
  std::size_t start = split.absolute ? 1 : 0;
  while (start < normal.size()) {
    std::size_t end = normal.find(kPathSeparator, start);
    if (end == std::string::npos) end = normal.size();
    split.components.push_back(normal.substr(start, end - start));
    start = end + 1;
  }
  return split;
}

// True when `path` is an entry that may stand at its place: any entry, or only a folder
// where the path goes on below it.
bool IsUsable(const std::string& path, bool must_be_folder) {
  std::error_code ignored;
  if (must_be_folder) return fs::is_directory(path, ignored);
  return fs::exists(fs::symlink_status(path, ignored));
}

// Names of the usable entries of `folder` ("" for the current folder) that equal `name`
// without regard to case, in byte order.
std::vector<std::string> CaseVariants(const std::string& folder, const std::string& name,
                                      bool must_be_folder) {
  std::vector<std::string> variants;
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
       it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (EqualsIgnoreCase(entry, name) && IsUsable(folder + entry, must_be_folder)) {
      variants.push_back(std::move(entry));
    }
  }
  std::sort(variants.begin(), variants.end());
  return variants;
}

class Resolver {
 public:
  explicit Resolver(const SplitPath& split) : split_(split) {}

  // Resolves the components from `index` on below `folder` ("" or ending with a separator).
  Resolution From(const std::string& folder, std::size_t index) const {
    if (index == split_.components.size()) return {};
    const std::string& name = split_.components[index];
    const bool must_be_folder = index + 1 < split_.components.size() || split_.trailing_separator;
    if (IsUsable(folder + name, must_be_folder)) return Descend(folder, name, index);
    Resolution best = Unmatched(index);
    const std::size_t remaining = split_.components.size() - index;
    for (const std::string& variant : CaseVariants(folder, name, must_be_folder)) {
      Resolution candidate = Descend(folder, variant, index);
      if (candidate.matched > best.matched) best = std::move(candidate);
      if (best.matched == remaining) break;
    }
    return best;
  }

 private:
  // Takes `entry` as the component at `index` and resolves the rest below it.
  Resolution Descend(const std::string& folder, const std::string& entry, std::size_t index) const {
    Resolution rest = From(folder + entry + kPathSeparator, index + 1);
    rest.matched += 1;
    rest.names.insert(rest.names.begin(), entry);
    return rest;
  }

  // The components from `index` on, kept as written.
  Resolution Unmatched(std::size_t index) const {
    return {
        0,
        {split_.components.begin() + static_cast<std::ptrdiff_t>(index), split_.components.end()}};
  }

  const SplitPath& split_;
};

std::string Assemble(const SplitPath& split, const std::vector<std::string>& names) {
  std::string path = split.absolute ? std::string(1, kPathSeparator) : std::string();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) path += kPathSeparator;
    path += names[i];
  }
  if (split.trailing_separator) path += kPathSeparator;
  return path;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
  const SplitPath split = Split(path);
  const std::string root = split.absolute ? std::string(1, kPathSeparator) : std::string();
  return Assemble(split, Resolver(split).From(root, 0).names);
}

}  // namespace platform
