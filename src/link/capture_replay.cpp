// Capture replay: the download's framing without a port.
#include "link/capture_replay.h"

#include <cstdio>

#include "job/point_table.h"
#include "link/record_codecs.h"
#include "link/record_conversion.h"
#include "link/record_types.h"

namespace {

// Masks to the low 8 bits so every note shows two hex digits; 0x1F3 gives "0xF3".
std::string HexByte(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", value & 0xFFu);
  return buf;
}

// The offset counts from 0 in the capture and marks where the noted record or run starts.
std::string At(std::size_t offset) { return "byte " + std::to_string(offset) + ": "; }

}  // namespace

CaptureReplay ReplayCapture(const EditionProfile& profile, const std::string& capture,
                            CoordUnit unit, RawUnitState& rawUnits) {
  CaptureReplay replay;
  std::size_t pos = 0;
  // Stray bytes are counted in runs so that one run gives one note; three stray bytes at offset 5
  // give "byte 5: 3 bytes that are no record header skipped".
  std::size_t unknownStart = 0, unknownCount = 0;
  auto flushUnknown = [&]() {
    if (unknownCount == 0) return;
    replay.Notes.push_back(At(unknownStart) + std::to_string(unknownCount) +
                           (unknownCount == 1 ? " byte that is no record header skipped"
                                              : " bytes that are no record header skipped"));
    unknownCount = 0;
  };
  bool ended = false;
  while (pos < capture.size()) {
    const std::size_t headerAt = pos;
    const std::uint8_t header = static_cast<std::uint8_t>(capture[pos++]);
    if (header == EndByte) {
      ended = true;
      break;
    }
    RecordTypeEntry entry{};
    if (!LookupRecordType(profile, header, &entry)) {
      // The post-increment records the start only for the first byte of a run.
      if (unknownCount++ == 0) unknownStart = headerAt;
      continue;
    }
    // A known header closes any open run before its own notes are added, so the notes stay in byte
    // order.
    flushUnknown();
    const std::size_t length = static_cast<std::size_t>(entry.PayloadLength);
    // The record needs its payload plus one checksum byte. The subtraction cannot wrap because pos
    // never passes the size. With a payload of 31 and 20 bytes left, the note reads "cut short (20
    // of 32 bytes)". Setting pos to the end keeps the trailing-bytes note below from firing.
    if (capture.size() - pos < length + 1) {
      replay.Notes.push_back(At(headerAt) + "record " + HexByte(header) + " cut short (" +
                             std::to_string(capture.size() - pos) + " of " +
                             std::to_string(length + 1) + " bytes); skipped");
      pos = capture.size();
      break;
    }
    const std::string payload = capture.substr(pos, length);
    const std::uint8_t sent = static_cast<std::uint8_t>(capture[pos + length]);
    const std::uint8_t sum = LinkChecksum(payload);
    // Moving past the checksum before comparing means a bad record is skipped whole and scanning
    // resumes at the next header.
    pos += length + 1;
    if (sent != sum) {
      replay.Notes.push_back(At(headerAt) + "record " + HexByte(header) + " has a bad checksum (" +
                             HexByte(sent) + ", the sum is " + HexByte(sum) + "); skipped");
      continue;
    }
    AppendReceivedRecord(profile, entry.Type, payload, unit, rawUnits, &replay.Lines);
    // As in the download: a record that was refused does not decide the kind.
    replay.Kind = IsCoordinateRecord(entry.Type) ? DocumentKind::CoordinateJob
                                                 : DocumentKind::ObservationListing;
    // Only records that pass the checksum set Kind and count, so the last good record decides the
    // kind.
    ++replay.RecordCount;
  }
  flushUnknown();
  // ended is set only by the end byte; anything after it is reported once and not parsed.
  if (!ended) {
    replay.Notes.push_back("the capture ends without the end byte " + HexByte(EndByte));
  } else if (pos < capture.size()) {
    replay.Notes.push_back(At(pos) + std::to_string(capture.size() - pos) +
                           " bytes after the end byte ignored");
  }
  return replay;
}

std::vector<std::string> SavedLinesAfterDownload(const EditionProfile& profile,
                                                 const CaptureReplay& replay) {
  // A coordinate job goes through the table (LinesThroughTable); a listing's lines stay as
  // appended.
  if (replay.Kind == DocumentKind::CoordinateJob) return LinesThroughTable(profile, replay.Lines);
  return replay.Lines;
}
