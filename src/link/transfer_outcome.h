// What a transfer left behind, in one line of the edition's language: how it ended, how many
// records went over, and the resends and refusals on the way. The window keeps it in sight after
// the transfer dialog has closed.
#pragma once

#include <string>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "link/transfer_seams.h"

// How often the dialogue had to try again.
struct TransferRetries {
  int Resent = 0;   // records that went a second time (either way)
  int Refused = 0;  // records the receiving end refused (a wrong checksum or echo)
};

// UTF-8, ending in a full stop.
std::string TransferOutcomeText(const EditionProfile& profile, TransferDirection direction,
                                const TransferResult& result, const TransferRetries& retries);
