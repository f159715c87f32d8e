#include "qtlink/port_list.h"

#include <QSerialPortInfo>

QVector<SystemPort> SystemPorts() {
  QVector<SystemPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back({info.portName(), info.description()});
  return ports;
}

std::string FirstSystemPort() {
  const auto ports = SystemPorts();
  return ports.isEmpty() ? std::string() : ports.first().Name.toStdString();
}
