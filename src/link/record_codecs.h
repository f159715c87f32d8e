// Record codecs of the link: checksum, the instrument's character code, packed decimals, the binary
// and text coordinate records, and the metre/feet conversions of coordinate texts.
// Every decoder takes its bytes as a std::string and reads only what the string holds.
#pragma once

#include <cstdint>
#include <string>

#include "edition/edition_profile.h"
#include "job/job_line.h"

constexpr std::size_t kNameFieldSize = 8;
constexpr std::size_t kPackedCoordinateSize = 5;
constexpr std::size_t kBinaryCoordinateSize = 32;
constexpr std::size_t kTextCoordinateUploadSize = 49;

constexpr double kMetresToFeet = 3.2808398950131;
constexpr double kFeetToMetres = 0.3048;

// 8-bit wrap-around sum of the bytes.
std::uint8_t LinkChecksum(const std::string& bytes);
std::uint8_t LinkChecksum(const std::uint8_t* bytes, std::size_t count);

// The instrument's code of one character of the edition's InstrumentCharset (75 characters, 66 in
// the early English edition). False for a byte outside the set.
[[nodiscard]] bool InstrumentCharCode(const EditionProfile& profile, char c, std::uint8_t* code);

// Up to 8 bytes of instrument code to text; unknown codes read as "#", trailing blanks removed.
std::string DecodeNameField(const EditionProfile& profile, const std::string& field);

// The first 8 bytes of the text in instrument code, padded with 0xFF; a byte outside the set
// goes out as the code of "#", and so do both bytes of a two-byte GBK character. A character
// that the 8 bytes would split is left out whole.
std::string EncodeNameField(const EditionProfile& profile, const std::string& text);

// Packed-decimal digits with 3 decimal places (123.456, -0.500, 0.005).
std::string DecodePackedDecimal(const std::string& field);

// A 4-byte packed angle: 4 decimal places, or degrees, minutes and seconds with the GBK signs in
// editions whose observation angles are shown that way.
std::string DecodePackedAngle(const EditionProfile& profile, const std::string& field);

// The 5 packed bytes of a coordinate text, from its value rounded to 3 decimals (a text that is
// no number reads as 0). False, and `bytes` untouched, when the rounded value lies outside
// -999999.999 ... 9999999.999 and so cannot be packed.
[[nodiscard]] bool EncodePackedCoordinate(const std::string& text, std::string* bytes);

// Coordinate records from the instrument, converted to feet when `feet` is set.
JobLine DecodeBinaryCoordinate(const EditionProfile& profile, const std::string& payload,
                               bool feet);
JobLine DecodeTextCoordinate(const std::string& payload, bool feet);

// Whether a coordinate text of a job (blanks around it aside) can go out as the value it shows:
// a number as a whole, as a table cell must be before it is left, with at least one digit.
// "abc", "1.2.3", "--1", "1e5x" and a lone "-" are not: read by their leading number alone they
// would go out as 0.000 or 1.200 in binary form, and as their own text in text form.
bool IsSendableCoordinate(const std::string& text);

// Whether the line's N, E and Z are sendable coordinates; false with a message naming the point
// and the first coordinate that is not (UTF-8, for the screen). Needs no unit, so an upload can
// check it before anything else.
[[nodiscard]] bool CheckUploadNumbers(const EditionProfile& profile, const JobLine& line,
                                      std::string* error);

// Coordinate records for the instrument (metres on the link). False, with a message naming the
// point and the coordinate in `error` (UTF-8, for the screen), when a value cannot be sent as it
// is: not a number (CheckUploadNumbers), outside the packed range (binary form) or too long for
// its column (text form).
[[nodiscard]] bool EncodeBinaryCoordinate(const EditionProfile& profile, const JobLine& line,
                                          bool feet, std::string* bytes, std::string* error);
[[nodiscard]] bool EncodeTextCoordinate(const EditionProfile& profile, const JobLine& line,
                                        bool feet, std::string* bytes, std::string* error);

// "0.00" feet from a metre text, "0.000" metres from a feet text.
std::string MetresToFeetText(const std::string& metres);
std::string FeetToMetresText(const std::string& feet);

JobLine JobLineToFeet(const JobLine& line);
JobLine JobLineToMetres(const JobLine& line);

// Why a coordinate record that passed its checksum cannot be what an instrument sends (English,
// for the log and the command line); empty when it can be. The 8-bit sum lets about one damaged
// record in 256 through; these catch most of those.
// Binary form: names and codes of the edition's instrument characters, a point name that is not
// blank, packed coordinates of decimal digits with at most one sign before the first significant
// digit. Text form: five comma-separated fields as the comma reader takes them (blanks inside a
// field before a comma dropped, the last field whole), each within its width, a point name that
// is not blank, names and codes of instrument characters, and three numbers (never blank) that
// the reader keeps as they are, inside the range the table accepts, in metres as on the link.
std::string BinaryCoordinateFault(const EditionProfile& profile, const std::string& payload);
std::string TextCoordinateFault(const EditionProfile& profile, const std::string& payload);

// Received text may carry any byte that passes the checksum; a CR or LF inside it would split a
// document line. Bytes below 0x20 become blanks; the text ends at its first NUL byte.
std::string ReceivedText(const std::string& payload);
