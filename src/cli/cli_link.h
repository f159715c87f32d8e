// What download and upload share on the command line: their options, and one transfer run on
// an event loop of its own with Ctrl+C as Cancel.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "link/port_settings.h"
#include "link/transfer_seams.h"
#include "link/transfer_engine.h"

struct CliLinkOptions {
  PortSettings Port;
  CoordUnit Unit = CoordUnit::Metre;
  int IdleMs = -1;  // download: end after this long without a record; -1 waits
  std::string File;
};

// --port DEV [--baud N] [--feet] [--idle S] FILE. False with a one-line message on `err`.
[[nodiscard]] bool ParseLinkOptions(const std::string& command,
                                    const std::vector<std::string>& args,
                                    const EditionProfile& profile, bool allowIdle,
                                    CliLinkOptions* options, std::ostream& err);

struct ConsoleTransfer {
  TransferResult Result{};
  bool Interrupted = false;  // ended by Ctrl+C
  std::string OpenError;     // set when the port could not be opened
};

// Runs the dialogue without pauses to read, printing the record count as it grows.
[[nodiscard]] ConsoleTransfer RunConsoleTransfer(
    const EditionProfile& profile, TransferDirection direction, const CliLinkOptions& options,
    TransferRecords& records, std::vector<std::string>* lines, std::ostream& out);
