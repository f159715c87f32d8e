// SIGINT through a self-pipe that a QSocketNotifier watches: the signal handler only writes a
// byte, everything else runs on the event loop. A Windows build replaces this file (a console
// control handler there).
#include "cli/cli_interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

int g_interruptPipe[2] = {-1, -1};

extern "C" void OnInterruptSignal(int) {
  const char byte = 'x';
  if (g_interruptPipe[1] >= 0) (void)!write(g_interruptPipe[1], &byte, 1);
}

}  // namespace

struct ConsoleInterrupt::Watch {
  struct sigaction previous {};
  bool installed = false;
  int interrupts = 0;
  std::unique_ptr<QSocketNotifier> notifier;

  void Release() {
    if (installed) sigaction(SIGINT, &previous, nullptr);
    installed = false;
  }
};

ConsoleInterrupt::ConsoleInterrupt(std::function<void()> onInterrupt)
    : watch_(std::make_unique<Watch>()) {
  if (pipe(g_interruptPipe) != 0) return;
  fcntl(g_interruptPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(g_interruptPipe[1], F_SETFL, O_NONBLOCK);
  struct sigaction sa {};
  sa.sa_handler = OnInterruptSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &watch_->previous);
  watch_->installed = true;
  watch_->notifier = std::make_unique<QSocketNotifier>(g_interruptPipe[0], QSocketNotifier::Read);
  Watch* watch = watch_.get();
  QObject::connect(watch->notifier.get(), &QSocketNotifier::activated, watch->notifier.get(),
                   [watch, onInterrupt = std::move(onInterrupt)] {
                     char buf[16];
                     while (read(g_interruptPipe[0], buf, sizeof buf) > 0) {
                     }
                     if (++watch->interrupts >= 2) watch->Release();
                     onInterrupt();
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
