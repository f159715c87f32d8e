// The module veltran-link: veltran-cli download's and upload's transfer on an event loop of its
// own, with Ctrl+C and the termination signals as Cancel. Loaded by those commands alone
// (modules/module_loader.h).
#include "cli/link_adapter.h"

#include <memory>
#include <ostream>
#include <type_traits>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "cli/cli_interrupt.h"
#include "job/file_error_texts.h"
#include "link/port_open_failure.h"
#include "link/transfer_log.h"
#include "qtlink/transfer_driver.h"
#include "text/file_system.h"

namespace {

// The running edition as the command line speaks it: in English whatever the edition's own texts.
EditionProfile CommandLineTexts(const EditionProfile& running) {
  // A copy in which only Texts changes; the caller's profile is left untouched.
  EditionProfile profile = running;
  profile.Texts = TextColumn::English;
  return profile;
}

// The log's file is written whole when the transfer is over, whatever its end.
class LogFile {
 public:
  // Members are built in the order they are declared, so clock_ is constructed before log_ is
  // given it.
  LogFile(const EditionProfile& profile, const CliLinkOptions& options, std::ostream& err)
      : path_(options.LogFile), err_(err), log_(CommandLineTexts(profile), clock_) {}
  // Runs when RunTransfer returns on any path, including a port that did not open. A write failure
  // is reported on err and does not change the transfer's result.
  ~LogFile() {
    if (path_.empty()) return;
    if (!WriteFileAtomically(path_, log_.Text()))
      err_ << "veltran-cli: " << CannotCreateFileText(path_) << "\n";
  }
  // Null when no log file was asked for; each note is guarded by a check on it.
  TransferLog* Log() { return path_.empty() ? nullptr : &log_; }

 private:
  std::string path_;
  std::ostream& err_;
  SteadyLinkClock clock_;
  TransferLog log_;
};

ConsoleTransfer RunTransfer(const EditionProfile& profile, TransferDirection direction,
                            const CliLinkOptions& options, TransferRecords& records,
                            std::vector<std::string>* lines, std::ostream& out, std::ostream& err) {
  // A QCoreApplication is created only when none exists. argc and argv are static because Qt keeps
  // references to them while the application lives. app is declared first, so it is destroyed
  // after the loop and the driver.
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "veltran-cli";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  ConsoleTransfer run;
  TransferSettings settings;
  settings.Direction = direction;
  settings.ClosingPauseMs = 0;
  settings.MessagePauseMs = 0;
  settings.AnswerNoticeMs = 0;
  settings.AnswerTimeoutMs = options.AnswerTimeoutMs;
  // logFile is declared before driver, so the driver is destroyed before the log is written.
  LogFile logFile(profile, options, err);
  TransferLog* log = logFile.Log();
  if (log) log->NotePort(direction, options.Port.Port, options.Port.BaudRate);
  TransferDriver driver(profile, settings, records, lines, log, options.LogBytes);
  PortOpenFailure failure;
  if (!driver.OpenPort(options.Port, &failure)) {
    run.OpenError = PortOpenFailureText(CommandLineTexts(profile), failure);
    if (log) log->Note(run.OpenError);
    // No records were moved, so the count is 0.
    run.Result = TransferResult{DocumentKind::CoordinateJob, TransferEnd::PortNotOpened, 0, ""};
    return run;
  }

  QEventLoop loop;
  QObject::connect(&driver, &TransferDriver::finished, &loop, [&](const TransferResult& r) {
    run.Result = r;
    loop.quit();
  });
  const char* verb = direction == TransferDirection::Download ? "received " : "sent ";
  QTimer idle;
  idle.setSingleShot(true);
  // Each new count is printed and restarts the idle timer. A negative IdleMs leaves the timer off.
  QObject::connect(&driver, &TransferDriver::countChanged, &loop, [&](int n) {
    out << verb << n << std::endl;
    if (options.IdleMs >= 0) idle.start(options.IdleMs);
  });
  // The instrument is told with the end byte, as after Ctrl+C.
  QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
    // This and the signal handler each record their reason only if the other has not, so run names
    // whichever end came first. Both stop the driver the same way.
    if (run.Signal == 0) run.IdleEnded = true;
    driver.Interrupt();
  });

  ConsoleInterrupt interrupt([&](int signal) {
    if (run.Signal == 0 && !run.IdleEnded) run.Signal = signal;
    driver.Interrupt();
  });

  driver.Start();
  if (direction == TransferDirection::Download)
    out << "waiting for records on " << options.Port.Port << " (Ctrl+C ends)" << std::endl;
  else
    out << "offering " << lines->size() << " records on " << options.Port.Port << " (Ctrl+C ends)"
        << std::endl;
  if (options.IdleMs >= 0) idle.start(options.IdleMs);
  // A quit() issued before exec() does not end the loop, so a driver that already finished during
  // Start must not enter it.
  if (!driver.Finished()) loop.exec();
  return run;
}

}  // namespace

extern "C" Q_DECL_EXPORT void VeltranLinkTransferV1(const LinkAdapterJob& job,
                                                    ConsoleTransfer* run) {
  // Compilation fails if this entry's signature drifts from LinkAdapterFunction, the type the
  // loader looks it up as.
  static_assert(std::is_same_v<decltype(VeltranLinkTransferV1), LinkAdapterFunction>);
  *run = RunTransfer(EditionProfileFor(job.Edition), job.Direction, *job.Options, *job.Records,
                     job.Lines, *job.Out, *job.Err);
}
