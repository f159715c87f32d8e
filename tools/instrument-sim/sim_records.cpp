/*
 * Builds the list of records the simulated instrument holds, from either of two sources. A job
 * file gives one record per complete line: a binary 0xAA coordinate record, or a 0x06 comma-text
 * record padded with NUL. A fixture file gives records written as hex and quoted text, sized
 * against the record-type table. Both loaders append to the caller's vector and stop at the first
 * bad line with an error message, keeping records already appended. JobLineFromUpload goes the
 * other way, turning one uploaded record back into a job line.
 */
#include "sim_records.h"

#include "link/record_codecs.h"
#include "link/record_types.h"
#include "text/bytes.h"
#include "text/files.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Appends the decoded bytes to *bytes and skips spaces and tabs, so "0A 1b" adds two bytes. Any
// other non-hex character fails, and bytes appended before the failure stay.
[[nodiscard]] bool ParseHex(const std::string& text, std::string* bytes) {
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == '\t') continue;
    int d = HexDigit(c);
    if (d < 0) return false;
    if (high < 0) {
      high = d;
    } else {
      *bytes += char(high * 16 + d);
      high = -1;
    }
  }
  // A pending high digit means an odd count of hex digits, so the last byte is incomplete.
  return high < 0;
}

}  // namespace

bool ParseSimForm(const std::string& text, SimForm* form) {
  if (text == "binary")
    *form = SimForm::Binary;
  else if (text == "text")
    *form = SimForm::Text;
  else if (text == "alternate")
    *form = SimForm::Alternate;
  else
    return false;
  return true;
}

bool RecordsFromJob(const EditionProfile& profile, const std::string& path, SimForm form,
                    std::vector<SimRecord>* records, std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) {
    *error = "cannot read " + path;
    return false;
  }
  int n = 0;
  for (const std::string& line : SplitLines(bytes)) {
    PointRecord p = SplitJobLine(line);
    if (!IsCompleteRecord(p)) continue;
    // Only complete lines advance n, so in Alternate form the first, third and fifth kept lines
    // are binary and the second and fourth are text.
    const bool text = form == SimForm::Text || (form == SimForm::Alternate && n % 2 == 1);
    ++n;
    SimRecord r;
    if (text) {
      r.Header = 0x06;
      r.Payload = p.Name + "," + p.Code + "," + p.N + "," + p.E + "," + p.Z;
      // The text payload has a fixed 53-byte size, so longer text is rejected rather than cut.
      if (r.Payload.size() > 53) {
        *error = "line too long for a text record: " + line;
        return false;
      }
      r.Payload.resize(53, '\0');
    } else {
      r.Header = 0xAA;
      std::string why;
      if (!EncodeBinaryCoordinate(profile, line, false, &r.Payload, &why)) {
        *error = why;
        return false;
      }
    }
    records->push_back(r);
  }
  return true;
}

bool RecordsFromFixture(const std::string& path, std::vector<SimRecord>* records,
                        std::string* error) {
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) {
    *error = "cannot read " + path;
    return false;
  }
  // Header types of every fixture are looked up in this one edition's profile.
  const EditionProfile& all = EditionProfileFor(EditionId::Chinese);
  int number = 0;
  for (const std::string& raw : SplitLines(bytes)) {
    ++number;
    std::string line = TrimBytes(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string header;
    if (line.size() < 2 || !ParseHex(line.substr(0, 2), &header)) {
      *error = path + ":" + std::to_string(number) + ": no header byte";
      return false;
    }
    SimRecord r;
    r.Header = static_cast<unsigned char>(header[0]);
    RecordTypeEntry entry{};
    // An unknown header keeps its payload exactly as written; only known types are padded and
    // length-checked below.
    const bool known = LookupRecordType(all, r.Header, &entry);
    // The payload: hex bytes and "quoted text" in any order.
    std::string rest = line.substr(2);
    std::size_t pos = 0;
    while (pos < rest.size()) {
      if (rest[pos] == '"') {
        std::size_t end = rest.find('"', pos + 1);
        if (end == std::string::npos) {
          *error = path + ":" + std::to_string(number) + ": unclosed text";
          return false;
        }
        r.Payload += rest.substr(pos + 1, end - pos - 1);
        pos = end + 1;
      } else {
        // A hex run stops at the next quote, so 01 02"ab"03 gives the bytes 01, 02, 'a', 'b', 03.
        std::size_t end = rest.find('"', pos);
        if (end == std::string::npos) end = rest.size();
        if (!ParseHex(rest.substr(pos, end - pos), &r.Payload)) {
          *error = path + ":" + std::to_string(number) + ": bad hex";
          return false;
        }
        pos = end;
      }
    }
    // Short records are filled with NUL, as the instrument fills its text records.
    if (known && r.Payload.size() < std::size_t(entry.PayloadLength))
      r.Payload.resize(std::size_t(entry.PayloadLength), '\0');
    // After the padding above, only a payload longer than the type's length can fail here.
    if (known && r.Payload.size() != std::size_t(entry.PayloadLength)) {
      *error = path + ":" + std::to_string(number) + ": payload of " +
               std::to_string(r.Payload.size()) + " bytes, the type has " +
               std::to_string(entry.PayloadLength);
      return false;
    }
    records->push_back(r);
  }
  return true;
}

JobLine JobLineFromUpload(const EditionProfile& profile, const std::string& record) {
  // Any size other than 32 is read as text columns of widths 8, 8, 11, 11 and 11 at offsets 0, 8,
  // 16, 27 and 38, ending at byte 49, each trimmed.
  if (record.size() == 32) return DecodeBinaryCoordinate(profile, record, false);
  auto field = [&record](std::size_t at, std::size_t width) {
    return TrimBytes(record.substr(at, width));
  };
  return MakeJobLine(field(0, 8), field(8, 8), field(16, 11), field(27, 11), field(38, 11));
}
