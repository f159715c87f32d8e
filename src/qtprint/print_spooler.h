// Handing a finished printout to the system's printer queues. Qt's own printer engine hands its
// file over without looking at the answer, so a queue that refuses a job would look as if it had
// printed; the window and veltran-cli go through this seam instead, which says why a queue did
// not take a job. Tests put a fake in its place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPrinter;
struct EditionProfile;

// One printout for a queue: the PDF and the choices made in the print dialog.
struct SpoolJob {
  std::string Printer;  // the queue, "name" or "name/instance"
  std::string Title;    // UTF-8, the name the queue lists
  std::string Pdf;
  std::vector<std::pair<std::string, std::string>> Options;  // copies, sides, media, ...
};

// Whether a queue takes jobs now.
enum class QueueState { Accepting, NotAccepting, NotFound };

class PrintSpooler {
 public:
  virtual ~PrintSpooler() = default;
  // The queue's state now; when it takes no jobs, *reason says why in the system's words.
  [[nodiscard]] virtual QueueState State(const std::string& printer, std::string* reason) = 0;
  // Hands the job to its queue; false with the system's *reason when the queue did not take it.
  [[nodiscard]] virtual bool Submit(const SpoolJob& job, std::string* reason) = 0;
};

// Why the queue will not take a printout now, in the edition's words with the system's reason;
// nullopt when it takes jobs.
std::optional<std::string> QueueRefusal(PrintSpooler& spooler, const EditionProfile& profile,
                                        const std::string& printer);

// The system's queues (CUPS); nullptr in a build without CUPS, where Qt prints on its own.
std::unique_ptr<PrintSpooler> SystemPrintSpooler();

// The job for the printer chosen in the print dialog: its queue, copies, collation, sides, paper
// and the queue's own options that the dialog's properties set.
SpoolJob SpoolJobFor(const QPrinter& printer, const std::string& title, std::string pdf);
