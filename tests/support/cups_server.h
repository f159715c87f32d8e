// A CUPS scheduler of the test's own: its configuration, spool and logs in a temporary folder, its
// one socket there too, reached through CUPS_SERVER; and cups-pdf queues whose PDFs land in that
// folder. Runs as root (the cups-pdf backend runs only as root); Skip() says why it cannot run.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef VELTRAN_HAVE_CUPS
#include <cups/cups.h>
#endif

#include "text/files.h"

class CupsServer {
 public:
  CupsServer() = default;
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;
  ~CupsServer() { Stop(); }

  // Why this machine cannot run the scheduler for a test; empty when it can.
  static std::string Skip() {
#ifndef VELTRAN_HAVE_CUPS
    return "built without libcups";
#else
    if (geteuid() != 0) return "needs root to run cupsd and the cups-pdf backend";
    for (const char* program : {kCupsd, kLpadmin, kCupsreject, kLpstat, kCupsPdf})
      if (access(program, X_OK) != 0) return std::string(program) + " is not installed";
    if (access(kCupsPdfConfigDir, W_OK) != 0)
      return std::string(kCupsPdfConfigDir) + " is not writable";
    return {};
#endif
  }

  // Starts the scheduler and points this process's CUPS clients at it.
  [[nodiscard]] bool Start() {
    char pattern[] = "/tmp/veltran-cups-XXXXXX";
    if (!mkdtemp(pattern)) return false;
    dir_ = pattern;
    // The filters run as lp and must reach the spool; the socket stays root's.
    chmod(dir_.c_str(), 0711);
    for (const char* sub :
         {"etc", "spool", "spool/tmp", "cache", "log", "run", "sock", "out", "cups-pdf-spool"})
      std::filesystem::create_directories(dir_ + "/" + sub);
    chmod((dir_ + "/sock").c_str(), 0700);
    socket_ = dir_ + "/sock/cups.sock";
    const std::string files = "ServerRoot " + dir_ + "/etc\nRequestRoot " + dir_ +
                              "/spool\nTempDir " + dir_ + "/spool/tmp\nStateDir " + dir_ +
                              "/run\nCacheDir " + dir_ + "/cache\nAccessLog " + dir_ +
                              "/log/access_log\nErrorLog " + dir_ + "/log/error_log\nPageLog " +
                              dir_ + "/log/page_log\nPrintcap " + dir_ +
                              "/run/printcap\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                              "User lp\nGroup lp\nSystemGroup root\nFileDevice No\n";
    // Nothing outside this process can reach the socket, so nothing asks for a password.
    const std::string conf = "Listen " + socket_ +
                             "\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                             "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                             "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                             "  </Limit>\n</Policy>\n";
    if (!WriteFileAtomically(dir_ + "/cups-files.conf", files) ||
        !WriteFileAtomically(dir_ + "/cupsd.conf", conf))
      return false;
    pid_ = fork();
    if (pid_ == 0) {
      const std::string log = dir_ + "/log/cupsd.out";
      if (!freopen(log.c_str(), "w", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
      execl(kCupsd, kCupsd, "-f", "-c", (dir_ + "/cupsd.conf").c_str(), "-s",
            (dir_ + "/cups-files.conf").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) return false;
    if (!WaitForSocket()) return false;
    const char* previous = std::getenv("CUPS_SERVER");
    if (previous) previousServer_ = previous;
    hadServer_ = previous != nullptr;
    setenv("CUPS_SERVER", socket_.c_str(), 1);
#ifdef VELTRAN_HAVE_CUPS
    // libcups keeps the server it found first (Qt's printer list may have asked already).
    cupsSetServer(nullptr);
#endif
    return true;
  }

  // A cups-pdf queue that writes each job as a PDF into Out().
  [[nodiscard]] bool AddPdfQueue(const std::string& queue) {
    // cups-pdf reads the settings of the instance named in its device URI from its own folder.
    const std::string config = std::string(kCupsPdfConfigDir) + "/cups-pdf-" + queue + ".conf";
    if (!WriteFileAtomically(config, "Out " + Out() + "\nAnonDirName " + Out() + "\nSpool " + dir_ +
                                         "/cups-pdf-spool\nLog " + dir_ + "/log\n"))
      return false;
    queueConfigs_.push_back(config);
    // Text that survives the trip through PostScript, so that the PDF can be read back.
    return Run(std::string(kLpadmin) + " -p " + queue + " -E -v cups-pdf:/" + queue +
               " -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
               " -o pdftops-renderer-default=pdftocairo");
  }

  [[nodiscard]] bool Reject(const std::string& queue, const std::string& reason) {
    return Run(std::string(kCupsreject) + " -r '" + reason + "' " + queue);
  }

  std::string Out() const { return dir_ + "/out"; }
  std::string Log() const {
    std::string text;
    (void)ReadFileBytes(dir_ + "/log/error_log", &text);
    return text;
  }

  // The PDFs the queues have written, after waiting up to `seconds` for `count` of them.
  std::vector<std::string> WaitForPdfs(std::size_t count, int seconds) const {
    std::vector<std::string> pdfs;
    for (int tries = 0; tries < seconds * 10; ++tries) {
      pdfs.clear();
      for (const auto& entry : std::filesystem::directory_iterator(Out()))
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
      if (pdfs.size() >= count && Idle()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return pdfs;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      pid_ = -1;
    }
    for (const std::string& config : queueConfigs_) std::filesystem::remove(config);
    queueConfigs_.clear();
    if (!dir_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir_, ignored);
      dir_.clear();
      if (hadServer_)
        setenv("CUPS_SERVER", previousServer_.c_str(), 1);
      else
        unsetenv("CUPS_SERVER");
#ifdef VELTRAN_HAVE_CUPS
      cupsSetServer(nullptr);
#endif
    }
  }

 private:
  static constexpr const char* kCupsd = "/usr/sbin/cupsd";
  static constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
  static constexpr const char* kCupsreject = "/usr/sbin/cupsreject";
  static constexpr const char* kLpstat = "/usr/bin/lpstat";
  static constexpr const char* kCupsPdf = "/usr/lib/cups/backend/cups-pdf";
  static constexpr const char* kCupsPdfConfigDir = "/etc/cups";

  bool WaitForSocket() const {
    for (int tries = 0; tries < 100; ++tries) {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      socket_.copy(address.sun_path, sizeof(address.sun_path) - 1);
      const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
      close(fd);
      if (up) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // No job of the scheduler is still pending or printing.
  bool Idle() const {
    return Run(std::string(kLpstat) + " -o 2>/dev/null | grep -q . && exit 1 || exit 0");
  }

  bool Run(const std::string& command) const {
    const std::string line = "CUPS_SERVER='" + socket_ + "' sh -c '" + Quoted(command) + "' >>'" +
                             dir_ + "/log/commands' 2>&1";
    return std::system(line.c_str()) == 0;
  }

  // `text` inside single quotes.
  static std::string Quoted(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out;
  }

  std::string dir_;
  std::string socket_;
  pid_t pid_ = -1;
  std::vector<std::string> queueConfigs_;
  bool hadServer_ = false;
  std::string previousServer_;
};
