// The link's control bytes and the record-type table of the download direction.
#pragma once

#include <cstdint>

#include "edition/edition_profile.h"

constexpr std::uint8_t PollByte = 0xAA;
constexpr std::uint8_t ProceedByte = 0xBB;
constexpr std::uint8_t ProceedTextByte = 0xB7;
constexpr std::uint8_t AckByte = 0x00;
constexpr std::uint8_t NakByte = 0xFF;
constexpr std::uint8_t EndByte = 0xEE;

enum class RecordType {
  BinaryCoordinate = 0,
  BinaryObservation = 1,
  TextCoordinate = 2,
  CoordinateObservation = 3,
  DistanceObservation = 4,
  AngleObservation = 5,
  StationObservation = 6,
  RawObservation = 7,
};

struct RecordTypeEntry {
  RecordType Type;
  std::uint8_t Header;
  int PayloadLength;
};

// The first `profile.RecordTypes` rows of the table are known; false for any other header.
[[nodiscard]] bool LookupRecordType(const EditionProfile& profile, std::uint8_t header,
                                    RecordTypeEntry* entry);

// Coordinate records (types 0 and 2) make a coordinate job; all others an observation listing.
bool IsCoordinateRecord(RecordType type);
