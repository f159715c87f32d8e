// What one received record adds to the document, and the bytes one job line goes out as.
#include "link/record_conversion.h"

#include "link/observation_listing.h"
#include "link/record_codecs.h"
#include "rawconv/raw_records.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// The Chinese edition keeps metres and the early English edition has no unit: only an edition
// that lets the user choose feet ever converts.
bool FeetFlag(const EditionProfile& profile, CoordUnit unit) {
  return unit == CoordUnit::Feet && profile.CoordUnitChoice == CoordUnitChoiceKind::Selectable;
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
  return EncodeBinaryCoordinate(profile, UpperAscii(line), feet, bytes, error);
}
