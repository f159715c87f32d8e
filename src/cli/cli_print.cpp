// veltran-cli print: the printout of a job (.BDT) or a listing (any other file) as a PDF.
#include <cstdio>
#include <exception>
#include <memory>
#include <ostream>
#include <QGuiApplication>

#include "cli/cli.h"
#include "cli/cli_options.h"
#include "job/job_document.h"
#include "job/print_layout.h"
#include "job/window_texts.h"
#include "qtprint/pdf_printout.h"

namespace {

const char kUsage[] = "usage: veltran-cli print --pdf OUT.pdf FILE";

// The canvas measures text with real fonts, which needs a GUI application; no screen is used.
// The platform is always the offscreen one: a platform named in the environment for the window
// (xcb without a display, say) would abort the command before it printed anything.
std::unique_ptr<QGuiApplication> EnsureGuiApplication() {
  if (QCoreApplication::instance()) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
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
  CliOptions options;
  std::string reason;
  if (!ParseCliOptions(args, {"--pdf"}, {}, &options, &reason) || options.Positional.size() != 1 ||
      options.Positional[0].empty() || !options.Find("--pdf") || options.Find("--pdf")->empty()) {
    err << "veltran-cli: " << (reason.empty() ? kUsage : reason) << "\n";
    return 2;
  }
  const std::string& pdfPath = *options.Find("--pdf");
  const std::string& inPath = options.Positional[0];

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

  const std::string title = PrintJobTitle(
      profile, opened.Kind, JobFileCaption(profile, opened.Kind, FileNameOfPath(inPath)));
  try {
    QtNotesDropped quiet;
    std::unique_ptr<QGuiApplication> app = EnsureGuiApplication();
    PrintPdfFile(pdfPath, profile, opened.Kind, opened.Lines, title);
  } catch (const std::exception& e) {
    err << "veltran-cli: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
