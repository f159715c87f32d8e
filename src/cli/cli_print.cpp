// veltran-cli print: the printout of a job (.BDT) or a listing (any other file) as a PDF, or on a
// printer queue of the system. The printout itself is drawn by the print adapter, loaded here.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "cli/print_adapter.h"
#include "job/job_document.h"
#include "job/print_layout.h"
#include "job/window_texts.h"
#include "modules/module_loader.h"

namespace {

const char kUsage[] = "usage: veltran-cli print (--pdf OUT.pdf | --printer QUEUE) FILE";

}  // namespace

int CliPrint(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream&,
             std::ostream& err) {
  CliOptions options;
  std::string reason;
  const bool parsed = ParseCliOptions(args, {"--pdf", "--printer"}, {}, &options, &reason);
  const std::string* pdfPath = options.Find("--pdf");
  const std::string* queue = options.Find("--printer");
  // Exactly one of a PDF file and a queue.
  const std::string* target = pdfPath ? pdfPath : queue;
  if (!parsed || options.Positional.size() != 1 || options.Positional[0].empty() ||
      (pdfPath && queue) || !target || target->empty()) {
    err << "veltran-cli: " << (reason.empty() ? kUsage : reason) << "\n";
    return 2;
  }
  const std::string& inPath = options.Positional[0];
  if (pdfPath && !OutputIsAnotherFile("veltran-cli: ", inPath, *pdfPath, err)) return 2;

  OpenedFile opened;
  std::string error;
  if (!ReadOpenedFile(inPath, profile, &opened, &error)) {
    err << "veltran-cli: " << error << "\n";
    return 1;
  }
  if (opened.Lines.empty()) {
    err << "veltran-cli: " << inPath << " holds no lines to print\n";
    return 1;
  }

  PrintAdapterFunction* print =
      LoadAdapter<PrintAdapterFunction>(kPrintAdapter, kPrintAdapterEntry, &error);
  if (!print) {
    err << "veltran-cli: print: " << error << "\n";
    return 1;
  }
  const PrintAdapterJob job{
      profile.Id,
      opened.Kind,
      &opened.Lines,
      PrintJobTitle(profile, opened.Kind,
                    JobFileCaption(profile, opened.Kind, FileNameOfPath(inPath))),
      pdfPath ? *pdfPath : std::string(),
      queue ? *queue : std::string()};
  std::string message;
  if (!print(job, &message)) {
    err << "veltran-cli: " << message << "\n";
    return 1;
  }
  return 0;
}
