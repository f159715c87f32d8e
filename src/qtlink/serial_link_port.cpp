#include "qtlink/serial_link_port.h"

#include <algorithm>

#include <QMetaObject>

#include "qtlink/port_system.h"

namespace {

QSerialPort::DataBits DataBitsOf(const std::string& v) {
  if (v == "5") return QSerialPort::Data5;
  if (v == "6") return QSerialPort::Data6;
  if (v == "7") return QSerialPort::Data7;
  return QSerialPort::Data8;
}

QSerialPort::StopBits StopBitsOf(const std::string& v) {
  if (v == "1.5") return QSerialPort::OneAndHalfStop;
  if (v == "2") return QSerialPort::TwoStop;
  return QSerialPort::OneStop;
}

QSerialPort::Parity ParityOf(const std::string& v) {
  if (v == "Odd") return QSerialPort::OddParity;
  if (v == "Even") return QSerialPort::EvenParity;
  if (v == "Mark") return QSerialPort::MarkParity;
  if (v == "Space") return QSerialPort::SpaceParity;
  return QSerialPort::NoParity;
}

QSerialPort::FlowControl FlowOf(const std::string& v) {
  if (v == "Hardware") return QSerialPort::HardwareControl;
  if (v == "Software") return QSerialPort::SoftwareControl;
  return QSerialPort::NoFlowControl;
}

}  // namespace

SerialLinkPort::SerialLinkPort(QObject* parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, [this] {
    DropCleared();
    if (!failed_ && port_.bytesAvailable() > 0)
      emit bytesArrived(std::size_t(port_.bytesAvailable()));
  });
  connect(&port_, &QSerialPort::errorOccurred, this, &SerialLinkPort::OnError);
}

SerialLinkPort::~SerialLinkPort() { Close(); }

bool SerialLinkPort::Open(const PortSettings& s, PortOpenFailure* failure) {
  failed_ = false;
  cleared_ = 0;
  port_.setPortName(QString::fromStdString(s.Port));
  port_.setBaudRate(s.BaudRate);
  port_.setDataBits(DataBitsOf(s.DataBits));
  port_.setStopBits(StopBitsOf(s.StopBits));
  port_.setParity(ParityOf(s.Parity));
  port_.setFlowControl(FlowOf(s.FlowControl));
  if (s.Port.empty()) {
    *failure = PortOpenFailure{s.Port, "No serial port", false, {}};
    return false;
  }
  if (!port_.open(QIODevice::ReadWrite)) {
    const bool denied = port_.error() == QSerialPort::PermissionError;
    *failure = PortOpenFailure{s.Port, port_.errorString().toStdString(), denied,
                               denied ? DeviceOwnerGroup(s.Port) : std::string()};
    port_.clearError();
    return false;
  }
  // A pseudo-terminal has no modem lines: the refusal is expected and no fault of the line.
  port_.setDataTerminalReady(false);
  if (FlowOf(s.FlowControl) != QSerialPort::HardwareControl) port_.setRequestToSend(false);
  port_.clearError();
  return true;
}

void SerialLinkPort::Close() {
  if (!port_.isOpen()) return;
  if (!failed_ && port_.bytesToWrite() > 0) port_.waitForBytesWritten(1000);
  port_.close();
}

std::size_t SerialLinkPort::BytesWaiting() {
  if (!port_.isOpen()) return 0;
  DropCleared();
  return std::size_t(port_.bytesAvailable());
}

std::string SerialLinkPort::Read(std::size_t maxBytes) {
  if (!port_.isOpen()) return {};
  DropCleared();
  QByteArray bytes = port_.read(qint64(maxBytes));
  return bytes.toStdString();
}

void SerialLinkPort::Write(const std::string& bytes) {
  if (!port_.isOpen() || failed_) return;
  port_.write(bytes.data(), qint64(bytes.size()));
  // Hand the bytes to the line now: a later clear of the output queue must not catch them
  // still waiting in our own buffer.
  for (int i = 0; i < 64 && port_.bytesToWrite() > 0; ++i) {
    if (!port_.flush()) break;
  }
}

// The input queue is not flushed in the system: Qt may already have been told that bytes are
// there, and a read that then finds none counts for Qt as a failed line, after which it reads no
// more. The bytes the system holds now are dropped instead as Qt brings them in.
void SerialLinkPort::Clear(bool input, bool output) {
  if (!port_.isOpen()) return;
  if (output) port_.clear(QSerialPort::Output);
  if (!input) return;
  const qint64 held = BytesHeldBySystem(qintptr(port_.handle()));
  port_.skip(port_.bytesAvailable());
  cleared_ = held;
}

void SerialLinkPort::DropCleared() {
  if (cleared_ <= 0) return;
  const qint64 n = std::min<qint64>(cleared_, port_.bytesAvailable());
  if (n > 0) cleared_ -= port_.skip(n);
}

void SerialLinkPort::OnError(QSerialPort::SerialPortError error) {
  switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
    case QSerialPort::WriteError:
    case QSerialPort::UnknownError: break;
    default: return;  // modem lines a pty lacks, time-outs of our own waits, errors of opening
  }
  if (failed_ || !port_.isOpen()) return;
  failed_ = true;
  const QString text = port_.errorString();
  // Closed at once: a port whose far end is gone reports errors in a tight loop.
  port_.close();
  QMetaObject::invokeMethod(
      this, [this, text] { emit lineError(text); }, Qt::QueuedConnection);
}
