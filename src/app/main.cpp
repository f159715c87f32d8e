// Entry point of veltran: one per edition through the generated CurrentEdition(). Starts the main
// window, opening the .BDT job named on the command line.
#include <cstring>
#include <exception>
#include <iostream>

#include <QApplication>

#include "edition/current_edition.h"
#include "main_window.h"
#include "port_settings_dialog.h"
#include "qt_translations.h"
#include "ui_services.h"
#include "veltran_version.h"
#ifdef VELTRAN_HAVE_GEO
#include "geo/geo_formats.h"
#endif
#ifdef VELTRAN_HAVE_GIS
#include "gis/gis_formats.h"
#endif

namespace {

// Every failure the user can do something about is reported by the command that meets it; an
// exception that reaches the event loop is a fault of the program. No window is opened over a
// state that may be broken: the fault goes to stderr and the program ends.
class VeltranApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      EndOnFault(error.what());
    } catch (...) {
      EndOnFault("unknown exception");
    }
    return false;
  }

 private:
  static void EndOnFault(const char* what) {
    std::cerr << "veltran: internal error: " << what << std::endl;
    // Ends every event loop, a modal dialog's included, so main() returns through its destructors.
    QCoreApplication::exit(kExitOnFault);
  }

  static constexpr int kExitOnFault = 70;  // EX_SOFTWARE
};

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it needs no display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << VeltranVersionLine("veltran", CurrentEdition().DirName,
                                    CurrentEdition().VersionText);
    return 0;
  }
#ifdef VELTRAN_HAVE_GEO
  RegisterGeoFormats();
#endif
#ifdef VELTRAN_HAVE_GIS
  RegisterGisFormats();
#endif
  VeltranApplication app(argc, argv);
  QtUiServices ui;
  const std::unique_ptr<QTranslator> qtTexts = LoadQtTranslations(CurrentEdition());
  if (qtTexts) QCoreApplication::installTranslator(qtTexts.get());
  MainWindow form(CurrentEdition(), ui);
  // --port PATH: the port of this run's transfers, chosen in the settings dialog; Commpara stays.
  QStringList args = app.arguments().mid(1);
  const qsizetype port = args.indexOf(QStringLiteral("--port"));
  if (port >= 0 && port + 1 < args.size()) {
    SetSessionPort(args[port + 1].toStdString());
    args.remove(port, 2);
  }
  form.LoadStartupArguments(args);
  form.show();
  return app.exec();
}
