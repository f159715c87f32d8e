// Entry point of veltran: one per edition through the generated CurrentEdition().
#include <QApplication>
#include <QMainWindow>

#include "edition/current_edition.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("veltran"));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
