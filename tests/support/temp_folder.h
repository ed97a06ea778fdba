// A temporary folder for one test: created empty, removed with everything in it when the
// object goes. Every suite that touches the file system works inside one of these.
// Not thread-safe; each test owns its folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's absolute path, without a trailing separator.
  const std::string& Path() const { return path_; }
  // The folder's path with a trailing separator, as the components compose paths.
  std::string PathWithSeparator() const { return path_ + "/"; }
  // The absolute path of `relative` inside the folder ('/'-separated), not created.
  std::string Join(std::string_view relative) const;

  // Creates `relative` (and its parents) as a folder; returns its absolute path.
  std::string MakeFolder(std::string_view relative) const;
  // Writes `content` to the file `relative`, creating parent folders; returns its path.
  std::string WriteFile(std::string_view relative, std::string_view content) const;
  // Reads the whole file `relative`; fails the test when it cannot be read.
  std::string ReadFile(std::string_view relative) const;

 private:
  std::string path_;
};

}  // namespace testsupport
