// Entry point of veltran: one per edition through the generated CurrentEdition(). Starts the main
// window, opening the .BDT job named on the command line.
#include <cstring>
#include <exception>
#include <iostream>

#include <QApplication>

#include "edition/current_edition.h"
#include "job/job_document.h"
#include "main_window.h"
#include "port_settings_dialog.h"
#include "qt_translations.h"
#include "ui_services.h"
#include "veltran_version.h"

namespace {

// An error that no command handled is shown in the error box and the program goes on.
class VeltranApplication : public QApplication {
 public:
  VeltranApplication(int& argc, char** argv, UiServices& ui) : QApplication(argc, argv), ui_(ui) {}

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      ui_.ErrorBox(activeWindow(), QString::fromStdString(ErrorBoxText(error.what())));
    }
    return false;
  }

 private:
  UiServices& ui_;
};

}  // namespace

int main(int argc, char** argv) {
  // Answered before Qt starts, so it needs no display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << VeltranVersionLine("veltran", CurrentEdition().DirName);
    return 0;
  }
  QtUiServices ui;
  VeltranApplication app(argc, argv, ui);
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
