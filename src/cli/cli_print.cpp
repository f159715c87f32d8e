// veltran-cli print: the printout of a job (.BDT) or a listing (any other file) as a PDF.
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <memory>
#include <ostream>

#include "cli/cli.h"
#include "job/print_layout.h"
#include "qtprint/pdf_printout.h"
#include "text/files.h"

namespace {

// Open's rule: exactly ".BDT" or ".bdt" makes a job; every other name a listing.
bool IsJobFileName(const std::string& path) {
  auto endsWith = [&](const char* ext) {
    const std::string e(ext);
    return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
  };
  return endsWith(".BDT") || endsWith(".bdt");
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The window's caption right after Open: the job name, with the coordinate suffix for a job.
std::string CaptionAfterOpen(const EditionProfile& profile, const std::string& path, bool job) {
  const std::string name = FileNameOf(path);
  if (!job) return name;
  return name + EditionText(profile, "--全站仪坐标记录文件", "--TS Coord. data file");
}

// The canvas measures text with real fonts, which needs a GUI application; no screen is used.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "veltran-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

// Qt's own notes about the desktop session (no runtime folder and the like) are no failure of the
// printout; stderr carries only the command's one-line message.
void DropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

struct QtNotesDropped {
  QtMessageHandler previous = qInstallMessageHandler(DropQtNotes);
  ~QtNotesDropped() { qInstallMessageHandler(previous); }
};

}  // namespace

int CliPrint(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream&,
             std::ostream& err) {
  std::string pdfPath, inPath;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--pdf" && i + 1 < args.size() && pdfPath.empty()) {
      pdfPath = args[++i];
    } else if (!args[i].empty() && args[i][0] != '-' && inPath.empty()) {
      inPath = args[i];
    } else {
      err << "veltran-cli: usage: veltran-cli print --pdf OUT.pdf FILE\n";
      return 2;
    }
  }
  if (pdfPath.empty() || inPath.empty()) {
    err << "veltran-cli: usage: veltran-cli print --pdf OUT.pdf FILE\n";
    return 2;
  }

  std::string bytes;
  if (!ReadFileBytes(inPath, &bytes)) {
    err << "veltran-cli: Cannot open file " << inPath << "\n";
    return 1;
  }
  const bool job = IsJobFileName(inPath);
  std::vector<std::string> lines = SplitLines(bytes);
  // Open keeps only as many lines of a job as the table has rows for.
  if (job && lines.size() > static_cast<std::size_t>(profile.MaxRecords))
    lines.resize(static_cast<std::size_t>(profile.MaxRecords));
  if (lines.empty()) {
    err << "veltran-cli: " << inPath << " holds no lines to print\n";
    return 1;
  }

  const DocumentKind kind = job ? DocumentKind::CoordinateJob : DocumentKind::ObservationListing;
  const std::string title = PrintJobTitle(profile, kind, CaptionAfterOpen(profile, inPath, job));
  try {
    QtNotesDropped quiet;
    std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    PrintPdfFile(pdfPath, profile, kind, lines, title);
  } catch (const std::exception& e) {
    err << "veltran-cli: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
