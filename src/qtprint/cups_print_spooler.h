// PrintSpooler over libcups: the queue's state before a printout, the printout streamed to the
// queue as a PDF, and the scheduler's answer at every step.
#pragma once

#include "qtprint/print_spooler.h"

class CupsPrintSpooler : public PrintSpooler {
 public:
  QueueState State(const std::string& printer, std::string* reason) override;
  bool Submit(const SpoolJob& job, std::string* reason) override;
};
