// What a transfer does with one record: the bridge between the transfer dialogue and the codecs.
// The download hands every checksum-verified record here; the upload asks here for the bytes of
// one job line in the form the instrument asked for.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"
#include "job/job_line.h"
#include "link/record_types.h"

struct RawUnitState;  // the raw records' lasting display units, one per program run

// Appends to `lines` what one received record adds: a job line for a coordinate record, listing
// lines for an observation record, text lines for a raw record. `payload` is the record's payload
// without its checksum byte. Feet apply only where the edition lets the user choose the unit.
void AppendReceivedRecord(const EditionProfile& profile, RecordType type,
                          const std::string& payload, CoordUnit unit, RawUnitState& rawUnits,
                          std::vector<std::string>* lines);

// Why a received coordinate record cannot be what an instrument sends, though its checksum
// matched (English, for the log and the command line); empty when it can be. Observation records
// are taken as they come.
std::string ReceivedRecordFault(const EditionProfile& profile, RecordType type,
                                const std::string& payload);

// Whether two received coordinate lines are the same point: the same name and code and the same
// values, however each form writes them (123.45 and 123.450).
bool SameReceivedPoint(const JobLine& a, const JobLine& b);

// The bytes the PC sends for one job line: 32 bytes in binary form, 49 in text form. False, with
// a message naming the point in `error`, when the line cannot be sent without changing a value.
// The binary form's last byte, which carries no field, is chosen so that a byte doubled on the way
// cannot leave the record's sum as it was, and so that the sum is no request byte.
[[nodiscard]] bool EncodeUploadRecord(const EditionProfile& profile, const JobLine& line,
                                      bool textForm, CoordUnit unit, std::string* bytes,
                                      std::string* error);
