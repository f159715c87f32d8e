/*
 * Finds a download record's header byte among the table rows the edition knows, giving its type
 * and payload length, and tells coordinate records from observation records.
 */
#include "link/record_types.h"

namespace {

// Order matters: an edition knows only the first rows. PayloadLength excludes the checksum byte,
// which the reader takes as one byte more.
const RecordTypeEntry kRecordTypes[] = {
    {RecordType::BinaryCoordinate, 0xAA, 32},    {RecordType::BinaryObservation, 0xAF, 51},
    {RecordType::TextCoordinate, 0x06, 53},      {RecordType::CoordinateObservation, 0xA0, 56},
    {RecordType::DistanceObservation, 0xA1, 47}, {RecordType::AngleObservation, 0xA2, 39},
    {RecordType::StationObservation, 0xA3, 56},  {RecordType::RawObservation, 0xA8, 42},
};

}  // namespace

bool LookupRecordType(const EditionProfile& profile, std::uint8_t header, RecordTypeEntry* entry) {
  // The 8 caps the search at the table's size. With RecordTypes 3, only 0xAA, 0xAF and 0x06 are
  // found.
  for (int i = 0; i < profile.RecordTypes && i < 8; ++i) {
    if (kRecordTypes[i].Header == header) {
      if (entry) *entry = kRecordTypes[i];
      return true;
    }
  }
  return false;
}

bool IsCoordinateRecord(RecordType type) {
  return type == RecordType::BinaryCoordinate || type == RecordType::TextCoordinate;
}
