// veltran-cli import: the job file the window's Save writes right after its import. A file of
// observations is reduced to coordinates; its report goes to --report FILE and its counts to
// stderr.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "exchange/exchange_formats.h"
#include "exchange/format_table.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "survey/survey_texts.h"
#include "text/bytes.h"

namespace {

const char kUsage[] =
    "usage: veltran-cli import --format FMT [--report FILE] [--feet] [--crs EPSG:N] "
    "[--from-crs EPSG:N] [--name-field F] [--code-field F] IN OUT.BDT";

// The options of a GIS file's import: the systems and the fields. False, with a one-line message
// on `err`, where one is given for a format whose library does not read it or a system is not
// known.
bool GisImportOptions(const CliOptions& options, const ExchangeFormatEntry& format,
                      ImportOptions* out, std::ostream& err) {
  struct Option {
    const char* Name;
    std::string* Value;
    bool System;
  };
  const Option gis[] = {{"--crs", &out->CoordinateSystem, true},
                        {"--from-crs", &out->FromCoordinateSystem, true},
                        {"--name-field", &out->NameField, false},
                        {"--code-field", &out->CodeField, false}};
  for (const Option& option : gis) {
    const std::string* value = options.Find(option.Name);
    if (!value) continue;
    if (!format.TakesCoordinateSystem(ExchangeWay::Import)) {
      err << "veltran-cli: import: " << option.Name << " is for GIS files, not for the format '"
          << format.Name << "'\n";
      return false;
    }
    if (value->empty()) {
      err << "veltran-cli: import: " << option.Name << " needs a value\n";
      return false;
    }
    if (option.System && !CoordinateSystemOption(option.Name, *value, err)) return false;
    *option.Value = *value;
  }
  return true;
}

// "gsi: 1 stations, 4 points computed, 1 taken as given, 0 records skipped" in the edition's
// words.
std::string ReductionCounts(const EditionProfile& profile, const ObservationNotes& notes) {
  const ReductionSummary& s = notes.Summary;
  return notes.Reader + ": " +
         GbkToUtf8(FillText(SurveyTextGbk(profile, SurveyText::Summary),
                            {std::to_string(s.Stations), std::to_string(s.Computed),
                             std::to_string(s.TakenAsGiven), std::to_string(s.Skipped)}));
}

}  // namespace

int CliImport(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err) {
  CliOptions options;
  std::string reason;
  if (!ParseCliOptions(
          args, {"--format", "--report", "--crs", "--from-crs", "--name-field", "--code-field"},
          {"--feet"}, &options, &reason) ||
      options.Positional.size() != 2 || !options.Find("--format")) {
    err << "veltran-cli: "
        << (reason.empty() ? UsageWithFormats(kUsage, profile, ExchangeWay::Import) : reason)
        << "\n";
    return 2;
  }
  const ExchangeFormatEntry* format =
      FormatOption(*options.Find("--format"), ExchangeWay::Import, profile, err);
  if (!format) return 2;
  const bool feet = options.Has("--feet");
  const std::string* reportPath = options.Find("--report");
  if ((feet || reportPath) && !format->Reducer) {
    err << "veltran-cli: import: " << (feet ? "--feet" : "--report")
        << " is for files of observations, not for the format '" << format->Name << "'\n";
    return 2;
  }
  if (!FeetOptionAllowed("import", profile, feet, err)) return 2;
  ImportOptions importOptions{.Feet = feet};
  if (!GisImportOptions(options, *format, &importOptions, err)) return 2;
  const std::string& inPath = options.Positional[0];
  const std::string& outPath = options.Positional[1];
  if (!OutputIsAnotherFile("veltran-cli: ", inPath, outPath, err)) return 2;
  if (reportPath && !OutputIsAnotherFile("veltran-cli: ", inPath, *reportPath, err)) return 2;
  if (reportPath && SameFile(outPath, *reportPath)) {
    err << "veltran-cli: import: the report and the job need a file each\n";
    return 2;
  }

  const ExchangeTexts texts = ExchangeTextsFor(profile);
  const ImportResult result = ImportJobFile(profile, format->Format(), inPath, importOptions);
  switch (result.Status) {
    case ImportStatus::NotScs2002:
      err << "veltran-cli: " << texts.Scs2002RefusedText << " (" << inPath << ")\n";
      return 1;
    case ImportStatus::Failed:
      err << "veltran-cli: " << texts.ImportErrorText << " " << result.Detail << "\n";
      return 1;
    case ImportStatus::Imported: break;
  }
  // The report first: a job without the report that was asked for is not left as if all went well.
  if (reportPath && result.Observations &&
      !WriteFileAtomically(*reportPath, result.Observations->Report)) {
    err << "veltran-cli: " << CannotCreateFileText(*reportPath) << "\n";
    return 1;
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
  if (result.Observations)
    err << "veltran-cli: " << ReductionCounts(profile, *result.Observations) << "\n";
  for (const std::string& warning : report.Warnings)
    err << "veltran-cli: warning: " << warning << "\n";
  return 0;
}
