// veltran-cli download: the instrument's records into a job or a listing file, as the window's
// Save would write them right after the same download.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_link.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "link/document_records.h"

int CliDownload(const std::vector<std::string>& args, const EditionProfile& profile,
                std::ostream& out, std::ostream& err) {
  CliLinkOptions options;
  if (!ParseLinkOptions("download", args, profile, /*allowIdle*/ true, &options, err)) return 2;

  RawUnitState rawUnits;
  DocumentRecords records(profile, options.Unit, rawUnits);
  std::vector<std::string> lines;
  ConsoleTransfer run =
      RunConsoleTransfer(profile, TransferDirection::Download, options, records, &lines, out);
  if (run.Result.End == TransferEnd::PortNotOpened) {
    err << "veltran-cli: download: cannot open " << options.Port.Port << ": " << run.OpenError
        << "\n";
    return 1;
  }

  const bool job = run.Result.Kind == DocumentKind::CoordinateJob;
  std::vector<std::string> stored = job ? LinesThroughTable(profile, lines) : lines;
  std::string error;
  if (!WriteDocumentFile(options.File, stored, &error)) {
    err << "veltran-cli: download: " << error << "\n";
    return 1;
  }
  const int count = run.Result.RecordCount;
  out << count << (count == 1 ? " record" : " records") << ": "
      << (job ? "coordinate job" : "observation listing") << " written to " << options.File
      << std::endl;
  if (job && lines.size() > std::size_t(profile.MaxRecords)) {
    err << "veltran-cli: download: a job holds " << profile.MaxRecords << " records; the "
        << lines.size() - std::size_t(profile.MaxRecords) << " received after them are not in "
        << options.File << "\n";
    return 1;
  }
  if (run.Result.End == TransferEnd::LineError) {
    err << "veltran-cli: download: communication error after " << count
        << " records; those are in " << options.File << "\n";
    return 1;
  }
  if (run.Interrupted) {
    err << "veltran-cli: download: interrupted after " << count << " records\n";
    return 130;
  }
  return 0;
}
