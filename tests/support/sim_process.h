// veltran-sim as a child process of a test: started on a pty pair of its own, its path read
// from its first line of output, its exit code collected at the end.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

inline std::string SimBinary() { return std::string(VELTRAN_BUILD_DIR) + "/tools/veltran-sim"; }
inline std::string CliBinary(const std::string& edition) {
  return std::string(VELTRAN_BUILD_DIR) + "/" + edition + "/veltran-cli";
}
inline std::string Fixture(const std::string& name) {
  return std::string(VELTRAN_FIXTURES) + "/link/" + name;
}

// A child process with its stdout on a pipe and its stderr in a file.
class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, const std::string& stderrPath) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    out_ = out[0];
  }
  ~ChildProcess() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The next line of its output, waiting up to timeoutMs.
  std::string ReadLine(int timeoutMs) {
    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                         until - std::chrono::steady_clock::now())
                         .count());
      if (left <= 0) return line;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, left) <= 0) return line;
      char c;
      if (read(out_, &c, 1) != 1) return line;
      if (c == '\n') return line;
      line += c;
    }
  }
  // Exit code; -1 when it had to be killed after timeoutMs.
  int Wait(int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        done_ = true;
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    done_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool done_ = false;
};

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
    FILE* f = std::fopen(errPath_.c_str(), "r");
    if (!f) return text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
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
