/*
 * Finds a file by trying an ordered list of folders and returns the first match. SearchFile builds
 * the standard list (program folder, current folder, then the PATH entries) and passes it to
 * SearchFileIn. SearchFileIn joins the name to each folder and checks it with FindFile. FindFile
 * resolves the path, accepts only regular files and makes the result absolute.
 */
#include "platform/file_search.h"

#include <filesystem>
#include <system_error>

#include "platform/environment.h"
#include "platform/path_resolution.h"
#include "platform/paths.h"
#include "platform/program_folder.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// The absolute native path of `path` when it resolves to a regular file.
std::optional<std::string> FindFile(std::string_view path) {
  // Filesystem errors go into error_code instead of throwing, so a path that cannot be inspected
  // counts as not found.
  const std::string native = ResolvePath(path);
  std::error_code error;
  if (!fs::is_regular_file(native, error)) return std::nullopt;
  const fs::path absolute = fs::absolute(native, error);
  if (error) return std::nullopt;
  return absolute.string();
}

std::vector<std::string> StandardSearchFolders() {
  std::vector<std::string> folders = {ProgramFolder()};
  std::error_code error;
  // If the current folder cannot be read, that entry is simply left out.
  const fs::path current = fs::current_path(error);
  if (!error) folders.push_back(current.string());
  const std::vector<std::string> path_folders =
      SplitFolderList(ReadEnvironmentVariable("PATH").value_or(""));
  folders.insert(folders.end(), path_folders.begin(), path_folders.end());
  return folders;
}

}  // namespace

std::vector<std::string> SplitFolderList(std::string_view list) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  // Using `<=` makes the loop visit the piece after a trailing separator. Empty pieces are
  // skipped, so "a::b;" gives "a" and "b".
  while (start <= list.size()) {
    std::size_t end = list.find_first_of(":;", start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) folders.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

std::optional<std::string> SearchFileIn(std::string_view name,
                                        const std::vector<std::string>& folders) {
  if (!name.empty() && IsPathSeparator(name.front())) return FindFile(name);
  for (const std::string& folder : folders) {
    if (std::optional<std::string> found = FindFile(JoinPath(folder, name))) return found;
  }
  return std::nullopt;
}

std::optional<std::string> SearchFile(std::string_view name) {
  return SearchFileIn(name, StandardSearchFolders());
}

}  // namespace platform
