#include "platform/program_folder.h"

#include <filesystem>

#include "platform/paths.h"

namespace platform {

std::string ProgramFolder() {
  // The folder is cut at the last '/' only: on Linux a '\' may be part of a folder name.
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
  std::string folder = executable.parent_path().string();
  if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

}  // namespace platform
