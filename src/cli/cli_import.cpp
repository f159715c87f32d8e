// veltran-cli import: the job file the window's Save writes right after its import.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "exchange/exchange_formats.h"
#include "exchange/format_table.h"
#include "job/job_document.h"
#include "job/point_table.h"

namespace {

const char kUsage[] = "usage: veltran-cli import --format FMT IN OUT.BDT";

}  // namespace

int CliImport(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err) {
  CliOptions options;
  std::string reason;
  if (!ParseCliOptions(args, {"--format"}, {}, &options, &reason) ||
      options.Positional.size() != 2 || !options.Find("--format")) {
    err << "veltran-cli: "
        << (reason.empty() ? UsageWithFormats(kUsage, profile, ExchangeWay::Import) : reason)
        << "\n";
    return 2;
  }
  const ExchangeFormatEntry* format =
      FormatOption(*options.Find("--format"), ExchangeWay::Import, profile, err);
  if (!format) return 2;
  const std::string& inPath = options.Positional[0];
  const std::string& outPath = options.Positional[1];
  if (!OutputIsAnotherFile("veltran-cli: ", inPath, outPath, err)) return 2;

  const ExchangeTexts texts = ExchangeTextsFor(profile);
  const ImportResult result = ImportJobFile(profile, format->Format(), inPath);
  switch (result.Status) {
    case ImportStatus::NotScs2002:
      err << "veltran-cli: " << texts.Scs2002RefusedText << " (" << inPath << ")\n";
      return 1;
    case ImportStatus::Failed:
      err << "veltran-cli: " << texts.ImportErrorText << " " << result.Detail << "\n";
      return 1;
    case ImportStatus::Imported: break;
  }
  const std::vector<JobLine> saved = LinesThroughTable(profile, result.Lines);
  std::string error;
  if (!WriteDocumentFile(outPath, saved, &error)) {
    err << "veltran-cli: " << error << "\n";
    return 1;
  }
  // What became of the file: the records written and the lines that became none, then what
  // the user may not expect of a file read as it stands.
  out << ImportStatusText(profile, result.Lines.size()) << "\n";
  const ImportReport report = DescribeImport(profile, result);
  for (const std::string& line : report.Summary) out << line << "\n";
  for (const std::string& warning : report.Warnings)
    err << "veltran-cli: warning: " << warning << "\n";
  return 0;
}
