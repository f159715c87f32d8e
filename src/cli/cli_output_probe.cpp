// Whether a download's output file can be created, tried before the port is opened: a file is
// created in the target folder and removed again. A Windows build replaces this file.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/cli_link.h"

bool OutputCanBeCreated(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target(path);
  if (fs::is_directory(target, ec)) return false;
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // The output is written beside itself and renamed over it, so the folder must take a new file.
  const fs::path probe = folder / (".veltran-probe-" + std::to_string(getpid()));
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}
