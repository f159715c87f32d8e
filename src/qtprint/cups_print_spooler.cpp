/*
 * Talks to the CUPS scheduler about the queue a print dialog names. State looks the destination up
 * by name and instance, reads whether it accepts jobs and, when it does not, takes the reason from
 * the printer's state message, then its state reasons, then a fixed text. Submit creates a job,
 * streams the PDF into it as its one document, and cancels the job on any failure after it exists.
 * Failure texts come from the CUPS library's last error.
 */
#include "qtprint/cups_print_spooler.h"

#include <cups/cups.h>

#include <cstring>

#include "text/failure.h"

namespace {

// "name/instance" as the print dialog lists an instance, split as CUPS wants it.
struct QueueName {
  std::string Name;
  std::string Instance;
};

// Only the first slash splits: "office/draft" gives office and draft, "a/b/c" gives a and b/c, and
// a name without a slash has an empty instance.
QueueName SplitQueueName(const std::string& printer) {
  const std::size_t slash = printer.find('/');
  if (slash == std::string::npos) return {printer, {}};
  return {printer.substr(0, slash), printer.substr(slash + 1)};
}

// Every successful IPP status is at or below this one, so anything above it is an error.
bool Failed() { return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE; }

// The scheduler's own message when it gave one, else the generic text for the status code.
std::string LastReason() {
  const char* text = cupsLastErrorString();
  return text && *text ? text : ippErrorString(cupsLastError());
}

// A destination and the options it was set up with, freed with it.
class Destination {
 public:
  // An empty instance is passed as null, asking for the queue without an instance.
  explicit Destination(const QueueName& queue)
      : dest_(cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.Name.c_str(),
                               queue.Instance.empty() ? nullptr : queue.Instance.c_str())) {}
  ~Destination() {
    if (dest_) cupsFreeDests(1, dest_);
  }
  // A copy would free the same destination a second time.
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  cups_dest_t* get() const { return dest_; }
  const char* Option(const char* name) const {
    return dest_ ? cupsGetOption(name, dest_->num_options, dest_->options) : nullptr;
  }

 private:
  cups_dest_t* dest_;
};

class Options {
 public:
  ~Options() { cupsFreeOptions(count_, options_); }
  // cupsAddOption replaces an option already present under the same name, so the count can stay
  // the same.
  void Add(const std::string& name, const std::string& value) {
    count_ = cupsAddOption(name.c_str(), value.c_str(), count_, &options_);
  }
  int count() const { return count_; }
  cups_option_t* get() const { return options_; }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

// The message the queue was given when it was set to reject jobs (or stopped); the destination's
// options do not carry it, the printer's attributes do.
std::string StateMessage(const Destination& dest) {
  const char* uri = dest.Option("printer-uri-supported");
  if (!uri) return {};
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-state-message");
  // cupsDoRequest frees the request; a failed request yields no response, so no attribute is found
  // and the message stays empty.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::string message;
  if (ipp_attribute_t* attribute =
          ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
    if (const char* text = ippGetString(attribute, 0, nullptr)) message = text;
  ippDelete(response);
  return message;
}

}  // namespace

QueueState CupsPrintSpooler::State(const std::string& printer, std::string* reason) {
  const Destination dest(SplitQueueName(printer));
  if (!dest.get()) {
    *reason = LastReason();
    return QueueState::NotFound;
  }
  const char* accepting = dest.Option("printer-is-accepting-jobs");
  // A missing flag counts as accepting; only the exact text "false" refuses.
  if (!accepting || std::strcmp(accepting, "false") != 0) return QueueState::Accepting;
  // The message given when the queue was set to reject jobs, else the state's reasons.
  const char* reasons = dest.Option("printer-state-reasons");
  if (std::string message = StateMessage(dest); !message.empty())
    *reason = std::move(message);
  else if (reasons && *reasons && std::strcmp(reasons, "none") != 0)
    *reason = reasons;
  else
    *reason = "not accepting jobs";
  return QueueState::NotAccepting;
}

bool CupsPrintSpooler::Submit(const SpoolJob& job, std::string* reason) {
  const QueueName queue = SplitQueueName(job.Printer);
  const Destination dest(queue);
  if (!dest.get()) return FailWith(reason, LastReason());
  Options options;
  for (const auto& [option, value] : job.Options) options.Add(option, value);

  const char* name = queue.Name.c_str();
  const int id =
      cupsCreateJob(CUPS_HTTP_DEFAULT, name, job.Title.c_str(), options.count(), options.get());
  // A job id of 0 means no job was created, so there is nothing to cancel.
  if (id == 0) return FailWith(reason, LastReason());
  // Any refusal from here on leaves no half-made job in the queue.
  auto refuse = [&](std::string text) {
    (void)cupsCancelJob2(CUPS_HTTP_DEFAULT, name, id, 0);
    return FailWith(reason, std::move(text));
  };
  // The last argument marks this as the job's only document; CONTINUE means the scheduler is
  // waiting for its data.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, name, id, job.Title.c_str(), CUPS_FORMAT_PDF, 1) !=
      HTTP_STATUS_CONTINUE)
    return refuse(LastReason());
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.Pdf.data(), job.Pdf.size()) !=
      HTTP_STATUS_CONTINUE) {
    (void)cupsFinishDocument(CUPS_HTTP_DEFAULT, name);
    return refuse(LastReason());
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name) > IPP_STATUS_OK_EVENTS_COMPLETE || Failed())
    return refuse(LastReason());
  return true;
}
