/*
 * Resolves callers' paths to absolute native paths and opens folder connections. A relative path
 * is joined to the connection's folder or to the process's current folder, and either result then
 * goes through platform::ResolvePath.
 */
#include "engine/core/connection.h"

#include <filesystem>
#include <system_error>

#include "client_engine.h"
#include "engine/core/engine_error.h"
#include "platform/path_resolution.h"
#include "platform/paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A path counts as absolute only when it starts with a separator; an empty path is relative.
bool IsAbsolute(std::string_view path) {
  return !path.empty() && platform::IsPathSeparator(path[0]);
}

std::string WithoutTrailingSeparator(std::string path) {
  // Trailing separators are stripped but one character is always kept, so a lone separator
  // survives.
  while (path.size() > 1 && platform::IsPathSeparator(path.back()))
    path.pop_back();
  return path;
}

}  // namespace

std::string Connection::ResolvePath(std::string_view path) const {
  if (IsAbsolute(path)) return platform::ResolvePath(path);
  return platform::ResolvePath(platform::JoinPath(folder_, path));
}

std::string AbsoluteNativePath(std::string_view path) {
  std::string absolute = platform::NormalizeSeparators(path);
  if (!IsAbsolute(absolute)) absolute = platform::JoinPath(fs::current_path().string(), absolute);
  return platform::ResolvePath(absolute);
}

std::shared_ptr<Connection> OpenFolderConnection(std::string_view path, std::string_view userName) {
  if (path.empty()) Fail(ADS_E_PATH_NOT_FOUND, "no folder given");
  const std::string folder = WithoutTrailingSeparator(AbsoluteNativePath(path));
  std::error_code error;
  // With the error_code overload a filesystem error counts as "not a directory" instead of
  // throwing. The message carries the path as the caller gave it.
  if (!fs::is_directory(folder, error)) Fail(ADS_E_PATH_NOT_FOUND, std::string(path));
  return std::make_shared<Connection>(folder, std::string(userName));
}

}  // namespace engine
