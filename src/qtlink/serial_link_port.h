// The transfer's serial line on QSerialPort: a real port or a pseudo-terminal by its path.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

#include "link/port_open_failure.h"
#include "link/port_settings.h"
#include "link/transfer_seams.h"

class SerialLinkPort : public QObject, public LinkPort {
  Q_OBJECT
 public:
  explicit SerialLinkPort(QObject* parent = nullptr);
  ~SerialLinkPort() override;

  // Opens the port with the stored settings; DTR and RTS are held low where the line has them.
  // False, with *failure saying why, when it cannot be opened.
  [[nodiscard]] bool Open(const PortSettings& settings, PortOpenFailure* failure);
  // Waits (briefly) until what was written has left, then closes.
  void Close();
  bool IsOpen() const { return port_.isOpen(); }

  std::size_t BytesWaiting() override;
  std::string Read(std::size_t maxBytes) override;
  void Write(const std::string& bytes) override;
  void Clear(bool input, bool output) override;

 signals:
  // Bytes have arrived; `count` is the number now waiting.
  void bytesArrived(std::size_t count);
  // The line failed or the far end hung up. The port is closed already; delivered queued.
  void lineError(const QString& text);

 private:
  void OnError(QSerialPort::SerialPortError error);
  void DropCleared();

  QSerialPort port_;
  bool failed_ = false;
  qint64 cleared_ = 0;  // bytes the system held at the last Clear of the input, not yet dropped
};
