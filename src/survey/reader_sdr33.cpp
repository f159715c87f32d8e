// Sokkia SDR33 (and SDR2x) files, read by the record layouts the makers publish.
//
// Each line is one record in fixed columns: the two-digit record type and a two-letter
// derivation code in columns 1-4, then the fields. SDR33 point numbers and numbers take 16
// columns each, from column 5; SDR2x point numbers take 4 and numbers 10. Records read here:
//   00NM header: angle unit in column 41 (1 degrees, written ddd.mmss; 2 gon; 4 mil), distance
//        unit in 42 (1 metres, 2 feet), coordinate order in 45 (1 NEZ, 2 ENZ); column 5 on names
//        the version, SDR20... for the 2x layout
//   01   instrument: column 51 tells where vertical angles count from (1 zenith, 2 horizon)
//   02   station: point, northing, easting, elevation, instrument height, description
//   03   target height
//   07   backsight: station point, backsight point, azimuth, circle reading (laid out like the
//        observation record)
//   08   coordinates: point, northing, easting, elevation, description
//   09   observation: station point, point, slope distance, vertical angle, horizontal angle,
//        description
// Other record types (job, notes, scale ...) hold nothing a reduction needs.
#include <cctype>

#include "survey/readers.h"
#include "survey/survey_units.h"
#include "text/bytes.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsRecordStart(const std::string& text) {
  if (text.size() < 4 || !IsDigit(text[0]) || !IsDigit(text[1])) return false;
  for (std::size_t i = 2; i < 4; ++i)
    if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

class Sdr33Reader : public ObservationReader {
 public:
  void ReadLine(std::size_t line, const std::string& text, SurveyRecordSink& sink) override {
    if (TrimBytes(text).empty()) return;
    if (!IsRecordStart(text)) return sink.Take(Unreadable(line, SurveyText::NotARecord));
    const int type = (text[0] - '0') * 10 + (text[1] - '0');
    switch (type) {
      case 0: return Header(line, text, sink);
      case 1: horizonZero_ = Column(text, 51, 1) == "2"; return;
      case 2: return Station(line, text, sink);
      case 3: return TargetHeight(line, text, sink);
      case 7: return Backsight(line, text, sink);
      case 8: return Point(line, text, sink);
      case 9: return Observation(line, text, sink);
      default: return;
    }
  }

 private:
  // Columns counted from 1; what the line lacks is empty.
  static std::string Column(const std::string& text, std::size_t first, std::size_t width) {
    return first - 1 < text.size() ? TrimBytes(text.substr(first - 1, width)) : std::string();
  }
  // Where the n-th field after the record's four characters begins: `names` point fields come
  // first, then numbers; the 2x layout has narrower ones.
  std::size_t FieldStart(std::size_t index, std::size_t names) const {
    std::size_t first = 5;
    for (std::size_t i = 0; i < index; ++i) first += Width(i, names);
    return first;
  }
  std::size_t Width(std::size_t index, std::size_t names) const {
    if (index < names) return wide_ ? 16 : 4;
    return wide_ ? 16 : 10;
  }
  std::string Field(const std::string& text, std::size_t index, std::size_t names) const {
    return Column(text, FieldStart(index, names), Width(index, names));
  }
  // The description closes a record and is 16 columns in both layouts.
  std::string Description(const std::string& text, std::size_t index, std::size_t names) const {
    return Column(text, FieldStart(index, names), 16);
  }

  void Header(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    wide_ = Column(text, 5, 5) != "SDR20";
    const std::string angle = Column(text, 41, 1), length = Column(text, 42, 1);
    const std::string order = Column(text, 45, 1);
    if (!UnitByCode<AngleUnit>(
            angle,
            {{"1", AngleUnit::DegreesMinutesSeconds}, {"2", AngleUnit::Gon}, {"4", AngleUnit::Mil}},
            &angle_))
      return sink.Take(Unreadable(line, SurveyText::UnknownUnit, angle));
    if (!UnitByCode<LengthUnit>(
            length, {{"1", LengthUnit::Metre}, {"2", LengthUnit::InternationalFoot}}, &length_))
      return sink.Take(Unreadable(line, SurveyText::UnknownUnit, length));
    eastFirst_ = order == "2";
  }

