// Replays the bytes an instrument sent during a download (header, payload, checksum, ..., end
// byte) record by record as the download handles them, for the command line and for support.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/document_types.h"

struct RawUnitState;

struct [[nodiscard]] CaptureReplay {
  std::vector<std::string> Lines;  // what the download appended, in arrival order
  DocumentKind Kind =
      DocumentKind::CoordinateJob;  // of the last record stored, as the download hands it back
  int RecordCount = 0;              // records stored and acknowledged
  std::vector<std::string> Notes;   // records skipped, bytes ignored, a missing end byte
};

// A known header takes its payload and checksum byte; a bad checksum or a record cut short by
// the end of the capture is noted and skipped; a byte that is no header of the edition is
// skipped. Replay stops at the end byte.
CaptureReplay ReplayCapture(const EditionProfile& profile, const std::string& capture,
                            CoordUnit unit, RawUnitState& rawUnits);

// The lines Save writes after such a download: a coordinate job after its Sort, a listing as it
// stands.
std::vector<std::string> SavedLinesAfterDownload(const EditionProfile& profile,
                                                 const CaptureReplay& replay);
