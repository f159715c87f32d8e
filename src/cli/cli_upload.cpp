// veltran-cli upload: a job file into the instrument, as the window would send it after Open.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_link.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "link/document_records.h"

int CliUpload(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err) {
  CliLinkOptions options;
  if (!ParseLinkOptions("upload", args, profile, TransferDirection::Upload, &options, err))
    return 2;

  // Only what Open loads as a coordinate job goes out: a listing's lines are no records, and
  // would reach the instrument as points named after their first bytes, at 0/0/0.
  if (!IsJobFileName(options.File)) {
    err << "veltran-cli: upload: " << options.File
        << " is not a coordinate job (.BDT); only jobs are uploaded\n";
    return 2;
  }
  // As Open reads a job: no further than the edition's capacity. The upload's write-back then
  // keeps the complete records.
  std::vector<std::string> lines;
  std::string error;
  if (!ReadJobFile(options.File, profile, &lines, &error)) {
    err << "veltran-cli: upload: " << error << "\n";
    return 1;
  }
  lines = LinesThroughTable(profile, lines);
  if (lines.empty()) {
    err << "veltran-cli: upload: " << options.File << " holds no complete record\n";
    return 1;
  }
  // A line the instrument would get with another value stops the upload before it starts.
  if (!CheckUploadLines(profile, lines, options.Unit, &error)) {
    err << "veltran-cli: upload: " << error << "\n";
    return 1;
  }
  if (!LogCanBeCreated("upload", options, err)) return 1;

  RawUnitState rawUnits;
  DocumentRecords records(profile, options.Unit, rawUnits);
  ConsoleTransfer run =
      RunConsoleTransfer(profile, TransferDirection::Upload, options, records, &lines, out, err);
  const int sent = run.Result.RecordCount;
  switch (run.Result.End) {
    case TransferEnd::PortNotOpened:
      err << "veltran-cli: upload: " << run.OpenError << "\n";
      return 1;
    case TransferEnd::AllSent:
      out << sent << (sent == 1 ? " record" : " records") << " sent" << std::endl;
      return 0;
    case TransferEnd::LineError:
      err << "veltran-cli: upload: communication error after " << sent << " of " << lines.size()
          << " records\n";
      return 1;
    case TransferEnd::RecordRefused:
      err << "veltran-cli: upload: " << run.Result.Message << "\n";
      return 1;
    case TransferEnd::NoAnswer:
      err << "veltran-cli: upload: no answer from the instrument for "
          << options.AnswerTimeoutMs / 1000 << " s after " << sent << " of " << lines.size()
          << " records\n";
      return 1;
    default:
      err << "veltran-cli: upload: cancelled after " << sent << " of " << lines.size()
          << " records\n";
      return run.Signal ? kExitSignalBase + run.Signal : 1;
  }
}
