/*
 * Makes a per-process temporary folder on first use and hands out paths in it that never repeat.
 * Base chooses the parent folder. A function-local static TemporaryFolder makes the folder once
 * and removes it with its content at normal exit. An atomic counter numbers the paths.
 */
#include "engine/sql/temporary_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "client_engine.h"
#include "engine/core/engine_error.h"

namespace engine {

namespace {

std::string Base() {
  const char* configured = std::getenv("TMPDIR");
  if (configured != nullptr && *configured != '\0') return configured;
  std::error_code error;
  // The error_code overload makes a failed check count as "not a directory" instead of throwing.
  if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return "/tmp";
}

// The process's folder; removed with its content when the process ends.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = Base() + "/clientengine-XXXXXX";
    // mkdtemp overwrites the XXXXXX in place. On failure path_ stays empty and errno is kept for
    // the message.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    failure_ = errno;
  }
  ~TemporaryFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& Path() const {
    // A failure is not thrown by the constructor but by every later call, and because the static
    // is built only once, it lasts for the whole process.
    if (path_.empty()) {
      Fail(ADS_E_FILE_OPERATION,
           std::string("cannot make a temporary folder (") + std::strerror(failure_) + ")");
    }
    return path_;
  }

 private:
  std::string path_;
  int failure_ = 0;
};

const TemporaryFolder& Folder() {
  static const TemporaryFolder folder;
  return folder;
}

}  // namespace

std::string NewTemporaryPath(std::string_view suffix) {
  static std::atomic<uint64_t> counter{0};
  // Numbers start at 1, so the first call with ".db" gives <folder>/t1.db.
  return Folder().Path() + "/t" + std::to_string(++counter) + std::string(suffix);
}

void RemoveTemporaryFile(const std::string& path) {
  // Return values are ignored, so a file or journal that does not exist is not an error.
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
}

}  // namespace engine
