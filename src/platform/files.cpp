/*
 * Answers existence questions and deletes files, resolving each path through ResolvePath first.
 * The three checks share StatusOf, which ignores errors, so a missing or unreadable path yields a
 * status that tests false. DeleteFile calls unlink directly and turns errno into the message.
 */
#include "platform/files.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/path_resolution.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

fs::file_status StatusOf(std::string_view path, bool follow_links) {
  const std::string native = ResolvePath(path);
  std::error_code ignored;
  // symlink_status does not follow links, so PathExists counts a dangling link as present.
  return follow_links ? fs::status(native, ignored) : fs::symlink_status(native, ignored);
}

}  // namespace

bool FileExists(std::string_view path) {
  return fs::is_regular_file(StatusOf(path, true));
}

bool FolderExists(std::string_view path) {
  return fs::is_directory(StatusOf(path, true));
}

bool PathExists(std::string_view path) {
  return fs::exists(StatusOf(path, false));
}

FileStatus DeleteFile(std::string_view path) {
  const std::string native = ResolvePath(path);
  if (::unlink(native.c_str()) == 0) return FileStatus::Success();
  // errno is saved right after unlink, before building the message can change it.
  const int error = errno;
  return FileStatus::Failure("cannot delete " + native + ": " +
                             std::generic_category().message(error));
}

}  // namespace platform
