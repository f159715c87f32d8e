// The running executable's folder through Linux's /proc. A Windows build replaces this file
// (the module's own file name there).
#include <filesystem>

#include "modules/program_folder.h"

std::string ProgramDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
