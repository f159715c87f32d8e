// The two questions about a serial device that QSerialPort does not answer. port_posix.cpp asks
// a POSIX system; a Windows build replaces that file.
#pragma once

#include <string>
#include <QtGlobal>

// Bytes the system holds in the input queue of the open device (QSerialPort::handle()), not yet
// read by Qt; 0 when it cannot be told.
qint64 BytesHeldBySystem(qintptr device);

// The group that owns the device at `port` (a bare name such as ttyUSB0 is looked for where the
// system keeps its devices); empty when it cannot be told.
std::string DeviceOwnerGroup(const std::string& port);
