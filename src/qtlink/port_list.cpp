/*
 * Lists the system's serial ports through QSerialPortInfo. SystemPortSource gives the dialogs one
 * static source that asks the system again on every Ports call, so ports plugged in or pulled out
 * show up.
 */
#include "qtlink/port_list.h"

#include <QSerialPortInfo>

namespace {

class SystemPortList : public PortSource {
 public:
  QVector<SystemPort> Ports() override { return SystemPorts(); }
};

}  // namespace

QVector<SystemPort> SystemPorts() {
  QVector<SystemPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back(
        {info.portName(), info.description(), info.manufacturer(), info.serialNumber()});
  return ports;
}

std::string FirstSystemPort() {
  const auto ports = SystemPorts();
  // First in the order the system reports them.
  return ports.isEmpty() ? std::string() : ports.first().Name.toStdString();
}

PortSource& SystemPortSource() {
  static SystemPortList source;
  return source;
}
