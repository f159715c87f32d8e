// What veltran-cli download and upload hand to their adapter, the module veltran-link: one
// transfer on an event loop of its own, with Qt Core, Qt SerialPort and the serial port adapter,
// which only these commands need.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/cli_link.h"
#include "edition/edition_profile.h"

struct LinkAdapterJob {
  EditionId Edition;
  TransferDirection Direction;
  const CliLinkOptions* Options;
  TransferRecords* Records;  // the command's own, called back from the transfer
  std::vector<std::string>* Lines;
  std::ostream* Out;
  std::ostream* Err;
};

// Runs the transfer (see RunConsoleTransfer) and says in *run how it ended.
using LinkAdapterFunction = void(const LinkAdapterJob& job, ConsoleTransfer* run);

constexpr char kLinkAdapter[] = "veltran-link";
// The entry's name carries the version of LinkAdapterJob and ConsoleTransfer, so that a module
// of another build is refused rather than misread.
constexpr char kLinkAdapterEntry[] = "VeltranLinkTransferV1";
