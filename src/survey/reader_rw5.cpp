// Carlson RW5 raw data files, read by the record descriptions the maker publishes (the records
// of the Tripod Data Systems raw data format).
//
// Each line is a record: a two-letter type, then comma-separated fields, each a two-letter header
// and its value ("N " and "E " carry a blank in the header); "--" starts the note, which runs to
// the end of the line and serves as the point's code. Records read here:
//   MO mode: UN distance unit (0 feet, 1 metre, 2 US survey feet), AU angle unit (0 degrees,
//      written ddd.mmss; 1 gon), AD azimuths from north (0) or south (1)
//   OC occupy: OP station point, N/E/EL its coordinates where given
//   BK backsight: OP, BP backsight point, BS backsight azimuth, BC circle reading on it
//   LS line of sight: HI instrument height, HR rod (target) height
//   SS, TR, FD, FR sideshot, traverse and foresight shots; BD, BR backsight shots:
//      OP, FP point, AR horizontal angle (angle right), ZE zenith angle, SD slope distance
//   SP store point: PN point, N/E/EL
// A station is handed on when its first shot comes (or the next station, or the file ends), so
// that the BK and LS records after OC belong to its set-up.
#include <optional>

#include "survey/readers.h"
#include "survey/survey_units.h"
#include "text/bytes.h"

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The fields of a record by their headers, and the note.
struct Rw5Fields {
  std::string Type;
  std::vector<std::pair<std::string, std::string>> Values;
  std::string Note;

  const std::string* Find(const char* header) const {
    for (const auto& [h, v] : Values)
      if (h == header) return &v;
    return nullptr;
  }
};

Rw5Fields Split(const std::string& text) {
  Rw5Fields fields;
  std::string body = text;
  if (const std::size_t note = body.find(",--"); note != std::string::npos) {
    fields.Note = TrimBytes(body.substr(note + 3));
    body.erase(note);
  }
  std::vector<std::string> parts = SplitFields(body, ',');
  fields.Type = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (parts[i].size() >= 2) fields.Values.emplace_back(parts[i].substr(0, 2), parts[i].substr(2));
  return fields;
}

class Rw5Reader : public ObservationReader {
 public:
  void ReadLine(std::size_t line, const std::string& text, SurveyRecordSink& sink) override {
    const std::string trimmed = TrimBytes(text);
    if (trimmed.empty() || trimmed.compare(0, 2, "--") == 0) return;
    if (trimmed.size() < 3 || !IsUpper(trimmed[0]) || !IsUpper(trimmed[1]) || trimmed[2] != ',')
      return sink.Take(Unreadable(line, SurveyText::NotARecord));
    const Rw5Fields f = Split(trimmed);
    FieldNumbers numbers;
    if (f.Type == "MO") return Mode(line, f, sink);
    if (f.Type == "OC") return Occupy(line, f, numbers, sink);
    if (f.Type == "BK") return Backsight(line, f, numbers, sink);
    if (f.Type == "LS") return LineOfSight(line, f, numbers, sink);
    if (f.Type == "SP") return StorePoint(line, f, numbers, sink);
    if (f.Type == "SS" || f.Type == "TR" || f.Type == "FD" || f.Type == "FR" || f.Type == "BD" ||
        f.Type == "BR")
      return Shot(line, f, numbers, sink);
  }

  void Finish(SurveyRecordSink& sink) override { HandOnStation(sink); }

 private:
  double Metres(double value) const { return LengthToMetres(value, length_); }
  double Radians(double value) const { return AngleToRadians(value, angle_); }
  std::string Value(const Rw5Fields& f, const char* header) const {
    const std::string* v = f.Find(header);
    return v ? TrimBytes(*v) : std::string();
  }

  void Mode(std::size_t line, const Rw5Fields& f, SurveyRecordSink& sink) {
    const std::string unit = Value(f, "UN"), angle = Value(f, "AU"), direction = Value(f, "AD");
    if (!unit.empty() && !UnitByCode<LengthUnit>(unit,
                                                 {{"0", LengthUnit::InternationalFoot},
                                                  {"1", LengthUnit::Metre},
                                                  {"2", LengthUnit::UsSurveyFoot}},
                                                 &length_))
      sink.Take(Unreadable(line, SurveyText::UnknownUnit, "UN" + unit));
    if (!angle.empty() &&
        !UnitByCode<AngleUnit>(
            angle, {{"0", AngleUnit::DegreesMinutesSeconds}, {"1", AngleUnit::Gon}}, &angle_))
      sink.Take(Unreadable(line, SurveyText::UnknownUnit, "AU" + angle));
    fromSouth_ = direction == "1";
  }

  // Northing, easting and elevation where the record has them; false when a value is no number.
  bool Position(const Rw5Fields& f, FieldNumbers& numbers, std::optional<Coordinates>* at) const {
    std::optional<double> n, e, z;
    numbers.May(Value(f, "N "), &n);
    numbers.May(Value(f, "E "), &e);
    numbers.May(Value(f, "EL"), &z);
    if (!numbers.Good()) return false;
    if (n && e) *at = Coordinates{Metres(*n), Metres(*e), Metres(z.value_or(0.0))};
    return true;
  }

