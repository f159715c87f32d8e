// Nikon RAW v2.00 files, read by the record descriptions in the maker's instrument manuals.
//
// Each line is a record of comma-separated fields, its type first:
//   CO comment; the header's comments name the units: "Dist Units: Metres|Feet|US Feet",
//      "Angle Units: Degrees|Gons|Mils" (degrees written ddd.mmss), "Zero VA: Zenith|Horizon",
//      "Coord Order: NEZ|ENZ"
//   UP, MP uploaded and keyed-in points; CC, RE points the instrument calculated (COGO,
//      resection): pt, (pt id), northing, easting, elevation, code
//   ST station: stnpt, (stn id), bspt, (bs id), hi, bsazim, bsha
//   F1, F2 backsight shots on face 1 and 2: pt, ht, sd, ha, va, time
//   SS sideshot: pt, ht, sd, ha, va, time, code; CP control point and SO stakeout shots carry
//      one more field after pt
// A station's coordinates come from an earlier point record of its name.
#include "survey/readers.h"
#include "survey/survey_units.h"
#include "text/bytes.h"

namespace {

bool IsRecordType(const std::string& text) {
  return text.size() >= 3 && text[0] >= 'A' && text[0] <= 'Z' &&
         ((text[1] >= 'A' && text[1] <= 'Z') || (text[1] >= '0' && text[1] <= '9')) &&
         text[2] == ',';
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

class NikonRawReader : public ObservationReader {
 public:
  void ReadLine(std::size_t line, const std::string& text, SurveyRecordSink& sink) override {
    const std::string trimmed = TrimBytes(text);
    if (trimmed.empty()) return;
    if (!IsRecordType(trimmed)) return sink.Take(Unreadable(line, SurveyText::NotARecord));
    std::vector<std::string> f = SplitFields(trimmed, ',');
    const std::string type = f[0];
    f.resize(std::max<std::size_t>(f.size(), 9));  // fields a record leaves off are empty
    if (type == "CO") return Comment(line, trimmed.substr(3), sink);
    if (type == "UP" || type == "MP" || type == "CC" || type == "RE")
      return Point(line, f, type == "CC" || type == "RE", sink);
    if (type == "ST") return Station(line, f, sink);
    if (type == "F1" || type == "F2")
      return Shot(line, f[1], f[2], f[3], f[4], f[5], "", true, sink);
    if (type == "SS") return Shot(line, f[1], f[2], f[3], f[4], f[5], f[7], false, sink);
    if (type == "CP") return Shot(line, f[1], f[3], f[4], f[5], f[6], f[8], false, sink);
    if (type == "SO") return Shot(line, f[1], f[3], f[4], f[5], f[6], "", false, sink);
  }

 private:
  double Metres(double value) const { return LengthToMetres(value, length_); }
  double Radians(double value) const { return AngleToRadians(value, angle_); }

  void Comment(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    const std::string key = TrimBytes(text.substr(0, colon));
    const std::string value = TrimBytes(text.substr(colon + 1));
    if (key == "Dist Units") {
      if (Contains(value, "US"))
        length_ = LengthUnit::UsSurveyFoot;
      else if (Contains(value, "Feet") || Contains(value, "Ft"))
        length_ = LengthUnit::InternationalFoot;
      else if (Contains(value, "Met"))
        length_ = LengthUnit::Metre;
      else
        sink.Take(Unreadable(line, SurveyText::UnknownUnit, value));
    } else if (key == "Angle Units") {
      if (Contains(value, "Deg"))
        angle_ = AngleUnit::DegreesMinutesSeconds;
      else if (Contains(value, "Gon") || Contains(value, "Grad"))
        angle_ = AngleUnit::Gon;
      else if (Contains(value, "Mil"))
        angle_ = AngleUnit::Mil;
      else
        sink.Take(Unreadable(line, SurveyText::UnknownUnit, value));
    } else if (key == "Zero VA") {
      horizonZero_ = Contains(value, "Horizon");
    } else if (key == "Coord Order") {
      eastFirst_ = value.compare(0, 1, "E") == 0 || value.compare(0, 2, "YX") == 0;
    }
  }

  void Point(std::size_t line, const std::vector<std::string>& f, bool byInstrument,
             SurveyRecordSink& sink) {
    FieldNumbers numbers;
    double a = 0, b = 0, z = 0;
    numbers.Need(f[3], &a);
    numbers.Need(f[4], &b);
    numbers.Need(f[5], &z);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    const Coordinates at{Metres(eastFirst_ ? b : a), Metres(eastFirst_ ? a : b), Metres(z)};
    sink.Take(
        {line, StatedPoint{f[1], f[6], at,
                           byInstrument ? CoordinateSource::Instrument : CoordinateSource::Given}});
  }

  void Station(std::size_t line, const std::vector<std::string>& f, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    std::optional<double> height, azimuth, circle;
    numbers.May(f[5], &height);
    numbers.May(f[6], &azimuth);
    numbers.May(f[7], &circle);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    StationSetup setup;
    setup.Name = f[1];
    setup.BacksightName = f[3];
    setup.InstrumentHeight = Metres(height.value_or(0.0));
    if (azimuth) setup.BacksightAzimuth = Radians(*azimuth);
    if (circle) setup.BacksightCircle = Radians(*circle);
    sink.Take({line, std::move(setup)});
  }

  void Shot(std::size_t line, const std::string& name, const std::string& height,
            const std::string& slope, const std::string& horizontal, const std::string& vertical,
            const std::string& code, bool backsight, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    std::optional<double> target, distance, zenith;
    double circle = 0;
    numbers.May(height, &target);
    numbers.May(slope, &distance);
    numbers.Need(horizontal, &circle);
    numbers.May(vertical, &zenith);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    Pointing aim;
    aim.Name = name;
    aim.Code = code;
    aim.TargetHeight = Metres(target.value_or(0.0));
    aim.HorizontalAngle = Radians(circle);
    if (distance) aim.SlopeDistance = Metres(*distance);
    if (zenith) aim.Zenith = horizonZero_ ? kPi / 2 - Radians(*zenith) : Radians(*zenith);
    if (backsight) return sink.Take({line, BacksightObservation{std::move(aim), std::nullopt}});
    sink.Take({line, Sideshot{std::move(aim)}});
  }

  LengthUnit length_ = LengthUnit::Metre;
  AngleUnit angle_ = AngleUnit::DegreesMinutesSeconds;
  bool horizonZero_ = false;
  bool eastFirst_ = false;
};

}  // namespace

std::unique_ptr<ObservationReader> MakeNikonRawReader(const EditionProfile&) {
  return std::make_unique<NikonRawReader>();
}

bool NikonRawOpens(const std::string& line) {
  const std::string t = TrimBytes(line);
  for (const char* type : {"CO,", "UP,", "MP,", "CC,", "RE,", "ST,", "SS,", "F1,", "F2,", "CP,"})
    if (t.compare(0, 3, type) == 0) return !Rw5Belongs(t) || t.compare(0, 3, "CO,") == 0;
  return false;
}

bool NikonRawBelongs(const std::string& line) {
  const std::string t = TrimBytes(line);
  return t.empty() || IsRecordType(t);
}
