// veltran-cli export: the file the window's export writes for a job opened from a .BDT file.
#include <filesystem>
#include <ostream>
#include <utility>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "exchange/exchange_formats.h"
#include "exchange/format_table.h"
#include "exchange/user_format.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "job/point_table.h"
#include "text/files.h"
#include "text/ini_text.h"

namespace {

const char kUsage[] =
    "usage: veltran-cli export --format FMT [--settings DIR] [--crs EPSG:N] JOB.BDT OUT";

// Why --settings names no folder; empty when it names one, or a path that cannot be looked at
// (reading Commpara in it then says what is wrong).
std::string SettingsFolderProblem(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found)
    return "the settings folder " + path + " does not exist";
  if (ec || std::filesystem::is_directory(status)) return std::string();
  return "the settings folder " + path + " is not a folder";
}

// A system given for a format whose file says which system it is in, and one the program knows.
// False, with a one-line message on `err`, for anything else.
bool ExportSystemOption(const std::string& system, const ExchangeFormatEntry& format,
                        std::ostream& err) {
  if (!format.TakesCoordinateSystem(ExchangeWay::Export)) {
    err << "veltran-cli: the format '" << format.Name << "' does not say which coordinate system "
        << "its coordinates are in; --crs is for those that do\n";
    return false;
  }
  return CoordinateSystemOption("--crs", system, err);
}

}  // namespace

int CliExport(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream&,
              std::ostream& err) {
  CliOptions options;
  std::string reason;
  if (!ParseCliOptions(args, {"--format", "--settings", "--crs"}, {}, &options, &reason) ||
      options.Positional.size() != 2 || !options.Find("--format")) {
    err << "veltran-cli: "
        << (reason.empty() ? UsageWithFormats(kUsage, profile, ExchangeWay::Export) : reason)
        << "\n";
    return 2;
  }
  const ExchangeFormatEntry* format =
      FormatOption(*options.Find("--format"), ExchangeWay::Export, profile, err);
  if (!format) return 2;
  const std::string* system = options.Find("--crs");
  if (system && !ExportSystemOption(*system, *format, err)) return 2;
  const std::string& jobPath = options.Positional[0];
  const std::string& outPath = options.Positional[1];
  // Only a file that opens as a coordinate job can be exported: a listing has no records.
  if (!IsJobFileName(jobPath)) {
    err << "veltran-cli: " << jobPath
        << " is not a coordinate job (.BDT); only jobs are exported\n";
    return 2;
  }

  if (!OutputIsAnotherFile("veltran-cli: ", jobPath, outPath, err)) return 2;

  OpenedFile opened;
  std::string error;
  if (!ReadOpenedFile(jobPath, profile, &opened, &error)) {
    err << "veltran-cli: " << error << "\n";
    return 1;
  }
  std::vector<JobLine> lines = std::move(opened.Lines);
  if (profile.ExportWritesBackFirst) lines = LinesThroughTable(profile, lines);

  UserFormat userFormat = ExportFallbackUserDefFormat(profile);
  if (format->IsUserLayout) {
    // The layout must be the one the user chose: a settings folder or a Commpara that cannot be
    // read fails the command rather than write the fallback layout.
    const std::string* settings = options.Find("--settings");
    const std::string problem = settings ? SettingsFolderProblem(*settings) : std::string();
    if (!problem.empty()) {
      err << "veltran-cli: " << problem << "\n";
      return 1;
    }
    const std::string commparaDir = settings ? *settings : CommparaDirectory(ProgramDirectory());
    if (!ReadExportUserDefFormat(profile, commparaDir, &userFormat)) {
      err << "veltran-cli: " << CannotOpenFileText(CommparaPath(commparaDir)) << "\n";
      return 1;
    }
  }

  std::string failure;
  if (!ExportJobToPath(profile, lines, format->Format(), userFormat,
                       system ? *system : std::string(), outPath, &failure)) {
    err << "veltran-cli: " << failure << "\n";
    return 1;
  }
  return 0;
}
