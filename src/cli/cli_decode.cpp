// veltran-cli decode: replays bytes captured from an instrument and writes what Save would write
// after that download.
#include <ostream>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "job/file_error_texts.h"
#include "job/job_document.h"
#include "link/capture_replay.h"
#include "rawconv/raw_records.h"
#include "text/files.h"

namespace {

const char kUsage[] = "veltran-cli: usage: decode [--feet] CAPTURE OUT";

}  // namespace

int CliDecode(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err) {
  CliOptions options;
  std::string reason;
  // No option takes a value here, and --feet is the only flag allowed. Usage errors like this one
  // exit with 2, while failures to read or write a file exit with 1.
  if (!ParseCliOptions(args, {}, {"--feet"}, &options, &reason)) {
    err << "veltran-cli: decode: " << reason << "\n";
    return 2;
  }
  // Exactly two positional arguments, the capture and the output. Any other count prints kUsage
  // and exits with 2.
  if (options.Positional.size() != 2) {
    err << kUsage << "\n";
    return 2;
  }
  const bool feet = options.Has("--feet");
  if (!FeetOptionAllowed("decode", profile, feet, err)) return 2;
  const std::string& capturePath = options.Positional[0];
  const std::string& outPath = options.Positional[1];
  // This is checked before the capture is read, so a rejected path pair exits with 2 and touches
  // no file.
  if (!OutputIsAnotherFile("veltran-cli: decode: ", capturePath, outPath, err)) return 2;

  std::string capture;
  if (!ReadFileBytes(capturePath, &capture)) {
    err << "veltran-cli: decode: " << CannotOpenFileText(capturePath) << "\n";
    return 1;
  }
  // A fresh RawUnitState is made for each run, so no unit setting carries over from an earlier
  // decode.
  RawUnitState rawUnits;  // this run's display units, as the program keeps them
  const CaptureReplay replay =
      ReplayCapture(profile, capture, feet ? CoordUnit::Feet : CoordUnit::Metre, rawUnits);
  // Replay notes are only reported: they do not change the exit code or stop the file being
  // written.
  for (const std::string& note : replay.Notes) err << "veltran-cli: decode: " << note << "\n";

  const bool job = replay.Kind == DocumentKind::CoordinateJob;
  // This is a warning only. With MaxRecords 500 and 520 lines it reports 20 more not saved, then
  // still writes the file and returns 0.
  if (job && replay.Lines.size() > static_cast<std::size_t>(profile.MaxRecords))
    err << "veltran-cli: decode: a job holds " << profile.MaxRecords << " records; "
        << replay.Lines.size() - static_cast<std::size_t>(profile.MaxRecords)
        << " more are not saved\n";
  // The file gets SavedLinesAfterDownload's lines, not replay.Lines, so the summary below counts
  // the lines actually written.
  const std::vector<std::string> lines = SavedLinesAfterDownload(profile, replay);
  std::string error;
  if (!WriteDocumentFile(outPath, lines, &error)) {
    err << "veltran-cli: decode: " << error << "\n";
    return 1;
  }
  // Records and lines are counted separately, each singular only at exactly 1.
  out << replay.RecordCount << (replay.RecordCount == 1 ? " record" : " records")
      << " decoded: " << (job ? "coordinate job of " : "observation listing of ") << lines.size()
      << (lines.size() == 1 ? " line" : " lines") << " written to " << outPath << "\n";
  return 0;
}
