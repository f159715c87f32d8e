// Ctrl+C, and the termination signals, while veltran-cli runs a transfer: the signal as a call on
// the Qt event loop, so that the transfer can end the way Cancel ends it.
#pragma once

#include <functional>
#include <memory>

class ConsoleInterrupt {
 public:
  // From now until the object goes, SIGINT (Ctrl+C), SIGTERM and SIGHUP call `onInterrupt` with
  // the signal's number from the event loop. The first two are passed on; the third ends the
  // program the ordinary way, for a transfer that will not.
  explicit ConsoleInterrupt(std::function<void(int signal)> onInterrupt);
  ~ConsoleInterrupt();
  ConsoleInterrupt(const ConsoleInterrupt&) = delete;
  ConsoleInterrupt& operator=(const ConsoleInterrupt&) = delete;

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};
