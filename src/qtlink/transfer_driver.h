// Runs one transfer on the event loop: the serial port's notifications, Cancel and a single
// timer at the engine's next wake time go into the engine; its texts and its end come out as
// signals. The event loop never waits inside the dialogue, so a window stays responsive.
#pragma once

#include <memory>
#include <QObject>
#include <QString>
#include <QTimer>

#include "link/transfer_engine.h"
#include "qtlink/serial_link_port.h"
#include "qtlink/steady_link_clock.h"

class TransferDriver : public QObject, private TransferListener {
  Q_OBJECT
 public:
  // `records`, `lines` and `log` must outlive the driver. With a log, the dialogue's events go
  // into it, and with `logBytes` every byte read from and written to the port as well.
  TransferDriver(const EditionProfile& profile, const TransferSettings& settings,
                 TransferRecords& records, std::vector<std::string>* lines,
                 TransferLog* log = nullptr, bool logBytes = false, QObject* parent = nullptr);
  ~TransferDriver() override;

  // Opens the port; false, with *failure saying why, when it cannot be opened.
  [[nodiscard]] bool OpenPort(const PortSettings& settings, PortOpenFailure* failure);
  // After OpenPort succeeded: the dialogue begins.
  void Start();
  // The port could not be opened: the transfer ends without a byte sent.
  void StartFailed();

  void Cancel();     // the dialog's Cancel button and close request
  void Interrupt();  // the command line's Ctrl+C

  bool ClosingAllowed() const { return engine_.ClosingAllowed(); }
  bool Finished() const { return finishedEmitted_; }
  const TransferEngine& Engine() const { return engine_; }

 signals:
  void statusChanged(const QString& utf8Text);
  void countChanged(int count);
  // Once, after the closing pause, from the event loop; the port is closed by then.
  void finished(const TransferResult& result);

 private:
  void ShowStatus(const std::string& utf8Text) override;
  void ShowCount(int recordCount) override;
  void TransferClosed(const TransferResult& result) override;
  void Rearm();

  SerialLinkPort port_;
  SteadyLinkClock clock_;
  std::unique_ptr<RecordingLinkPort> recording_;  // the port as the engine sees it, when logged
  TransferEngine engine_;
  QTimer wake_;
  bool finishedEmitted_ = false;
};
