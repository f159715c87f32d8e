// veltran-cli download: the instrument's records into a job or a listing file, as the window's
// Save would write them right after the same download.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_link.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "job/job_line.h"
#include "job/point_table.h"
#include "link/document_records.h"
#include "text/bytes.h"

namespace {

std::string Records(int count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

// "record 57 (P57)": the number tells the order of arrival, the point finds it in the sorted job.
// A damaged record is said to be in the file or not: Save keeps complete records only.
std::string ReportText(const RecordReport& report, const std::vector<std::string>& lines,
                       const std::string& file, bool job) {
  std::string record = "record " + std::to_string(report.Record);
  const PointRecord point =
      report.Line < lines.size() ? SplitJobLine(lines[report.Line]) : PointRecord{};
  if (!point.Name.empty()) record += " (" + GbkToUtf8(point.Name) + ")";
  switch (report.What) {
    case RecordReport::Kind::Repeats:
      return record + " repeats record " + std::to_string(report.Record - 1);
    case RecordReport::Kind::Damaged:
      return record + " looks damaged (" + report.Why + "); it came twice the same and " +
             (job && !IsCompleteRecord(point)
                  ? "is left out of " + file + ": a name or a coordinate is blank"
                  : "is in " + file + " as it came");
  }
  return record;
}

std::string RefusedText(const TransferResult& result) {
  return "the instrument ended the transfer before record " + std::to_string(result.RefusedRecord) +
         ", which was refused, came again";
}

}  // namespace

int CliDownload(const std::vector<std::string>& args, const EditionProfile& profile,
                std::ostream& out, std::ostream& err) {
  CliLinkOptions options;
  if (!ParseLinkOptions("download", args, profile, TransferDirection::Download, &options, err))
    return 2;
  // Before the instrument is asked for anything: records it sends must not be acknowledged and
  // then lost for want of a place to keep them.
  if (!OutputCanBeCreated(options.File)) {
    err << "veltran-cli: download: " << CannotCreateFileText(options.File) << "\n";
    return 1;
  }
  if (!LogCanBeCreated("download", options, err)) return 1;

  RawUnitState rawUnits;
  DocumentRecords records(profile, options.Unit, rawUnits);
  std::vector<std::string> lines;
  ConsoleTransfer run =
      RunConsoleTransfer(profile, TransferDirection::Download, options, records, &lines, out, err);
  const TransferResult& result = run.Result;
  if (result.End == TransferEnd::PortNotOpened) {
    err << "veltran-cli: download: " << run.OpenError << "\n";
    return 1;
  }
  const int count = result.RecordCount;
  const int signalCode = run.Signal ? kExitSignalBase + run.Signal : 0;

  // A download that brought nothing leaves an existing file as it was.
  if (count == 0) {
    err << "veltran-cli: download: ";
    if (result.End == TransferEnd::LineError) err << "communication error; ";
    if (result.End == TransferEnd::EndedAfterRefusal) err << RefusedText(result) << "; ";
    if (run.Signal) err << "interrupted; ";
    if (run.IdleEnded) err << "no record for " << options.IdleMs / 1000 << " s; ";
    err << "no record received, " << options.File << " not written\n";
    return signalCode ? signalCode : 1;
  }

  const bool job = result.Kind == DocumentKind::CoordinateJob;
  std::vector<std::string> stored = job ? LinesThroughTable(profile, lines) : lines;
  std::string error;
  if (!WriteDocumentFile(options.File, stored, &error)) {
    err << "veltran-cli: download: " << error << "\n";
    return 1;
  }
  // A job counts the rows Save wrote; a listing the records its lines came from.
  const int written = job ? int(stored.size()) : count;
  out << Records(written) << ": " << (job ? "coordinate job" : "observation listing")
      << " written to " << options.File << std::endl;
  for (const RecordReport& report : result.Reports)
    err << "veltran-cli: download: " << ReportText(report, lines, options.File, job) << "\n";

  if (job && lines.size() > std::size_t(profile.MaxRecords)) {
    err << "veltran-cli: download: a job holds " << profile.MaxRecords << " records; the "
        << lines.size() - std::size_t(profile.MaxRecords) << " received after them are not in "
        << options.File << "\n";
    return 1;
  }
  if (result.End == TransferEnd::LineError) {
    err << "veltran-cli: download: communication error after " << count << " records; those are in "
        << options.File << "\n";
    return 1;
  }
  if (result.End == TransferEnd::EndedAfterRefusal) {
    err << "veltran-cli: download: " << RefusedText(result) << "; " << Records(count) << " kept in "
        << options.File << "\n";
    return 1;
  }
  if (run.Signal) {
    err << "veltran-cli: download: interrupted after " << count << " records\n";
    return signalCode;
  }
  if (run.IdleEnded) {
    err << "veltran-cli: download: no record for " << options.IdleMs / 1000 << " s; ended after "
        << Records(count) << ", those are in " << options.File << "\n";
    return kExitIdle;
  }
  if (!result.Reports.empty()) {
    err << "veltran-cli: download: " << result.Reports.size()
        << (result.Reports.size() == 1 ? " report" : " reports")
        << " above; check those records in " << options.File << "\n";
    return kExitWithReports;
  }
  return 0;
}
