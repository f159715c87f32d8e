// SIGINT, SIGTERM and SIGHUP through a self-pipe that a QSocketNotifier watches: the signal
// handler only writes the signal's number, everything else runs on the event loop. A Windows
// build replaces this file (a console control handler there).
#include "cli/cli_interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

int g_interruptPipe[2] = {-1, -1};

// A terminal that goes away (SIGHUP) or a service manager that stops the program (SIGTERM)
// ends a transfer the way Ctrl+C does: the instrument is told and the records are kept.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);

extern "C" void OnInterruptSignal(int signal) {
  const char byte = char(signal);
  if (g_interruptPipe[1] >= 0) (void)!write(g_interruptPipe[1], &byte, 1);
}

}  // namespace

struct ConsoleInterrupt::Watch {
  struct sigaction previous[kSignalCount] {};
  bool installed = false;
  int interrupts = 0;
  std::unique_ptr<QSocketNotifier> notifier;

  void Release() {
    if (installed)
      for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &previous[i], nullptr);
    installed = false;
  }
};

ConsoleInterrupt::ConsoleInterrupt(std::function<void(int)> onInterrupt)
    : watch_(std::make_unique<Watch>()) {
  if (pipe(g_interruptPipe) != 0) return;
  fcntl(g_interruptPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(g_interruptPipe[1], F_SETFL, O_NONBLOCK);
  struct sigaction sa {};
  sa.sa_handler = OnInterruptSignal;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &sa, &watch_->previous[i]);
  watch_->installed = true;
  watch_->notifier = std::make_unique<QSocketNotifier>(g_interruptPipe[0], QSocketNotifier::Read);
  Watch* watch = watch_.get();
  QObject::connect(watch->notifier.get(), &QSocketNotifier::activated, watch->notifier.get(),
                   [watch, onInterrupt = std::move(onInterrupt)] {
                     char buf[16];
                     ssize_t n = 0;
                     int signal = 0;
                     while ((n = read(g_interruptPipe[0], buf, sizeof buf)) > 0) {
                       if (signal == 0) signal = static_cast<unsigned char>(buf[0]);
                     }
                     if (signal == 0) return;
                     if (++watch->interrupts >= 2) watch->Release();
                     onInterrupt(signal);
                   });
}

ConsoleInterrupt::~ConsoleInterrupt() {
  watch_->notifier.reset();
  watch_->Release();
  for (int& fd : g_interruptPipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}
