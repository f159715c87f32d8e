// A built program run as a child process of a test: its input empty, its output on a pipe the
// test reads line by line or in a file, its errors in a file; killed when dropped while running.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class ChildProcess {
 public:
  // Output on a pipe, for ReadLine().
  ChildProcess(const std::vector<std::string>& argv, const std::string& stderrPath) {
    int out[2];
    if (pipe(out) != 0) return;
    Spawn(argv, stderrPath, [&](posix_spawn_file_actions_t* actions) {
      posix_spawn_file_actions_adddup2(actions, out[1], 1);
      posix_spawn_file_actions_addclose(actions, out[0]);
    });
    close(out[1]);
    out_ = out[0];
  }
  // Output into a file.
  ChildProcess(const std::vector<std::string>& argv, const std::string& stdoutPath,
               const std::string& stderrPath) {
    Spawn(argv, stderrPath, [&](posix_spawn_file_actions_t* actions) {
      posix_spawn_file_actions_addopen(actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
    });
  }
  ~ChildProcess() {
    Kill();
    if (out_ >= 0) close(out_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // The next line of its output, or what came of it within timeoutMs.
  std::string ReadLine(int timeoutMs) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return line;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, int(left.count())) <= 0) return line;
      char c;
      if (read(out_, &c, 1) != 1 || c == '\n') return line;
      line += c;
    }
  }

  // Its exit code (128 + N for signal N), or -1 when it was still running after timeoutMs.
  int WaitUpTo(int timeoutMs) {
    if (done_ || pid_ <= 0) return code_;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        done_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code_;
      }
      if (r < 0 || std::chrono::steady_clock::now() >= until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // Its exit code; -1 when it had to be killed after timeoutMs.
  int Wait(int timeoutMs) {
    const int code = WaitUpTo(timeoutMs);
    if (code < 0) Kill();
    return code;
  }
  void Kill() {
    if (pid_ <= 0 || done_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    done_ = true;
    code_ = 128 + SIGKILL;
  }

 private:
  template <typename Output>
  void Spawn(const std::vector<std::string>& argv, const std::string& stderrPath, Output output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    output(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool done_ = false;
  int code_ = -1;
};
