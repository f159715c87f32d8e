// Observation listing lines. The labels come from the text catalogue in UTF-8 and enter the
// document as GBK.
#include "link/observation_listing.h"

#include <algorithm>

#include "edition/text_catalogue.h"
#include "link/record_codecs.h"
#include "text/bytes.h"

namespace {

std::string Slice(const std::string& bytes, std::size_t offset, std::size_t size) {
  return offset < bytes.size() ? bytes.substr(offset, size) : std::string();
}

// A fixed-column field of a text record: columns `first`-`last` counted from 1, blanks trimmed.
std::string Column(const std::string& text, std::size_t first, std::size_t last) {
  return TrimBytes(Slice(text, first - 1, last - first + 1));
}

bool EarlyBlock(const EditionProfile& profile) {
  return profile.TextObservationForm == TextObservationFormKind::LabelledBlock;
}

// The text of the record in the edition's form of text observations.
TextId InForm(const EditionProfile& profile, TextId oneLine, TextId labelledBlock) {
  return EarlyBlock(profile) ? labelledBlock : oneLine;
}

// The labelled block shows the angles of text records in degrees, minutes and seconds.
std::string TextAngle(const EditionProfile& profile, const std::string& angle) {
  return EarlyBlock(profile) ? FormatDmsText(angle) : angle;
}

// The separator, then the catalogue text's lines with the fields (GBK) filled in. The text is
// cut into lines before it is filled, so that no field can add a line.
ListingLines Block(const EditionProfile& profile, TextId id,
                   const std::vector<std::string>& fields) {
  ListingLines out{ListingSeparator()};
  const std::string text = Utf8ToGbk(Text(profile, id));
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    out.push_back(FillPlaceholders(std::string_view(text).substr(start, end - start), fields));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// Name and code stand in the same columns in every text observation record.
struct TextFields {
  std::string Name;
  std::string Code;
  std::string Text;  // the whole record text, for the columns of its type
};

TextFields ReadText(const std::string& payload) {
  TextFields f;
  f.Text = ReceivedText(payload);
  f.Name = Column(f.Text, 1, 8);
  f.Code = Column(f.Text, 9, 16);
  return f;
}

}  // namespace

const std::string& ListingSeparator() {
  static const std::string separator(60, '-');
  return separator;
}

ListingLines AppendBinaryObservation(const EditionProfile& profile, const std::string& payload) {
  return Block(
      profile, TextId::ListingBinaryObservation,
      {DecodeNameField(profile, Slice(payload, 0, 8)),
       DecodeNameField(profile, Slice(payload, 8, 8)),
       DecodePackedAngle(profile, Slice(payload, 16, 4)),
       DecodePackedAngle(profile, Slice(payload, 20, 4)),
       DecodePackedDecimal(Slice(payload, 24, 4)), DecodePackedDecimal(Slice(payload, 28, 5)),
       DecodePackedDecimal(Slice(payload, 33, 5)), DecodePackedDecimal(Slice(payload, 38, 5)),
       DecodePackedDecimal(Slice(payload, 43, 3)), DecodePackedDecimal(Slice(payload, 46, 3))});
}

ListingLines AppendCoordinateObservation(const EditionProfile& profile,
                                         const std::string& payload) {
  const TextFields f = ReadText(payload);
  return Block(profile,
               InForm(profile, TextId::ListingCoordinateLine, TextId::ListingCoordinateBlock),
               {f.Name, f.Code, Column(f.Text, 17, 27), Column(f.Text, 28, 38),
                Column(f.Text, 39, 49), Column(f.Text, 50, 56)});
}

ListingLines AppendDistanceObservation(const EditionProfile& profile, const std::string& payload) {
  const TextFields f = ReadText(payload);
  return Block(profile, InForm(profile, TextId::ListingDistanceLine, TextId::ListingDistanceBlock),
               {f.Name, f.Code, Column(f.Text, 17, 24), TextAngle(profile, Column(f.Text, 25, 32)),
                TextAngle(profile, Column(f.Text, 33, 40)), Column(f.Text, 41, 47)});
}

ListingLines AppendAngleObservation(const EditionProfile& profile, const std::string& payload) {
  const TextFields f = ReadText(payload);
  return Block(profile, InForm(profile, TextId::ListingAngleLine, TextId::ListingAngleBlock),
               {f.Name, f.Code, TextAngle(profile, Column(f.Text, 17, 24)),
                TextAngle(profile, Column(f.Text, 25, 32)), Column(f.Text, 33, 39)});
}

ListingLines AppendStationObservation(const EditionProfile& profile, const std::string& payload) {
  const TextFields f = ReadText(payload);
  return Block(profile, InForm(profile, TextId::ListingStationLine, TextId::ListingStationBlock),
               {f.Name, f.Code, Column(f.Text, 17, 27), Column(f.Text, 28, 38),
                Column(f.Text, 39, 49), Column(f.Text, 50, 56)});
}

std::string FormatDmsText(const std::string& angle) {
  const std::size_t point = angle.find('.');
  if (point == std::string::npos) return angle;
  static const std::string degree = Utf8ToGbk("°");
  static const std::string minute = Utf8ToGbk("′");
  static const std::string second = Utf8ToGbk("″");
  std::string text = angle;
  // A field cut short after its point gets the minute sign at its end.
  text.insert(std::min(point + 3, text.size()), minute);
  text.erase(point, 1);
  text.insert(point, degree);
  return text + second;
}
