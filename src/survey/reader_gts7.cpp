// Topcon GTS-7 raw files (the GTS-700 series' text output), read by the maker's record list.
//
// Each line is a keyword, blanks, then comma-separated values:
//   UNITS  distance unit (M metres, F feet), angle unit (D degrees written ddd.mmss, G gon, M mil)
//   STN    station point, instrument height, code
//   XYZ    northing, easting, elevation (the instrument's X is the northing) of the point named
//          just before: the station, the backsight, or a point just observed
//   BKB    backsight point, backsight azimuth, circle reading on it
//   BS     backsight point, target height: its observation follows
//   SS, FS sideshot and foresight point, target height, code: the observation follows
//   SD     horizontal angle, zenith angle, slope distance;  HV horizontal and zenith angle
// JOB, INST, SCALE and the like hold nothing a reduction needs. A station is handed on when the
// next record after it and its XYZ comes.
#include <optional>

#include "survey/readers.h"
#include "survey/survey_units.h"
#include "text/bytes.h"

namespace {

constexpr const char* kKeywords[] = {"GTS", "JOB", "INST", "UNITS", "SCALE", "ATMOS",
                                     "STN", "XYZ", "BKB",  "BS",    "SS",    "FS",
                                     "SD",  "HV",  "HD",   "CTL",   "PNT",   "NEZ"};

// The keyword and the rest of the line.
bool Keyword(const std::string& text, std::string* keyword, std::string* rest) {
  const std::string t = TrimBytes(text);
  std::size_t end = 0;
  while (end < t.size() &&
         ((t[end] >= 'A' && t[end] <= 'Z') || (t[end] >= '0' && t[end] <= '9') || t[end] == '-'))
    ++end;
  if (end == 0 || (end < t.size() && t[end] != ' ' && t[end] != '\t' && t[end] != ','))
    return false;
  *keyword = t.substr(0, end);
  *rest = end < t.size() ? TrimBytes(t.substr(end + 1)) : std::string();
  return true;
}

bool Known(const std::string& keyword) {
  for (const char* k : kKeywords)
    if (keyword == k) return true;
  return keyword.compare(0, 3, "GTS") == 0;
}

class Gts7Reader : public ObservationReader {
 public:
  void ReadLine(std::size_t line, const std::string& text, SurveyRecordSink& sink) override {
    std::string keyword, rest;
    if (TrimBytes(text).empty()) return;
    if (!Keyword(text, &keyword, &rest) || !Known(keyword))
      return sink.Take(Unreadable(line, SurveyText::NotARecord));
    std::vector<std::string> f = SplitFields(rest, ',');
    f.resize(std::max<std::size_t>(f.size(), 3));
    if (keyword == "XYZ") return Xyz(line, f, sink);
    if (keyword == "SD" || keyword == "HV") return Observation(line, keyword == "SD", f, sink);
    // Any other record ends what waited for an XYZ or an observation.
    HandOnStation(sink);
    EndTarget(sink);
    last_ = Last::None;
    if (keyword == "UNITS") return Units(line, f, sink);
    if (keyword == "STN") return Station(line, f, sink);
    if (keyword == "BKB") return Bearing(line, f, sink);
    if (keyword == "BS" || keyword == "SS" || keyword == "FS")
      return Target(line, keyword, f, sink);
    if (keyword == "HD") return sink.Take(Unreadable(line, SurveyText::NotARecord));
  }

  void Finish(SurveyRecordSink& sink) override {
    HandOnStation(sink);
    EndTarget(sink);
  }

 private:
  enum class Last { None, Station, Backsight, Observed };

  double Metres(double value) const { return LengthToMetres(value, length_); }
  double Radians(double value) const { return AngleToRadians(value, angle_); }

  void Units(std::size_t line, const std::vector<std::string>& f, SurveyRecordSink& sink) {
    if (!UnitByCode<LengthUnit>(
            f[0], {{"M", LengthUnit::Metre}, {"F", LengthUnit::InternationalFoot}}, &length_))
      return sink.Take(Unreadable(line, SurveyText::UnknownUnit, f[0]));
    if (!UnitByCode<AngleUnit>(f[1],
                               {{"D", AngleUnit::DegreesMinutesSeconds},
                                {"", AngleUnit::DegreesMinutesSeconds},
                                {"G", AngleUnit::Gon},
                                {"M", AngleUnit::Mil}},
                               &angle_))
      sink.Take(Unreadable(line, SurveyText::UnknownUnit, f[1]));
  }

