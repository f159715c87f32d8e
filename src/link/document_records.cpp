/*
 * Connects the transfer's record interface to the record codecs. Append stores a received record's
 * lines and then classifies the record through Check. Encode hands one job line to the upload
 * encoder in the job's unit. The two free checks test a whole job before any port opens.
 */
#include "link/document_records.h"

#include "link/record_codecs.h"
#include "link/record_conversion.h"

RecordShape DocumentRecords::Check(RecordType type, const std::string& payload, std::string* why) {
  std::string fault = ReceivedRecordFault(profile_, type, payload);
  // An empty fault text means sound; `why` is then left untouched.
  if (fault.empty()) return RecordShape::Sound;
  if (why) *why = std::move(fault);
  return RecordShape::Damaged;
}

RecordShape DocumentRecords::Append(RecordType type, const std::string& payload,
                                    std::vector<std::string>* lines) {
  // The lines are appended before and regardless of the check, which only classifies the record
  // afterwards.
  AppendReceivedRecord(profile_, type, payload, unit_, rawUnits_, lines);
  return Check(type, payload, nullptr);
}

bool DocumentRecords::Encode(const JobLine& line, bool textForm, std::string* bytes,
                             std::string* error) {
  return EncodeUploadRecord(profile_, line, textForm, unit_, bytes, error);
}

bool CheckUploadCoordinates(const EditionProfile& profile, const std::vector<std::string>& lines,
                            std::string* error) {
  for (const std::string& line : lines)
    if (!CheckUploadNumbers(profile, line, error)) return false;
  return true;
}

bool CheckUploadLines(const EditionProfile& profile, const std::vector<std::string>& lines,
                      CoordUnit unit, std::string* error) {
  // The numbers first, so that the message shows the job's text, not the binary form's capitals.
  if (!CheckUploadCoordinates(profile, lines, error)) return false;
  for (const std::string& line : lines) {
    // Both forms are tried because the instrument picks one at transfer time; the record is
    // discarded and only success matters.
    for (bool textForm : {false, true}) {
      std::string record;
      if (!EncodeUploadRecord(profile, line, textForm, unit, &record, error)) return false;
    }
  }
  return true;
}
