// Replay of any captured download (ReplayCapture) in each edition, metres and feet, and what Save
// keeps of it (SavedLinesAfterDownload).
//
// The framing follows the record-type table of the link, kept here on its own: a known header
// takes its payload and checksum byte, only a record whose sum matches is stored and counted, a
// record cut short ends the replay, an unknown byte is skipped, the end byte stops. The kind is
// that of the last stored record. Lines never carry a line break; each coordinate record adds
// exactly one line, each observation record its block (separator first, seven lines for a binary
// observation, two or in the early English edition five for a text one), and Save keeps at most
// the capacity of complete records that keep their columns. The job's unit converts coordinate
// records only, and nothing in an edition without the unit choice. The raw records' display
// units follow the valid unit records stored, and carry over into the next replay.
#include <cstdint>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "fuzz_support.h"
#include "job/point_table.h"
#include "link/capture_replay.h"
#include "link/record_conversion.h"
#include "rawconv/raw_records.h"

namespace {

using fuzz::kHeaders;
using fuzz::KnownHeader;

struct Stored {
  RecordType Type;
  std::string Payload;
};

struct Framing {
  std::vector<Stored> Records;
  bool Trouble = false;  // a bad sum, a cut record, an unknown byte, no end byte, bytes after it
};

Framing Frame(const EditionProfile& profile, const std::string& capture) {
  Framing out;
  std::size_t pos = 0;
  bool ended = false;
  while (pos < capture.size()) {
    const std::uint8_t header = static_cast<std::uint8_t>(capture[pos++]);
    if (header == 0xEE) {
      ended = true;
      break;
    }
    const KnownHeader* known = nullptr;
    for (const KnownHeader& k : kHeaders)
      if (k.Header == header && (k.Type != RecordType::RawObservation || profile.RawRecords))
        known = &k;
    if (!known) {
      out.Trouble = true;
      continue;
    }
    if (capture.size() - pos < known->Length + 1) {
      out.Trouble = true;
      pos = capture.size();
      break;
    }
    const std::string payload = capture.substr(pos, known->Length);
    unsigned sum = 0;
    for (unsigned char c : payload) sum += c;
    if (static_cast<std::uint8_t>(sum) == static_cast<std::uint8_t>(capture[pos + known->Length]))
      out.Records.push_back({known->Type, payload});
    else
      out.Trouble = true;
    pos += known->Length + 1;
  }
  if (!ended || pos < capture.size()) out.Trouble = true;
  return out;
}

bool IsCoordinate(RecordType type) {
  return type == RecordType::BinaryCoordinate || type == RecordType::TextCoordinate;
}

// The display units after the stored records, by the unit records' rule.
RawUnitState UnitsAfter(const EditionProfile& profile, const Framing& framing, RawUnitState units) {
  if (!profile.RawRecords) return units;
  for (const Stored& r : framing.Records) {
    if (r.Type != RecordType::RawObservation || r.Payload.size() < 3) continue;
    if (static_cast<std::uint8_t>(r.Payload[0]) != 0x83) continue;
    const std::uint8_t distance = static_cast<std::uint8_t>(r.Payload[1]);
    const std::uint8_t angle = static_cast<std::uint8_t>(r.Payload[2]);
    if (distance <= 1) units.Distance = static_cast<RawDistanceUnit>(distance);
    if (angle <= 2) units.Angle = static_cast<RawAngleUnit>(angle);
  }
  return units;
}

bool SameUnits(const RawUnitState& a, const RawUnitState& b) {
  return a.Distance == b.Distance && a.Angle == b.Angle;
}

CaptureReplay CheckReplay(const EditionProfile& profile, const std::string& capture, CoordUnit unit,
                          RawUnitState& units) {
  const std::string label =
      std::string(profile.DirName) + (unit == CoordUnit::Feet ? " feet" : " metres");
  const Framing framing = Frame(profile, capture);
  const RawUnitState before = units;

  // What the stored records add, one by one, with units of their own.
  RawUnitState modelUnits = before;
  RawUnitState otherUnits = before;
  const CoordUnit other = unit == CoordUnit::Feet ? CoordUnit::Metre : CoordUnit::Feet;
  std::vector<std::string> expectedLines;
  for (const Stored& r : framing.Records) {
    const std::size_t had = expectedLines.size();
    AppendReceivedRecord(profile, r.Type, r.Payload, unit, modelUnits, &expectedLines);
    const std::vector<std::string> added(expectedLines.begin() + static_cast<std::ptrdiff_t>(had),
                                         expectedLines.end());
    std::vector<std::string> inOtherUnit;
    AppendReceivedRecord(profile, r.Type, r.Payload, other, otherUnits, &inOtherUnit);
    // One line a coordinate record; an observation block starts with its separator: seven lines
    // for a binary observation, two for a text one (five in the early English edition); the
    // job's unit converts coordinate records only.
    if (IsCoordinate(r.Type)) {
      FUZZ_CHECK(added.size() == 1, label, capture);
      continue;
    }
    FUZZ_CHECK(added == inOtherUnit, label, capture);
    if (r.Type == RecordType::RawObservation) continue;
    const std::size_t block = r.Type == RecordType::BinaryObservation ? 7
                              : profile.Id == EditionId::EarlyEnglish ? 5
                                                                      : 2;
    FUZZ_CHECK(added.size() == block, label, capture, "payload", r.Payload);
    FUZZ_CHECK(added[0] == std::string(60, '-'), label, capture, "payload", r.Payload);
    if (r.Type != RecordType::BinaryObservation && profile.Id != EditionId::EarlyEnglish)
      FUZZ_CHECK(added[1].compare(0, 4, "Pt.:") == 0, label, capture, "line", added[1]);
  }

  const CaptureReplay replay = ReplayCapture(profile, capture, unit, units);
  FUZZ_CHECK(replay.RecordCount == static_cast<int>(framing.Records.size()), label, capture);
  const DocumentKind kind = framing.Records.empty() || IsCoordinate(framing.Records.back().Type)
                                ? DocumentKind::CoordinateJob
                                : DocumentKind::ObservationListing;
  FUZZ_CHECK(replay.Kind == kind, label, capture);
  FUZZ_CHECK(replay.Lines == expectedLines, label, capture);
  FUZZ_CHECK(replay.Notes.empty() == !framing.Trouble, label, capture);
  for (const std::string& line : replay.Lines)
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, label, capture, "line", line);
  FUZZ_CHECK(SameUnits(units, UnitsAfter(profile, framing, before)), label, capture);
  FUZZ_CHECK(SameUnits(units, modelUnits), label, capture);

