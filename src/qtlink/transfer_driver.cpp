/*
 * Feeds a TransferEngine from the Qt event loop: the port's arrivals and line errors, the wake
 * timer, and Start, StartFailed, Cancel and Interrupt each enter the engine and are followed by
 * Rearm, which points the timer at the engine's next wake time. The engine answers through the
 * TransferListener overrides, which become signals, and TransferClosed closes the port and posts
 * finished.
 */
#include "qtlink/transfer_driver.h"

namespace {

// Without a log, or when bytes are not logged, there is no wrapper and the engine talks to the
// serial port directly.
std::unique_ptr<RecordingLinkPort> RecordingPort(LinkPort& port, TransferLog* log, bool bytes) {
  if (!log || !bytes) return nullptr;
  return std::make_unique<RecordingLinkPort>(port, *log);
}

}  // namespace

// port_ and clock_ are declared before recording_ and engine_, so both already exist when the
// wrapper and the engine take references to them.
TransferDriver::TransferDriver(const EditionProfile& profile, const TransferSettings& settings,
                               TransferRecords& records, std::vector<std::string>* lines,
                               TransferLog* log, bool logBytes, QObject* parent)
    : QObject(parent),
      recording_(RecordingPort(port_, log, logBytes)),
      engine_(profile, settings, recording_ ? static_cast<LinkPort&>(*recording_) : port_, clock_,
              records, *this, lines) {
  engine_.SetObserver(log);
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
  connect(&wake_, &QTimer::timeout, this, [this] {
    engine_.OnTimer();
    Rearm();
  });
  connect(&port_, &SerialLinkPort::bytesArrived, this, [this](std::size_t count) {
    engine_.OnBytesArrived(count);
    Rearm();
  });
  connect(&port_, &SerialLinkPort::lineError, this, [this](const QString&) {
    engine_.OnLineError();
    Rearm();
  });
}

TransferDriver::~TransferDriver() { port_.Close(); }

bool TransferDriver::OpenPort(const PortSettings& settings, PortOpenFailure* failure) {
  // How long a quiet line is depends on its speed.
  engine_.SetLineSpeed(settings.BaudRate);
  return port_.Open(settings, failure);
}

void TransferDriver::Start() {
  engine_.Start();
  Rearm();
}

void TransferDriver::StartFailed() {
  engine_.StartFailed();
  Rearm();
}

void TransferDriver::Cancel() {
  engine_.OnCancel();
  Rearm();
}

void TransferDriver::Interrupt() {
  engine_.OnInterrupt();
  Rearm();
}

// Each wake is set anew from the engine's answer, and a time already past fires at once: a wake at
// 1000 ms read at 1012 ms gives -12, started as 0.
void TransferDriver::Rearm() {
  auto wake = engine_.NextWakeMs();
  if (!wake) {
    wake_.stop();
    return;
  }
  const std::int64_t delay = *wake - clock_.NowMs();
  wake_.start(int(delay < 0 ? 0 : delay));
}

void TransferDriver::ShowStatus(const std::string& utf8Text) {
  emit statusChanged(QString::fromUtf8(utf8Text.data(), qsizetype(utf8Text.size())));
}

void TransferDriver::ShowCount(int recordCount) { emit countChanged(recordCount); }

void TransferDriver::TransferClosed(const TransferResult& result) {
  port_.Close();
  wake_.stop();
  // Handed out from the event loop, so that whoever receives it may destroy this driver.
  QMetaObject::invokeMethod(
      this,
      [this, result] {
        // Only the first of several posted closings emits.
        if (finishedEmitted_) return;
        finishedEmitted_ = true;
        emit finished(result);
      },
      Qt::QueuedConnection);
}
