// The records of a real transfer: received records go through the record codecs into the job's
// lines, job lines go out in the form the instrument asked for, in the job's unit.
#pragma once

#include "link/transfer_seams.h"
#include "rawconv/raw_records.h"

class DocumentRecords : public TransferRecords {
 public:
  // `rawUnits` lives as long as the program: raw unit records set it for later downloads too.
  DocumentRecords(const EditionProfile& profile, CoordUnit unit, RawUnitState& rawUnits)
      : profile_(profile), unit_(unit), rawUnits_(rawUnits) {}

  RecordShape Check(RecordType type, const std::string& payload, std::string* why) override;
  RecordShape Append(RecordType type, const std::string& payload,
                     std::vector<std::string>* lines) override;
  [[nodiscard]] bool Encode(const JobLine& line, bool textForm, std::string* bytes,
                            std::string* error) override;

 private:
  const EditionProfile& profile_;
  CoordUnit unit_;
  RawUnitState& rawUnits_;
};

// Whether every coordinate of every line is a number as a whole (CheckUploadNumbers); false with
// the first such line's message otherwise. It needs no unit, so the window checks it before its
// transfer dialog asks for the settings and opens the port.
[[nodiscard]] bool CheckUploadCoordinates(const EditionProfile& profile,
                                          const std::vector<std::string>& lines,
                                          std::string* error);

// Whether every line can go out in both forms without a value changing on the way (a coordinate
// that is no number included); false with the first line's message otherwise. The command line
// checks this before it opens the port.
[[nodiscard]] bool CheckUploadLines(const EditionProfile& profile,
                                    const std::vector<std::string>& lines, CoordUnit unit,
                                    std::string* error);