  const std::vector<std::string> saved = SavedLinesAfterDownload(profile, replay);
  if (replay.Kind == DocumentKind::CoordinateJob) {
    FUZZ_CHECK(saved == LinesThroughTable(profile, replay.Lines), label, capture);
    FUZZ_CHECK(saved.size() <= static_cast<std::size_t>(profile.MaxRecords), label, capture);
    for (const std::string& line : saved) {
      FUZZ_CHECK(fuzz::KeepsColumns(line), label, capture, "saved line", line);
      const std::vector<std::string> f = fuzz::ColumnFields(line);
      FUZZ_CHECK(!f[0].empty() && !f[2].empty() && !f[3].empty() && !f[4].empty(), label, capture);
    }
  } else {
    FUZZ_CHECK(saved == replay.Lines, label, capture);
  }
  return replay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string capture(reinterpret_cast<const char*>(data), size);
  for (const EditionProfile* profile : AllEditionProfiles()) {
    // One program run: the units outlive a download, so the second replay starts where the
    // first one left them.
    RawUnitState units;
    const CaptureReplay metres = CheckReplay(*profile, capture, CoordUnit::Metre, units);
    const CaptureReplay feet = CheckReplay(*profile, capture, CoordUnit::Feet, units);
    if (profile->CoordUnitChoice != CoordUnitChoiceKind::Selectable) {
      RawUnitState fresh;
      RawUnitState again;
      FUZZ_CHECK(ReplayCapture(*profile, capture, CoordUnit::Feet, fresh).Lines ==
                     ReplayCapture(*profile, capture, CoordUnit::Metre, again).Lines,
                 profile->DirName, capture);
    }
    FUZZ_CHECK(metres.RecordCount == feet.RecordCount && metres.Kind == feet.Kind, profile->DirName,
               capture);
  }
  return 0;
}
