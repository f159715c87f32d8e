// The transfer's clock: milliseconds of the monotonic clock.
#pragma once

#include <QElapsedTimer>

#include "link/transfer_seams.h"

class SteadyLinkClock : public LinkClock {
 public:
  SteadyLinkClock() { timer_.start(); }
  std::int64_t NowMs() override { return timer_.elapsed(); }

 private:
  QElapsedTimer timer_;
};
