// The simulated instrument's side of the download and the upload, with the faults it can play.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "sim_faults.h"
#include "sim_line.h"
#include "sim_records.h"

struct SimOptions {
  const EditionProfile* Profile = nullptr;
  int RetryMs = 1000;     // a header without answer is sent again after this long
  int Tries = 100;        // send: tries of a record before the sim gives up
  int TimeoutMs = 60000;  // the program silent this long: give up
  bool Verbose = false;
  SimForm Ask = SimForm::Binary;  // receive: the form asked for
  std::string OutPath;            // receive: the job file written at the end
  // Faults; record numbers count from 1, 0 means none (hang-up: -1 means none).
  int BadSum = 0, BadEcho = 0, Cut = 0, Together = 0;
  bool Noise = false;
  int StallMs = 0, StallRecord = 0;
  int HangUpAfter = -1;
  int GiveUp = 0;  // send: record K, once refused, is not sent again
  // Send, a byte too many in record K: one inside it doubled, an end byte or a stray byte right
  // behind its checksum byte.
  int DoubleIn = 0, EndBehind = 0, StrayBehind = 0;
  // Send: record K goes with a wrong checksum, and then the line babbles for BabbleMs (0: until
  // the program ends the transfer) before the instrument listens for the answer.
  int BabbleRecord = 0, BabbleMs = 0;
  // Receive on a noisy line: whenever the instrument has waited in silence (for a record, for the
  // answer to its echo, for the next poll) it asks for the record again with its request.
  bool AskAgain = false;
  // Random faults of the line and of the instrument's patience (none: the line is clean).
  SimFaults* Faults = nullptr;
};

// Exit codes of both: 0 done, 3 the program ended the transfer, 4 the program stopped
// answering, 5 hung up as asked.
int RunSend(SimLine& line, const std::vector<SimRecord>& records, const SimOptions& options);
int RunReceive(SimLine& line, const SimOptions& options);
