// The records the simulated instrument holds: from a job file (coordinate records in binary or
// text form) or from a fixture file (any record, written as hex or as quoted text).
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"

struct SimRecord {
  unsigned char Header = 0;
  std::string Payload;
};

enum class SimForm { Binary, Text, Alternate };

[[nodiscard]] bool ParseSimForm(const std::string& text, SimForm* form);

// One coordinate record per job line: 0xAA with 32 bytes, or 0x06 with the comma text padded to
// 53 bytes with NUL. Values are metres, as on the link.
[[nodiscard]] bool RecordsFromJob(const EditionProfile& profile, const std::string& path,
                                  SimForm form, std::vector<SimRecord>* records,
                                  std::string* error);

// A fixture: one record a line, "HH" header then the payload as hex bytes and "quoted text" in
// any mix, filled with NUL to the type's length; blank lines and lines starting with # are skipped.
[[nodiscard]] bool RecordsFromFixture(const std::string& path, std::vector<SimRecord>* records,
                                      std::string* error);

// A job line from what the program uploaded: 32 bytes of binary form or 49 of text form.
JobLine JobLineFromUpload(const EditionProfile& profile, const std::string& record);
