/*
 * Implements TempFolder: the constructor creates a uniquely named folder under the system temp
 * directory, the destructor deletes it with its contents, and the file helpers all build paths
 * through Join. I/O problems in the helpers become non-fatal test failures.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "dbutil-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX suffix in place, so pattern must be a writable buffer.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder from " + pattern);
  }
  // canonical resolves symlinks in the temp directory, so Path is absolute and final.
  path_ = fs::canonical(pattern).string();
}

TempFolder::~TempFolder() {
  // A destructor must not throw, so every error is collected here and dropped.
  std::error_code ignored;
  // Restore write permission first so tests that make files read-only still clean up.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  // The iterator skips the top folder itself.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TempFolder::Join(std::string_view relative) const {
  return (fs::path(path_) / relative).string();
}

std::string TempFolder::MakeFolder(std::string_view relative) const {
  const std::string full = Join(relative);
  fs::create_directories(full);
  return full;
}

std::string TempFolder::WriteFile(std::string_view relative, std::string_view content) const {
  const fs::path full = Join(relative);
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // The path is still returned after a failed write.
  if (!out) ADD_FAILURE() << "cannot write " << full;
  return full.string();
}

std::string TempFolder::ReadFile(std::string_view relative) const {
  std::ifstream in(Join(relative), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << Join(relative);
    // Callers get an empty string, the same as for an empty file.
    return {};
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace testsupport
