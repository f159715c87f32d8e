// What download and upload share on the command line: their options, and one transfer run on
// an event loop of its own with Ctrl+C and the termination signals as Cancel, in the link
// adapter (cli/link_adapter.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "link/port_settings.h"
#include "link/transfer_engine.h"
#include "link/transfer_seams.h"

// Exit codes of download and upload besides 0 (done), 1 (failure) and 2 (wrong arguments).
constexpr int kExitWithReports = 3;   // download complete, but records were reported
constexpr int kExitIdle = 4;          // download ended by --idle after some records
constexpr int kExitSignalBase = 128;  // ended by a signal: 128 + its number (130 for Ctrl+C)

constexpr int kDefaultAnswerTimeoutMs = 60000;

struct CliLinkOptions {
  PortSettings Port;
  CoordUnit Unit = CoordUnit::Metre;
  int IdleMs = -1;  // download: end after this long without a record; -1 waits
  int AnswerTimeoutMs = kDefaultAnswerTimeoutMs;  // upload: end after this long unanswered
  std::string File;
  std::string LogFile;    // --log: the transfer log goes there; empty: no log
  bool LogBytes = false;  // --log-bytes: the log holds every byte of the line as well
};

// [--port DEV] [--baud N] [--settings DIR] [--log FILE [--log-bytes]] [--feet] FILE, and
// --idle S for a download, --timeout S for an upload. Without --port or --baud the port and the
// speed stored in Commpara are used (in DIR, else where the window keeps it), and `err` is told
// which port and speed the transfer uses. False with a one-line message on `err`.
[[nodiscard]] bool ParseLinkOptions(const std::string& command,
                                    const std::vector<std::string>& args,
                                    const EditionProfile& profile, TransferDirection direction,
                                    CliLinkOptions* options, std::ostream& err);

// Whether the file can be created (its folder takes a new file and it is no folder itself).
bool OutputCanBeCreated(const std::string& path);

// Whether the --log file, if one was asked for, can be created; when not, a line on `err`. Asked
// before the port opens: the log is written only when the transfer is over.
[[nodiscard]] bool LogCanBeCreated(const std::string& command, const CliLinkOptions& options,
                                   std::ostream& err);

struct ConsoleTransfer {
  TransferResult Result{};
  int Signal = 0;          // the signal that ended it (SIGINT for Ctrl+C); 0 when none did
  bool IdleEnded = false;  // download: ended by --idle
  std::string OpenError;   // set when the port could not be opened: port, reason, what helps
};

// Runs the dialogue without pauses to read, printing the record count as it grows; writes the
// log where --log asked for it (a log that cannot be written is said on `err`). The link adapter
// runs it; when the adapter cannot be loaded the transfer ends as PortNotOpened, nothing sent,
// and OpenError says why.
[[nodiscard]] ConsoleTransfer RunConsoleTransfer(const EditionProfile& profile,
                                                 TransferDirection direction,
                                                 const CliLinkOptions& options,
                                                 TransferRecords& records,
                                                 std::vector<std::string>* lines, std::ostream& out,
                                                 std::ostream& err);
