// Raw observation records (link record type 7): the instrument's binary station, point,
// observation, identification and unit records turned into keyword lines of comma-separated text,
// in the display units that the instrument's last unit record chose.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "edition/edition_profile.h"

constexpr std::size_t kRawRecordSize = 42;

// One raw record. Bytes past the received payload, and the byte after the last one, are NUL, so
// every text field ends inside the record.
struct RawRecord {
  std::array<std::uint8_t, kRawRecordSize + 1> Bytes{};

  static RawRecord FromPayload(const std::string& payload);
  std::uint8_t SubType() const { return Bytes[0]; }
};

enum class RawDistanceUnit { Metres = 0, Feet = 1 };
enum class RawAngleUnit { DegreesMinutesSeconds = 0, Gon = 1, Mil = 2 };

// The display units a unit record sets. One per program run, owned by the application: the
// setting lasts across downloads and documents until another unit record changes it.
struct RawUnitState {
  RawDistanceUnit Distance = RawDistanceUnit::Metres;
  RawAngleUnit Angle = RawAngleUnit::DegreesMinutesSeconds;
};

// A height in the display unit. False when it holds no number (not finite, or not in feet): the
// record that carries it adds no line.
[[nodiscard]] bool FormatRawHeight(float metres, const RawUnitState& units, std::string* text);
std::string FormatRawCoordinate(std::int32_t whole, std::int16_t thousandths,
                                const RawUnitState& units);
std::string FormatRawAngle(const EditionProfile& profile, std::uint32_t seconds,
                           const RawUnitState& units);
// Temperature in whole degrees Fahrenheit; unit 0 Celsius, 1 Fahrenheit.
std::string FormatRawTemperature(int fahrenheit, int unit);
// Pressure in hundredths of an inch of mercury; unit 0 hPa, 1 mmHg, 2 inHg.
std::string FormatRawPressure(int hundredthsInHg, int unit);

// The records that carry a height: false, and *line untouched, when a height holds no number.
[[nodiscard]] bool FormatCrdRecord(const EditionProfile& profile, const RawRecord& record,
                                   const RawUnitState& units, std::string* line);
[[nodiscard]] bool FormatDistRecord(const EditionProfile& profile, const RawRecord& record,
                                    const RawUnitState& units, std::string* line);
[[nodiscard]] bool FormatAngRecord(const EditionProfile& profile, const RawRecord& record,
                                   const RawUnitState& units, std::string* line);
[[nodiscard]] bool FormatStnRecord(const EditionProfile& profile, const RawRecord& record,
                                   const RawUnitState& units, std::string* line);
[[nodiscard]] bool FormatBkbRecord(const EditionProfile& profile, const RawRecord& record,
                                   const RawUnitState& units, std::string* line);
std::string FormatPtRecord(const EditionProfile& profile, const RawRecord& record,
                           const RawUnitState& units);
std::string FormatInstRecord(const RawRecord& record);
std::string FormatJobRecord(const RawRecord& record);
// Applies the record's valid distance and angle units to `units`; returns the UNIT line, CR LF
// and the EDM line.
std::string FormatUnitRecord(const RawRecord& record, RawUnitState& units);

// The lines one received raw record adds to the document: one, two for a unit record, none for
// an unknown sub-type, a record whose fields hold no number, or an edition without raw records.
std::vector<std::string> AppendRawRecord(const EditionProfile& profile, const std::string& payload,
                                         RawUnitState& units);