  void Occupy(std::size_t line, const Rw5Fields& f, FieldNumbers& numbers, SurveyRecordSink& sink) {
    HandOnStation(sink);
    std::optional<Coordinates> at;
    if (!Position(f, numbers, &at)) return sink.Take({line, numbers.Problem()});
    StationSetup setup;
    setup.Name = Value(f, "OP");
    setup.Code = f.Note;
    setup.Position = at;
    setup.InstrumentHeight = instrumentHeight_;
    station_ = std::move(setup);
    stationLine_ = line;
    handedOn_ = false;
  }

  void Backsight(std::size_t line, const Rw5Fields& f, FieldNumbers& numbers,
                 SurveyRecordSink& sink) {
    std::optional<double> azimuth, circle;
    numbers.May(Value(f, "BS"), &azimuth);
    numbers.May(Value(f, "BC"), &circle);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    if (azimuth) *azimuth = NormalizeRadians(Radians(*azimuth) + (fromSouth_ ? kPi : 0.0));
    if (circle) *circle = Radians(*circle);
    if (!station_ || handedOn_) {
      BacksightObservation backsight;
      backsight.Shot.Name = Value(f, "BP");
      backsight.Shot.HorizontalAngle = circle.value_or(azimuth.value_or(0.0));
      backsight.Azimuth = azimuth;
      return sink.Take({line, std::move(backsight)});
    }
    station_->BacksightName = Value(f, "BP");
    station_->BacksightAzimuth = azimuth;
    station_->BacksightCircle = circle;
  }

  void LineOfSight(std::size_t line, const Rw5Fields& f, FieldNumbers& numbers,
                   SurveyRecordSink& sink) {
    std::optional<double> instrument, rod;
    numbers.May(Value(f, "HI"), &instrument);
    numbers.May(Value(f, "HR"), &rod);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    if (rod) rodHeight_ = Metres(*rod);
    if (!instrument) return;
    instrumentHeight_ = Metres(*instrument);
    if (!station_) return;
    station_->InstrumentHeight = instrumentHeight_;
    // A new instrument height after the shots began is a new set-up over the same point.
    if (handedOn_) {
      handedOn_ = false;
      stationLine_ = line;
    }
  }

  void StorePoint(std::size_t line, const Rw5Fields& f, FieldNumbers& numbers,
                  SurveyRecordSink& sink) {
    std::optional<Coordinates> at;
    if (!Position(f, numbers, &at)) return sink.Take({line, numbers.Problem()});
    if (!at) return sink.Take(Unreadable(line, SurveyText::FieldMissing, "N/E"));
    sink.Take({line, StatedPoint{Value(f, "PN"), f.Note, *at, CoordinateSource::Given}});
  }

  void Shot(std::size_t line, const Rw5Fields& f, FieldNumbers& numbers, SurveyRecordSink& sink) {
    HandOnStation(sink);
    const std::string angle = Value(f, "AR");
    if (angle.empty()) return sink.Take(Unreadable(line, SurveyText::FieldMissing, "AR"));
    double horizontal = 0;
    std::optional<double> zenith, slope, rod;
    numbers.Need(angle, &horizontal);
    numbers.May(Value(f, "ZE"), &zenith);
    numbers.May(Value(f, "SD"), &slope);
    numbers.May(Value(f, "HR"), &rod);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    Pointing aim;
    aim.Name = Value(f, "FP");
    aim.Code = f.Note;
    aim.HorizontalAngle = Radians(horizontal);
    if (zenith) aim.Zenith = Radians(*zenith);
    if (slope) aim.SlopeDistance = Metres(*slope);
    aim.TargetHeight = rod ? Metres(*rod) : rodHeight_;
    if (f.Type == "BD" || f.Type == "BR") {
      BacksightObservation backsight;
      backsight.Shot = std::move(aim);
      return sink.Take({line, std::move(backsight)});
    }
    sink.Take({line, Sideshot{std::move(aim)}});
  }

  void HandOnStation(SurveyRecordSink& sink) {
    if (!station_ || handedOn_) return;
    sink.Take({stationLine_, *station_});
    handedOn_ = true;
  }

  LengthUnit length_ = LengthUnit::InternationalFoot;
  AngleUnit angle_ = AngleUnit::DegreesMinutesSeconds;
  bool fromSouth_ = false;
  double instrumentHeight_ = 0;
  double rodHeight_ = 0;
  std::optional<StationSetup> station_;
  std::size_t stationLine_ = 0;
  bool handedOn_ = false;
};

bool StartsWithAny(const std::string& text, std::initializer_list<const char*> prefixes) {
  for (const char* prefix : prefixes)
    if (text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) return true;
  return false;
}

}  // namespace

std::unique_ptr<ObservationReader> MakeRw5Reader(const EditionProfile&) {
  return std::make_unique<Rw5Reader>();
}

bool Rw5Opens(const std::string& line) {
  return StartsWithAny(TrimBytes(line), {"JB,NM", "MO,AD", "MO,UN", "SP,PN", "OC,OP", "BK,OP",
                                         "LS,HI", "LS,HR", "SS,OP"});
}

bool Rw5Belongs(const std::string& line) {
  const std::string t = TrimBytes(line);
  if (t.empty() || t.compare(0, 2, "--") == 0) return true;
  return t.size() >= 5 && IsUpper(t[0]) && IsUpper(t[1]) && t[2] == ',' &&
         ((IsUpper(t[3]) && (IsUpper(t[4]) || t[4] == ' ')) || t.compare(3, 2, "--") == 0);
}
