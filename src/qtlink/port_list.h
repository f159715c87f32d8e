// The serial ports the system reports, for the settings dialogs and the default port, and the
// seam the dialogs read them through (a test plays a USB adapter plugged in and pulled out).
#pragma once

#include <string>

#include <QString>
#include <QVector>

struct SystemPort {
  QString Name;         // ttyS0, ttyUSB0, ... (what Commpara stores)
  QString Description;  // what the system knows of it; each empty when it knows nothing
  QString Manufacturer;
  QString SerialNumber;
  bool operator==(const SystemPort&) const = default;
};

QVector<SystemPort> SystemPorts();

// The first port the system reports; empty when there is none.
std::string FirstSystemPort();

// Where the settings dialogs take the list of ports from; asked again while a dialog is open.
class PortSource {
 public:
  virtual ~PortSource() = default;
  virtual QVector<SystemPort> Ports() = 0;
};

// The system's ports (QSerialPortInfo).
PortSource& SystemPortSource();
