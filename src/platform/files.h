// Existence checks and deletion of files. Every path is first resolved as ResolvePath does,
// so '\' separators and names in another letter case than on disk are accepted.
// Thread-safe: each call works on the disk as it is at the time of the call.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The outcome of a file operation: success, or failure with a message that names the path
// and the operating system's reason.
class FileStatus {
 public:
  static FileStatus Success() { return FileStatus(true, std::string()); }
  static FileStatus Failure(std::string message) { return FileStatus(false, std::move(message)); }

  bool ok() const { return ok_; }
  // Empty on success.
  const std::string& message() const { return message_; }

 private:
  FileStatus(bool ok, std::string message) : ok_(ok), message_(std::move(message)) {}

  bool ok_;
  std::string message_;
};

// True when `path` names a regular file (symbolic links followed). A folder is not a file, as
// callers asking "is there a dictionary file" expect.
bool FileExists(std::string_view path);

// True when `path` names an existing folder (symbolic links followed).
bool FolderExists(std::string_view path);

// True when anything exists at `path`: file, folder, or even a dangling symbolic link.
bool PathExists(std::string_view path);

// Deletes the file `path` (a symbolic link is removed itself, not its target). Fails, with
// the system's reason in the message, when nothing exists there, when it is a folder, or when
// the system refuses.
FileStatus DeleteFile(std::string_view path);

}  // namespace platform