  void Station(std::size_t line, const std::vector<std::string>& f, SurveyRecordSink& sink) {
    std::optional<double> height;
    FieldNumbers numbers;
    numbers.May(f[1], &height);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    station_.emplace();
    station_->Name = f[0];
    station_->Code = f[2];
    station_->InstrumentHeight = Metres(height.value_or(0.0));
    stationLine_ = line;
    last_ = Last::Station;
    lastName_ = f[0];
  }

  void Bearing(std::size_t line, const std::vector<std::string>& f, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    std::optional<double> azimuth, circle;
    numbers.May(f[1], &azimuth);
    numbers.May(f[2], &circle);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    BacksightObservation backsight;
    backsight.Shot.Name = f[0];
    if (azimuth) backsight.Azimuth = Radians(*azimuth);
    backsight.Shot.HorizontalAngle = circle ? Radians(*circle) : backsight.Azimuth.value_or(0.0);
    sink.Take({line, std::move(backsight)});
    last_ = Last::Backsight;
    lastName_ = f[0];
  }

  void Target(std::size_t line, const std::string& keyword, const std::vector<std::string>& f,
              SurveyRecordSink& sink) {
    std::optional<double> height;
    FieldNumbers numbers;
    numbers.May(f[1], &height);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    target_ = Waiting{line, keyword == "BS", f[0], f[2], Metres(height.value_or(0.0))};
    if (keyword == "BS") {
      last_ = Last::Backsight;
      lastName_ = f[0];
    }
  }

  void Observation(std::size_t line, bool distance, const std::vector<std::string>& f,
                   SurveyRecordSink& sink) {
    HandOnStation(sink);
    if (!target_) return sink.Take(Unreadable(line, SurveyText::ObservationWithoutTarget));
    const Waiting target = std::move(*target_);
    target_.reset();
    FieldNumbers numbers;
    double horizontal = 0, zenith = 0, slope = 0;
    numbers.Need(f[0], &horizontal);
    numbers.Need(f[1], &zenith);
    if (distance) numbers.Need(f[2], &slope);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    Pointing aim{target.Name,     target.Code,  Radians(horizontal),
                 Radians(zenith), std::nullopt, target.Height};
    if (distance) aim.SlopeDistance = Metres(slope);
    // The record counts from its target line, where the point is named.
    if (target.Backsight)
      sink.Take({target.Line, BacksightObservation{std::move(aim), std::nullopt}});
    else
      sink.Take({target.Line, Sideshot{std::move(aim)}});
    last_ = target.Backsight ? Last::Backsight : Last::Observed;
    lastName_ = target.Name;
  }

  void Xyz(std::size_t line, const std::vector<std::string>& f, SurveyRecordSink& sink) {
    FieldNumbers numbers;
    Coordinates at;
    numbers.Need(f[0], &at.N);
    numbers.Need(f[1], &at.E);
    numbers.Need(f[2], &at.Z);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    at = {Metres(at.N), Metres(at.E), Metres(at.Z)};
    if (last_ == Last::Station && station_) {
      station_->Position = at;
      return;
    }
    if (last_ == Last::None) return sink.Take(Unreadable(line, SurveyText::NoPointName));
    sink.Take({line, StatedPoint{lastName_,
                                 {},
                                 at,
                                 last_ == Last::Observed ? CoordinateSource::Instrument
                                                         : CoordinateSource::Given}});
  }

  void HandOnStation(SurveyRecordSink& sink) {
    if (!station_) return;
    sink.Take({stationLine_, std::move(*station_)});
    station_.reset();
  }

  void EndTarget(SurveyRecordSink& sink) {
    if (!target_) return;
    sink.Take(Unreadable(target_->Line, SurveyText::TargetWithoutObservation, target_->Name));
    target_.reset();
  }

  struct Waiting {
    std::size_t Line;
    bool Backsight;
    std::string Name;
    std::string Code;
    double Height;
  };

  LengthUnit length_ = LengthUnit::Metre;
  AngleUnit angle_ = AngleUnit::DegreesMinutesSeconds;
  std::optional<StationSetup> station_;
  std::size_t stationLine_ = 0;
  std::optional<Waiting> target_;
  Last last_ = Last::None;
  std::string lastName_;
};

}  // namespace

std::unique_ptr<ObservationReader> MakeGts7Reader(const EditionProfile&) {
  return std::make_unique<Gts7Reader>();
}

bool Gts7Opens(const std::string& line) {
  std::string keyword, rest;
  if (!Keyword(line, &keyword, &rest) || !Known(keyword)) return false;
  // A keyword stands before blanks: "SS," and "STN:" open other makers' files.
  const std::string t = TrimBytes(line);
  return t.size() == keyword.size() || t[keyword.size()] == ' ' || t[keyword.size()] == '\t';
}

bool Gts7Belongs(const std::string& line) { return TrimBytes(line).empty() || Gts7Opens(line); }
