// veltran-sim as a child process of a test: started on a pty pair of its own, its path read
// from its first line of output, its exit code collected at the end.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "text/files.h"

inline std::string SimBinary() { return std::string(VELTRAN_BUILD_DIR) + "/tools/veltran-sim"; }
inline std::string CliBinary(const std::string& edition) {
  return std::string(VELTRAN_BUILD_DIR) + "/" + edition + "/veltran-cli";
}
inline std::string Fixture(const std::string& name) {
  return std::string(VELTRAN_FIXTURES) + "/link/" + name;
}

// veltran-sim on a pty pair of its own.
class Sim {
 public:
  Sim(const std::string& dir, std::vector<std::string> args) : errPath_(dir + "/sim.err") {
    std::vector<std::string> argv = {SimBinary(), "--pty", "--retry", "150", "--timeout", "20"};
    argv.insert(argv.end(), args.begin(), args.end());
    child_ = std::make_unique<ChildProcess>(argv, errPath_);
    path_ = child_->ReadLine(5000);
  }
  const std::string& Path() const { return path_; }
  int Wait(int timeoutMs = 30000) { return child_->Wait(timeoutMs); }
  std::string Errors() const {
    std::string text;
    if (!ReadFileBytes(errPath_, &text)) text.clear();
    return text;
  }

 private:
  std::string errPath_;
  std::unique_ptr<ChildProcess> child_;
  std::string path_;
};

// Whether this process still holds a descriptor of the device.
inline bool ProcessHolds(const std::string& device) {
  DIR* d = opendir("/proc/self/fd");
  if (!d) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    char target[512];
    std::string link = std::string("/proc/self/fd/") + e->d_name;
    ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n > 0) {
      target[n] = '\0';
      if (device == target) found = true;
    }
  }
  closedir(d);
  return found;
}
