// veltran-cli export: the file the window's export writes for a job opened from a .BDT file.
#include <ostream>
#include <utility>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "exchange/exchange_formats.h"
#include "exchange/format_table.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

const char kUsage[] = "usage: veltran-cli export --format FMT [--settings DIR] JOB.BDT OUT";

}  // namespace

int CliExport(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream&,
              std::ostream& err) {
  CliOptions options;
  std::string reason;
  if (!ParseCliOptions(args, {"--format", "--settings"}, {}, &options, &reason) ||
      options.Positional.size() != 2 || !options.Find("--format")) {
    err << "veltran-cli: " << (reason.empty() ? kUsage : reason) << "\n";
    return 2;
  }
  const std::string& formatName = *options.Find("--format");
  ExchangeFormat format;
  if (!ExchangeFormatByName(formatName, &format)) {
    err << "veltran-cli: unknown format '" << formatName << "' (" << ExportFormatNames() << ")\n";
    return 2;
  }
  if (!EditionOffersExport(profile, format)) {
    err << "veltran-cli: the " << profile.DirName << " edition does not export the format '"
        << formatName << "'\n";
    return 2;
  }
  const std::string& jobPath = options.Positional[0];
  const std::string& outPath = options.Positional[1];
  // Only a file that opens as a coordinate job can be exported: a listing has no records.
  if (!IsJobFileName(jobPath)) {
    err << "veltran-cli: " << jobPath << " is not a coordinate job (.BDT); only jobs are exported\n";
    return 2;
  }

  OpenedFile opened;
  std::string error;
  if (!ReadOpenedFile(jobPath, profile, &opened, &error)) {
    err << "veltran-cli: " << error << "\n";
    return 1;
  }
  std::vector<JobLine> lines = std::move(opened.Lines);
  if (profile.ExportWritesBackFirst) lines = LinesThroughTable(profile, lines);

  const std::string* settings = options.Find("--settings");
  const std::string commparaDir = settings ? *settings : CommparaDirectory(ProgramDirectory());
  const UserFormat userFormat = ExportUserDefFormat(profile, commparaDir);

  if (!WriteFileAtomically(outPath, ExportJobBytes(profile, lines, format, userFormat))) {
    err << "veltran-cli: " << CannotCreateFileText(outPath) << "\n";
    return 1;
  }
  return 0;
}
