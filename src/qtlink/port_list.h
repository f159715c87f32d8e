// The serial ports the system reports, for the settings dialogs and the default port.
#pragma once

#include <QString>
#include <QVector>

struct SystemPort {
  QString Name;         // ttyS0, ttyUSB0, ... (what Commpara stores)
  QString Description;  // empty when the system gives none
};

QVector<SystemPort> SystemPorts();

// The first port the system reports; empty when there is none.
std::string FirstSystemPort();
