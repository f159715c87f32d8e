// What one received record adds to the document, and the bytes one job line goes out as.
#include "link/record_conversion.h"

#include "link/observation_listing.h"
#include "link/record_codecs.h"
#include "link/record_types.h"
#include "rawconv/raw_records.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// The Chinese edition keeps metres and the early English edition has no unit: only an edition
// that lets the user choose feet ever converts.
bool FeetFlag(const EditionProfile& profile, CoordUnit unit) {
  return unit == CoordUnit::Feet && profile.CoordUnitChoice == CoordUnitChoiceKind::Selectable;
}

// The binary form's last byte carries no field, so the PC chooses it to keep the instrument's
// echo telling. A byte doubled on the way in pushes the last byte out, and the sum stays as it was
// only when the doubled byte equals it: a value found nowhere else in the record rules that out.
// Left over and read as the answer to the echo, it must not be one the instrument acts on; and the
// record's sum must not be a request byte, which would make its echo look like a request.
char LastBinaryByte(const std::string& record) {
  const std::string control = {char(AckByte),  char(NakByte),     char(EndByte),
                               char(PollByte), char(ProceedByte), char(ProceedTextByte)};
  const std::uint8_t sumBefore = LinkChecksum(record.substr(0, kBinaryCoordinateSize - 1));
  for (int v = 0xFE; v > 0; --v) {
    const char c = char(v);
    const std::uint8_t sum = std::uint8_t(sumBefore + v);
    if (control.find(c) != std::string::npos) continue;
    if (record.find(c) < kBinaryCoordinateSize - 1) continue;
    if (sum == ProceedByte || sum == ProceedTextByte) continue;
    return c;
  }
  return char(NakByte);  // not reached: the rules take at most 39 of the 255 values
}

void AppendAll(std::vector<std::string>* lines, const std::vector<std::string>& more) {
  lines->insert(lines->end(), more.begin(), more.end());
}

}  // namespace

void AppendReceivedRecord(const EditionProfile& profile, RecordType type,
                          const std::string& payload, CoordUnit unit, RawUnitState& rawUnits,
                          std::vector<std::string>* lines) {
  const bool feet = FeetFlag(profile, unit);
  switch (type) {
    case RecordType::BinaryCoordinate:
      lines->push_back(DecodeBinaryCoordinate(profile, payload, feet));
      break;
    case RecordType::TextCoordinate: lines->push_back(DecodeTextCoordinate(payload, feet)); break;
    case RecordType::BinaryObservation:
      AppendAll(lines, AppendBinaryObservation(profile, payload));
      break;
    case RecordType::CoordinateObservation:
      AppendAll(lines, AppendCoordinateObservation(profile, payload));
      break;
    case RecordType::DistanceObservation:
      AppendAll(lines, AppendDistanceObservation(profile, payload));
      break;
    case RecordType::AngleObservation:
      AppendAll(lines, AppendAngleObservation(profile, payload));
      break;
    case RecordType::StationObservation:
      AppendAll(lines, AppendStationObservation(profile, payload));
      break;
    case RecordType::RawObservation:
      AppendAll(lines, AppendRawRecord(profile, payload, rawUnits));
      break;
  }
}

std::string ReceivedRecordFault(const EditionProfile& profile, RecordType type,
                                const std::string& payload) {
  switch (type) {
    case RecordType::BinaryCoordinate: return BinaryCoordinateFault(profile, payload);
    case RecordType::TextCoordinate: return TextCoordinateFault(profile, payload);
    default: return {};
  }
}

bool SameReceivedPoint(const JobLine& a, const JobLine& b) {
  const PointRecord p = SplitJobLine(a), q = SplitJobLine(b);
  auto sameValue = [](const std::string& x, const std::string& y) {
    return x == y || (IsSendableCoordinate(x) && IsSendableCoordinate(y) &&
                      LeadingNumber(x) == LeadingNumber(y));
  };
  return p.Name == q.Name && p.Code == q.Code && sameValue(p.N, q.N) && sameValue(p.E, q.E) &&
         sameValue(p.Z, q.Z);
}

bool EncodeUploadRecord(const EditionProfile& profile, const JobLine& line, bool textForm,
                        CoordUnit unit, std::string* bytes, std::string* error) {
  const bool feet = FeetFlag(profile, unit);
  if (textForm) return EncodeTextCoordinate(profile, line, feet, bytes, error);
  // The binary form goes out in capitals; the text form as the job holds it.
  if (!EncodeBinaryCoordinate(profile, UpperAscii(line), feet, bytes, error)) return false;
  if (bytes && bytes->size() == kBinaryCoordinateSize)
    (*bytes)[kBinaryCoordinateSize - 1] = LastBinaryByte(*bytes);
  return true;
}