  double Metres(double value) const { return LengthToMetres(value, length_); }
  double Radians(double value) const { return AngleToRadians(value, angle_); }

  // Three coordinates in the file's order, as northing, easting, elevation.
  bool Position(const std::string& text, std::size_t first, std::size_t names,
                FieldNumbers& numbers, Coordinates* at) const {
    double a = 0, b = 0;
    numbers.Need(Field(text, first, names), &a);
    numbers.Need(Field(text, first + 1, names), &b);
    numbers.Need(Field(text, first + 2, names), &at->Z);
    at->N = Metres(eastFirst_ ? b : a);
    at->E = Metres(eastFirst_ ? a : b);
    at->Z = Metres(at->Z);
    return numbers.Good();
  }

  void Station(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    StationSetup setup;
    setup.Name = Field(text, 0, 1);
    Coordinates at;
    Position(text, 1, 1, numbers, &at);
    numbers.Need(Field(text, 4, 1), &setup.InstrumentHeight);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    setup.Position = at;
    setup.InstrumentHeight = Metres(setup.InstrumentHeight);
    setup.Code = Description(text, 5, 1);
    sink.Take({line, std::move(setup)});
  }

  void TargetHeight(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    double height = 0;
    const std::string field = Column(text, 5, wide_ ? 16 : 10);
    if (!ReadNumber(field, &height))
      return sink.Take(Unreadable(line, SurveyText::NotANumber, field));
    targetHeight_ = Metres(height);
  }

  void Backsight(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    std::optional<double> azimuth, circle;
    numbers.May(Field(text, 2, 2), &azimuth);
    numbers.May(Field(text, 3, 2), &circle);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    BacksightObservation backsight;
    backsight.Shot.Name = Field(text, 1, 2);
    if (azimuth) backsight.Azimuth = Radians(*azimuth);
    // Without a circle reading the circle was set to the azimuth.
    backsight.Shot.HorizontalAngle = circle ? Radians(*circle) : backsight.Azimuth.value_or(0.0);
    backsight.Shot.TargetHeight = targetHeight_;
    sink.Take({line, std::move(backsight)});
  }

  void Point(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    Coordinates at;
    if (!Position(text, 1, 1, numbers, &at)) return sink.Take({line, numbers.Problem()});
    sink.Take({line, StatedPoint{Field(text, 0, 1), Description(text, 4, 1), at,
                                 CoordinateSource::Given}});
  }

  void Observation(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    std::optional<double> slope, vertical;
    double horizontal = 0;
    numbers.May(Field(text, 2, 2), &slope);
    numbers.May(Field(text, 3, 2), &vertical);
    numbers.Need(Field(text, 4, 2), &horizontal);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    Sideshot shot;
    shot.Shot.Name = Field(text, 1, 2);
    shot.Shot.Code = Description(text, 5, 2);
    shot.Shot.HorizontalAngle = Radians(horizontal);
    if (vertical) {
      const double v = Radians(*vertical);
      shot.Shot.Zenith = horizonZero_ ? kPi / 2 - v : v;
    }
    if (slope) shot.Shot.SlopeDistance = Metres(*slope);
    shot.Shot.TargetHeight = targetHeight_;
    sink.Take({line, std::move(shot)});
  }

  bool wide_ = true;
  bool eastFirst_ = false;
  bool horizonZero_ = false;
  AngleUnit angle_ = AngleUnit::DegreesMinutesSeconds;
  LengthUnit length_ = LengthUnit::Metre;
  double targetHeight_ = 0;
};

}  // namespace

std::unique_ptr<ObservationReader> MakeSdr33Reader(const EditionProfile&) {
  return std::make_unique<Sdr33Reader>();
}

bool Sdr33Opens(const std::string& line) { return line.compare(0, 4, "00NM") == 0; }

bool Sdr33Belongs(const std::string& line) {
  return TrimBytes(line).empty() || IsRecordStart(line);
}
