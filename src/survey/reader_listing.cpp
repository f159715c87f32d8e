// The program's own observation listings read back: the blocks a download writes for binary and
// text observation records (in the labels of every edition), the raw record lines (STN, BKB,
// DIST, ANG, CRD, PT, UNIT) and coordinate job lines that a download mixes in.
//
// How the lines are laid out is fixed by link/observation_listing.cpp and
// rawconv/raw_records.cpp. What they mean for a reduction is read here:
// - a binary observation holds its own station (coordinates and instrument height, no name), so
//   each change of those values begins a station without a name;
// - angles of the blocks are the instrument's "ddd.mmss" (or the same with degree, minute and
//   second signs); a binary observation's vertical angle is the zenith angle;
// - a raw BKB line carries the backsight's name, target height, azimuth and circle reading: the
//   angle that DIST and ANG print as the zenith angle is the azimuth in a BKB record, and the
//   horizontal angle keeps its place;
// - raw lines are in the display units of the last UNIT line (metres and ddd.mmss until one
//   comes); mils are the edition's (6000 to the circle in the Chinese edition, 6400 otherwise).
#include <cmath>
#include <optional>

#include "job/job_line.h"
#include "survey/readers.h"
#include "survey/survey_units.h"
#include "text/bytes.h"

namespace {

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

// The labels as the document holds them, in GBK.
struct ListingLabels {
  std::string Separator = std::string(60, '-');
  // Binary observation blocks, Chinese and English.
  std::string ChineseName = Gbk("  点号名： ");
  std::string ChineseCode = Gbk("  标识符： ");
  std::string ChineseHorizontal = Gbk("  水平角： ");
  std::string ChineseVertical = Gbk(" 垂直角： ");
  std::string ChineseSlope = Gbk(" 斜距： ");
  std::string ChineseStation = Gbk("  测站坐标： N: ");
  std::string ChineseInstrument = Gbk("  仪器高： ");
  std::string ChinesePrism = Gbk("  棱镜高： ");
  std::string EnglishName = Gbk("  PT#：");
  std::string EnglishCode = Gbk("  ID：");
  std::string EnglishHorizontal = Gbk("  HA：");
  std::string EnglishVertical = Gbk("  VA： ");
  std::string EnglishSlope = Gbk("  SD： ");
  std::string EnglishStation = Gbk("  Stn：N: ");
  std::string EnglishInstrument = Gbk("  Ins Ht：");
  std::string EnglishPrism = Gbk("  R Ht：");
  std::string StationEast = Gbk("m   E：");
  std::string StationZ = Gbk("m   Z：");
  // Early English text observation blocks.
  std::string EarlyPoint = Gbk("  Pt.： ");
  std::string EarlyStation = Gbk("  *Pt.： ");
  std::string EarlyCode = Gbk("  Code： ");
  std::string EarlyN = Gbk("  N： ");
  std::string EarlyE = Gbk("m  E： ");
  std::string EarlyZ = Gbk("m  Z： ");
  std::string EarlyN0 = Gbk("  N0： ");
  std::string EarlyE0 = Gbk("m  E0： ");
  std::string EarlyZ0 = Gbk("m  Z0： ");
  std::string EarlySlope = Gbk("  Sdist： ");
  std::string EarlyZenithAfterSlope = Gbk("m  ZA： ");
  std::string EarlyZenith = Gbk("  ZA： ");
  std::string EarlyHorizontal = Gbk(" HAR： ");
  std::string EarlyTarget = Gbk("  Tgt.h： ");
  std::string EarlyInstrument = Gbk("  Instr.h： ");
  std::string Degree = Gbk("°");
  std::string Minute = Gbk("′");
  std::string Second = Gbk("″");
};

const ListingLabels& Labels() {
  static const ListingLabels labels;
  return labels;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The values of a line made of labels and values: the line starts with the first label, each
// value runs to the next label (searched in order), and the last value to the end of the line.
bool LabelledValues(const std::string& text, std::initializer_list<const std::string*> labels,
                    std::vector<std::string>* values) {
  values->clear();
  auto label = labels.begin();
  if (!StartsWith(text, **label)) return false;
  std::size_t at = (*label)->size();
  for (++label; label != labels.end(); ++label) {
    const std::size_t next = text.find(**label, at);
    if (next == std::string::npos) return false;
    values->push_back(TrimBytes(text.substr(at, next - at)));
    at = next + (*label)->size();
  }
  values->push_back(TrimBytes(text.substr(at)));
  return true;
}

// A length shown with its "m".
std::string WithoutMetreSign(const std::string& text) {
  return EndsWith(text, "m") ? TrimBytes(text.substr(0, text.size() - 1)) : text;
}

// Northing, easting and height as the listing shows them, each with or without its "m".
void NeedPosition(FieldNumbers& numbers, const std::string& n, const std::string& e,
                  const std::string& z, Coordinates* at) {
  numbers.Need(WithoutMetreSign(n), &at->N);
  numbers.Need(WithoutMetreSign(e), &at->E);
  numbers.Need(WithoutMetreSign(z), &at->Z);
}

// "ddd.mmss", or the same with the degree, minute and second signs of the early edition.
bool ReadBlockAngle(const std::string& text, double* radians) {
  const ListingLabels& l = Labels();
  std::string digits;
  if (const std::size_t degree = text.find(l.Degree); degree != std::string::npos) {
    // The signs stand where the point and nothing stood in "ddd.mmss".
    digits = text.substr(0, degree) + "." + text.substr(degree + l.Degree.size());
    for (const std::string* sign : {&l.Minute, &l.Second})
      if (const std::size_t at = digits.find(*sign); at != std::string::npos)
        digits = digits.substr(0, at) + digits.substr(at + sign->size());
  } else {
    digits = text;
  }
  double value = 0;
  if (!ReadNumber(digits, &value)) return false;
  *radians = AngleToRadians(value, AngleUnit::DegreesMinutesSeconds);
  return true;
}

// The job line's columns, where a download mixed coordinate records into a listing.
bool ReadJobLine(const std::string& text, StatedPoint* point) {
  if (text.size() < 43) return false;
  for (std::size_t column : {9u, 18u, 30u, 42u})
    if (text[column - 1] != ' ') return false;
  point->Name = JobLineName(text);
  point->Code = JobLineCode(text);
  return !point->Name.empty() && ReadNumber(JobLineN(text), &point->Position.N) &&
         ReadNumber(JobLineE(text), &point->Position.E) &&
         ReadNumber(JobLineZ(text), &point->Position.Z);
}

constexpr const char* kRawKeywords[] = {
    "CRD:", "DIST:", "ANG:", "STN:", "PT:", "BKB:", "UNIT:", "EDM:", "INST:", "JOB:"};

// The keyword of a raw record line, without its colon; empty when the line is none.
std::string RawKeyword(const std::string& text) {
  for (const char* keyword : kRawKeywords)
    if (StartsWith(text, keyword))
      return std::string(keyword, std::char_traits<char>::length(keyword) - 1);
  return std::string();
}

bool IsOneLineText(const std::string& text) { return StartsWith(text, "Pt.:"); }

bool OpensBinaryBlock(const std::string& text) {
  return StartsWith(text, Labels().ChineseName) || StartsWith(text, Labels().EnglishName);
}

bool OpensEarlyBlock(const std::string& text) {
  return StartsWith(text, Labels().EarlyPoint) || StartsWith(text, Labels().EarlyStation);
}

class ListingReader : public ObservationReader {
 public:
  explicit ListingReader(double milsPerCircle) : milsPerCircle_(milsPerCircle) {}

  void ReadLine(std::size_t line, const std::string& text, SurveyRecordSink& sink) override {
    if (block_ != Block::None) {
      if (text != Labels().Separator && !OpensBinaryBlock(text) && !OpensEarlyBlock(text) &&
          !IsOneLineText(text) && RawKeyword(text).empty()) {
        blockLines_.push_back(text);
        if (blockLines_.size() == (block_ == Block::Binary ? 6u : 4u)) EndBlock(sink);
        return;
      }
      CutShort(sink);
    }
    if (TrimBytes(text).empty() || text == Labels().Separator) return;
    if (OpensBinaryBlock(text) || OpensEarlyBlock(text)) {
      block_ = OpensBinaryBlock(text) ? Block::Binary : Block::Early;
      blockLine_ = line;
      blockLines_.assign(1, text);
      return;
    }
    if (IsOneLineText(text)) return OneLineText(line, text, sink);
    if (const std::string keyword = RawKeyword(text); !keyword.empty())
      return RawLine(line, keyword, text.substr(keyword.size() + 1), sink);
    StatedPoint point;
    if (ReadJobLine(text, &point)) return sink.Take({line, std::move(point)});
    sink.Take(Unreadable(line, SurveyText::NotARecord));
  }

  void Finish(SurveyRecordSink& sink) override {
    if (block_ != Block::None) CutShort(sink);
  }

 private:
  enum class Block { None, Binary, Early };

  void CutShort(SurveyRecordSink& sink) {
    sink.Take(Unreadable(blockLine_, SurveyText::BlockCutShort));
    block_ = Block::None;
  }

  void EndBlock(SurveyRecordSink& sink) {
    const Block block = block_;
    block_ = Block::None;
    if (block == Block::Binary) return BinaryBlock(sink);
    EarlyBlock(sink);
  }

  // A new station where the binary observation's station differs from the one before.
  void BinaryStation(const Coordinates& at, double instrumentHeight, SurveyRecordSink& sink) {
    if (lastBinaryStation_ && lastBinaryStation_->N == at.N && lastBinaryStation_->E == at.E &&
        lastBinaryStation_->Z == at.Z && lastInstrumentHeight_ == instrumentHeight)
      return;
    StationSetup setup;
    setup.Position = at;
    setup.InstrumentHeight = instrumentHeight;
    sink.Take({blockLine_, std::move(setup)});
    lastBinaryStation_ = at;
    lastInstrumentHeight_ = instrumentHeight;
  }

  void BinaryBlock(SurveyRecordSink& sink) {
    const ListingLabels& l = Labels();
    const bool chinese = StartsWith(blockLines_[0], l.ChineseName);
    const std::string& nameLabel = chinese ? l.ChineseName : l.EnglishName;
    const std::string& codeLabel = chinese ? l.ChineseCode : l.EnglishCode;
    std::vector<std::string> name, code, angles, station, instrument, prism;
    const bool laidOut =
        LabelledValues(blockLines_[0], {&nameLabel}, &name) &&
        LabelledValues(blockLines_[1], {&codeLabel}, &code) &&
        LabelledValues(
            blockLines_[2],
            chinese
                ? std::initializer_list<const std::string*>{&l.ChineseHorizontal,
                                                            &l.ChineseVertical, &l.ChineseSlope}
                : std::initializer_list<const std::string*>{&l.EnglishHorizontal,
                                                            &l.EnglishVertical, &l.EnglishSlope},
            &angles) &&
        LabelledValues(
            blockLines_[3],
            {chinese ? &l.ChineseStation : &l.EnglishStation, &l.StationEast, &l.StationZ},
            &station) &&
        LabelledValues(blockLines_[4], {chinese ? &l.ChineseInstrument : &l.EnglishInstrument},
                       &instrument) &&
        LabelledValues(blockLines_[5], {chinese ? &l.ChinesePrism : &l.EnglishPrism}, &prism);
    if (!laidOut) return sink.Take(Unreadable(blockLine_, SurveyText::BlockCutShort));
    Coordinates at;
    double instrumentHeight = 0, slope = 0;
    Sideshot shot;
    shot.Shot.Name = name[0];
    shot.Shot.Code = code[0];
    FieldNumbers numbers;
    double zenith = 0;
    if (!ReadBlockAngle(angles[0], &shot.Shot.HorizontalAngle))
      return sink.Take(Unreadable(blockLine_, SurveyText::NotANumber, angles[0]));
    if (!ReadBlockAngle(angles[1], &zenith))
      return sink.Take(Unreadable(blockLine_, SurveyText::NotANumber, angles[1]));
    numbers.Need(WithoutMetreSign(angles[2]), &slope);
    NeedPosition(numbers, station[0], station[1], station[2], &at);
    numbers.Need(WithoutMetreSign(instrument[0]), &instrumentHeight);
    numbers.Need(WithoutMetreSign(prism[0]), &shot.Shot.TargetHeight);
    if (!numbers.Good()) return sink.Take({blockLine_, numbers.Problem()});
    shot.Shot.Zenith = zenith;
    shot.Shot.SlopeDistance = slope;
    BinaryStation(at, instrumentHeight, sink);
    sink.Take({blockLine_, std::move(shot)});
  }

  void EarlyBlock(SurveyRecordSink& sink) {
    const ListingLabels& l = Labels();
    const std::string& first = blockLines_[0];
    const bool station = StartsWith(first, l.EarlyStation);
    std::vector<std::string> head, code, values, height;
    LabelledValues(first, {station ? &l.EarlyStation : &l.EarlyPoint}, &head);
    const std::size_t kind = head[0].rfind("  (");
    if (kind == std::string::npos || !LabelledValues(blockLines_[1], {&l.EarlyCode}, &code) ||
        !LabelledValues(blockLines_[3], {station ? &l.EarlyInstrument : &l.EarlyTarget}, &height))
      return sink.Take(Unreadable(blockLine_, SurveyText::BlockCutShort));
    const std::string name = TrimBytes(head[0].substr(0, kind));
    const std::string data = head[0].substr(kind + 2);
    FieldNumbers numbers;
    double heightValue = 0;
    numbers.Need(WithoutMetreSign(height[0]), &heightValue);
    const std::string& third = blockLines_[2];
    if (station || data == "(Coord. data)") {
      Coordinates at;
      const bool laidOut =
          station ? LabelledValues(third, {&l.EarlyN0, &l.EarlyE0, &l.EarlyZ0}, &values)
                  : LabelledValues(third, {&l.EarlyN, &l.EarlyE, &l.EarlyZ}, &values);
      if (!laidOut) return sink.Take(Unreadable(blockLine_, SurveyText::BlockCutShort));
      NeedPosition(numbers, values[0], values[1], values[2], &at);
      if (!numbers.Good()) return sink.Take({blockLine_, numbers.Problem()});
      if (station) return TakeStation(blockLine_, name, code[0], at, heightValue, sink);
      return sink.Take({blockLine_, StatedPoint{name, code[0], at, CoordinateSource::Instrument}});
    }
    Sideshot shot;
    shot.Shot.Name = name;
    shot.Shot.Code = code[0];
    shot.Shot.TargetHeight = heightValue;
    std::string zenith, horizontal;
    if (data == "(Dist. data)") {
      if (!LabelledValues(third, {&l.EarlySlope, &l.EarlyZenithAfterSlope, &l.EarlyHorizontal},
                          &values))
        return sink.Take(Unreadable(blockLine_, SurveyText::BlockCutShort));
      double slope = 0;
      numbers.Need(values[0], &slope);
      shot.Shot.SlopeDistance = slope;
      zenith = values[1];
      horizontal = values[2];
    } else if (data == "(Ang. data)") {
      if (!LabelledValues(third, {&l.EarlyZenith, &l.EarlyHorizontal}, &values))
        return sink.Take(Unreadable(blockLine_, SurveyText::BlockCutShort));
      zenith = values[0];
      horizontal = values[1];
    } else {
      return sink.Take(Unreadable(blockLine_, SurveyText::NotARecord));
    }
    if (!numbers.Good()) return sink.Take({blockLine_, numbers.Problem()});
    Angles(blockLine_, zenith, horizontal, std::move(shot), AngleUnit::DegreesMinutesSeconds, sink);
  }

  void TakeStation(std::size_t line, const std::string& name, const std::string& code,
                   const Coordinates& at, double instrumentHeight, SurveyRecordSink& sink) {
    StationSetup setup;
    setup.Name = name;
    setup.Code = code;
    setup.Position = at;
    setup.InstrumentHeight = instrumentHeight;
    lastBinaryStation_.reset();
    sink.Take({line, std::move(setup)});
  }

  // Zenith and horizontal angle of a pointing in the given unit; a DMS text may carry signs.
  void Angles(std::size_t line, const std::string& zenith, const std::string& horizontal,
              Sideshot shot, AngleUnit unit, SurveyRecordSink& sink) {
    double z = 0;
    if (!ReadAngle(zenith, unit, &z))
      return sink.Take(Unreadable(line, SurveyText::NotANumber, zenith));
    if (!ReadAngle(horizontal, unit, &shot.Shot.HorizontalAngle))
      return sink.Take(Unreadable(line, SurveyText::NotANumber, horizontal));
    shot.Shot.Zenith = z;
    sink.Take({line, std::move(shot)});
  }

  bool ReadAngle(const std::string& text, AngleUnit unit, double* radians) const {
    if (unit == AngleUnit::DegreesMinutesSeconds) return ReadBlockAngle(text, radians);
    double value = 0;
    if (!ReadNumber(text, &value)) return false;
    *radians = AngleToRadians(value, unit, milsPerCircle_);
    return true;
  }

  void OneLineText(std::size_t line, const std::string& text, SurveyRecordSink& sink) {
    static const std::string pt = "Pt.:", tgt = " Tgt.h:", ins = " Ins.h:", n = "m N:", e = "m E:",
                             z = "m Z:", n0 = "m N0:", e0 = "m E0:", z0 = "m Z0:", code = "m Code:",
                             har = "m HAR:", za = " ZA:", sdist = " Sdist:", angleCode = " Code:";
    std::vector<std::string> v;
    FieldNumbers numbers;
    const bool station = LabelledValues(text, {&pt, &ins, &n0, &e0, &z0, &code}, &v);
    if (station || LabelledValues(text, {&pt, &tgt, &n, &e, &z, &code}, &v)) {
      double height = 0;
      Coordinates at;
      numbers.Need(v[1], &height);
      NeedPosition(numbers, v[2], v[3], v[4], &at);
      if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
      if (station) return TakeStation(line, v[0], v[5], at, height, sink);
      return sink.Take({line, StatedPoint{v[0], v[5], at, CoordinateSource::Instrument}});
    }
    Sideshot shot;
    if (LabelledValues(text, {&pt, &tgt, &har, &za, &sdist, &code}, &v)) {
      double slope = 0;
      numbers.Need(v[4], &slope);
      shot.Shot.SlopeDistance = slope;
      shot.Shot.Code = v[5];
    } else if (LabelledValues(text, {&pt, &tgt, &har, &za, &angleCode}, &v)) {
      shot.Shot.Code = v[4];
    } else {
      return sink.Take(Unreadable(line, SurveyText::NotARecord));
    }
    shot.Shot.Name = v[0];
    numbers.Need(v[1], &shot.Shot.TargetHeight);
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    Angles(line, v[3], v[2], std::move(shot), AngleUnit::DegreesMinutesSeconds, sink);
  }

  double Length(double value) const { return LengthToMetres(value, length_); }

  void RawLine(std::size_t line, const std::string& keyword, const std::string& rest,
               SurveyRecordSink& sink) {
    if (keyword == "EDM" || keyword == "INST" || keyword == "JOB") return;
    std::vector<std::string> f = SplitFields(rest, ',');
    if (keyword == "UNIT") return Units(line, f, sink);
    // Fields past the numbers are the code, which may hold a comma of its own.
    auto codeFrom = [&f](std::size_t first) {
      std::string code;
      for (std::size_t i = first; i < f.size(); ++i) code += (i > first ? "," : "") + f[i];
      return code;
    };
    auto need = [&](std::size_t count) {
      if (f.size() >= count) return true;
      sink.Take(Unreadable(line, SurveyText::BlockCutShort));
      return false;
    };
    FieldNumbers numbers;
    if (keyword == "STN" || keyword == "CRD") {
      if (!need(5)) return;
      double height = 0;
      Coordinates at;
      numbers.Need(f[1], &height);
      NeedPosition(numbers, f[2], f[3], f[4], &at);
      if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
      at = {Length(at.N), Length(at.E), Length(at.Z)};
      if (keyword == "STN") return TakeStation(line, f[0], codeFrom(5), at, Length(height), sink);
      return sink.Take({line, StatedPoint{f[0], codeFrom(5), at, CoordinateSource::Instrument}});
    }
    if (keyword == "PT") {
      if (!need(4)) return;
      Coordinates at;
      NeedPosition(numbers, f[1], f[2], f[3], &at);
      if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
      return sink.Take(
          {line,
           StatedPoint{
               f[0], {}, {Length(at.N), Length(at.E), Length(at.Z)}, CoordinateSource::Given}});
    }
    if (keyword == "BKB") {
      if (!need(4)) return;
      BacksightObservation backsight;
      backsight.Shot.Name = f[0];
      backsight.Shot.Code = codeFrom(4);
      double azimuth = 0;
      numbers.Need(f[1], &backsight.Shot.TargetHeight);
      if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
      if (!ReadAngle(f[2], angle_, &azimuth))
        return sink.Take(Unreadable(line, SurveyText::NotANumber, f[2]));
      if (!ReadAngle(f[3], angle_, &backsight.Shot.HorizontalAngle))
        return sink.Take(Unreadable(line, SurveyText::NotANumber, f[3]));
      backsight.Shot.TargetHeight = Length(backsight.Shot.TargetHeight);
      backsight.Azimuth = azimuth;
      return sink.Take({line, std::move(backsight)});
    }
    // DIST and ANG: name, target height, horizontal angle, zenith angle[, slope distance].
    const bool distance = keyword == "DIST";
    if (!need(distance ? 5 : 4)) return;
    Sideshot shot;
    shot.Shot.Name = f[0];
    shot.Shot.Code = codeFrom(distance ? 5 : 4);
    numbers.Need(f[1], &shot.Shot.TargetHeight);
    if (distance) {
      double slope = 0;
      numbers.Need(f[4], &slope);
      shot.Shot.SlopeDistance = Length(slope);
    }
    if (!numbers.Good()) return sink.Take({line, numbers.Problem()});
    shot.Shot.TargetHeight = Length(shot.Shot.TargetHeight);
    Angles(line, f[3], f[2], std::move(shot), angle_, sink);
  }

  // UNIT: distance unit (0 metres, 1 feet), angle unit (0 ddd.mmss, 1 gon, 2 mil), then the
  // temperature and pressure units, which a reduction does not need.
  void Units(std::size_t line, const std::vector<std::string>& f, SurveyRecordSink& sink) {
    // Each code counts on its own, as the download applies them.
    const bool length =
        !f.empty() &&
        UnitByCode<LengthUnit>(
            f[0], {{"0", LengthUnit::Metre}, {"1", LengthUnit::InternationalFoot}}, &length_);
    const bool angle =
        f.size() > 1 &&
        UnitByCode<AngleUnit>(
            f[1],
            {{"0", AngleUnit::DegreesMinutesSeconds}, {"1", AngleUnit::Gon}, {"2", AngleUnit::Mil}},
            &angle_);
    if (!length) return sink.Take(Unreadable(line, SurveyText::UnknownUnit, f[0]));
    if (!angle)
      sink.Take(Unreadable(line, SurveyText::UnknownUnit, f.size() > 1 ? f[1] : std::string()));
  }

  double milsPerCircle_;
  LengthUnit length_ = LengthUnit::Metre;
  AngleUnit angle_ = AngleUnit::DegreesMinutesSeconds;
  Block block_ = Block::None;
  std::size_t blockLine_ = 0;
  std::vector<std::string> blockLines_;
  std::optional<Coordinates> lastBinaryStation_;
  double lastInstrumentHeight_ = 0;
};

}  // namespace

std::unique_ptr<ObservationReader> MakeListingReader(const EditionProfile& edition) {
  // Seconds of arc per mil; an edition without raw records reads the other editions' files.
  const double secondsPerMil = edition.MilDivisor > 0 ? edition.MilDivisor : 202.5;
  return std::make_unique<ListingReader>(360.0 * 3600.0 / secondsPerMil);
}

bool ListingOpens(const std::string& line) {
  const std::string keyword = RawKeyword(line);
  return line == Labels().Separator || (!keyword.empty() && keyword != "EDM");
}

bool ListingBelongs(const std::string& line) {
  StatedPoint point;
  return line == Labels().Separator || !RawKeyword(line).empty() || IsOneLineText(line) ||
         OpensBinaryBlock(line) || OpensEarlyBlock(line) || StartsWith(line, "  ") ||
         ReadJobLine(line, &point);
}
