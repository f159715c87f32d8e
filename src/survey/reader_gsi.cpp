// Leica GSI-8 and GSI-16 files, read by the maker's published description of the GSI words.
//
// A line is a block of words separated by blanks; a GSI-16 block starts with "*". A word is the
// two-digit word index, four characters of information (the sixth character of the word is the
// unit), the sign and the data: 8 characters in GSI-8, 16 in GSI-16. Words read here:
//   11 point number        21 horizontal circle   22 vertical (zenith) angle   31 slope distance
//   41 code (42-49 its information, not needed)   81/82/83 target easting, northing, height
//   84/85/86 station easting, northing, height     87 reflector height   88 instrument height
// Units by the sixth character: 0 metre (last digit mm), 1 foot (1/1000 ft), 6 metre (1/10 mm),
// 7 foot (1/10000 ft), 8 metre (1/100 mm); 2 gon, 3 decimal degrees (five decimals each),
// 4 degrees-minutes-seconds written DDDMMSSS (last digit a tenth of a second), 5 mil (6400 to the
// circle, four decimals).
// GSI has no backsight record: a block with station words begins a station, and the engine
// orients it on the first known point it observes.
#include <cctype>
#include <cmath>
#include <optional>

#include "survey/readers.h"
#include "survey/survey_units.h"
#include "text/bytes.h"

namespace {

struct GsiWord {
  int Index = 0;
  char Unit = '.';
  bool Negative = false;
  std::string Data;
  std::string Text;  // the whole word, for the report
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ParseWord(const std::string& text, GsiWord* word) {
  if (text.size() < 8 || !IsDigit(text[0]) || !IsDigit(text[1])) return false;
  for (std::size_t i = 2; i < 6; ++i)
    if (!IsDigit(text[i]) && text[i] != '.') return false;
  if (text[6] != '+' && text[6] != '-') return false;
  word->Index = (text[0] - '0') * 10 + (text[1] - '0');
  word->Unit = text[5];
  word->Negative = text[6] == '-';
  word->Data = text.substr(7);
  word->Text = text;
  return true;
}

std::vector<std::string> Words(const std::string& line) {
  std::string text = TrimBytes(line);
  if (!text.empty() && text[0] == '*') text.erase(0, 1);
  std::vector<std::string> words;
  for (const std::string& field : SplitFields(text, ' '))
    if (!field.empty()) words.push_back(field);
  return words;
}

// A point number or code: the data less the zeros that pad it on the left.
std::string Identifier(const std::string& data) {
  const std::size_t first = data.find_first_not_of('0');
  return first == std::string::npos ? (data.empty() ? data : "0") : data.substr(first);
}

// The data as a whole number with its sign; GSI-16 holds at most 16 digits.
bool WholeNumber(const GsiWord& word, double* value) {
  if (word.Data.empty() || word.Data.size() > 16) return false;
  double number = 0;
  for (char c : word.Data) {
    if (!IsDigit(c)) return false;
    number = number * 10 + (c - '0');
  }
  *value = word.Negative ? -number : number;
  return true;
}

enum class Read { Value, NotANumber, UnknownUnit };

Read Length(const GsiWord& word, double* metres) {
  double number = 0;
  if (!WholeNumber(word, &number)) return Read::NotANumber;
  switch (word.Unit) {
    case '0': *metres = number / 1e3; return Read::Value;
    case '1':
      *metres = LengthToMetres(number / 1e3, LengthUnit::InternationalFoot);
      return Read::Value;
    case '6': *metres = number / 1e4; return Read::Value;
    case '7':
      *metres = LengthToMetres(number / 1e4, LengthUnit::InternationalFoot);
      return Read::Value;
    case '8': *metres = number / 1e5; return Read::Value;
    default: return Read::UnknownUnit;
  }
}

Read Angle(const GsiWord& word, double* radians) {
  double number = 0;
  if (!WholeNumber(word, &number)) return Read::NotANumber;
  switch (word.Unit) {
    case '2': *radians = GonToRadians(number / 1e5); return Read::Value;
    case '3': *radians = DegreesToRadians(number / 1e5); return Read::Value;
    case '4': {
      // DDDMMSSS: degrees, minutes, and seconds to a tenth.
      const double magnitude = std::fabs(number);
      const double degrees = std::floor(magnitude / 1e5);
      const double minutes = std::floor(std::fmod(magnitude, 1e5) / 1e3);
      const double seconds = std::fmod(magnitude, 1e3) / 10.0;
      const double value = degrees + minutes / 60.0 + seconds / 3600.0;
      *radians = DegreesToRadians(number < 0 ? -value : value);
      return Read::Value;
    }
    case '5': *radians = MilToRadians(number / 1e4, kNatoMilsPerCircle); return Read::Value;
    default: return Read::UnknownUnit;
  }
}

class GsiReader : public ObservationReader {
 public:
  void ReadLine(std::size_t line, const std::string& text, SurveyRecordSink& sink) override {
    const std::vector<std::string> words = Words(text);
    if (words.empty()) return;
    Block block;
    for (const std::string& w : words) {
      GsiWord word;
      if (!ParseWord(w, &word)) return sink.Take(Unreadable(line, SurveyText::NotARecord));
      const Read read = Take(word, &block);
      if (read == Read::NotANumber)
        return sink.Take(Unreadable(line, SurveyText::NotANumber, word.Text));
      if (read == Read::UnknownUnit)
        return sink.Take(Unreadable(line, SurveyText::UnknownUnit, word.Text));
    }
    Records(line, block, sink);
  }

 private:
  // The words of one block that a reduction needs.
  struct Block {
    std::optional<std::string> Point;
    std::optional<std::string> Code;
    std::optional<double> Horizontal, Zenith, Slope;
    std::optional<double> TargetE, TargetN, TargetZ;
    std::optional<double> StationE, StationN, StationZ;
    std::optional<double> Reflector, Instrument;
  };

  static Read Take(const GsiWord& word, Block* b) {
    double value = 0;
    auto length = [&](std::optional<double>* into) {
      const Read r = Length(word, &value);
      if (r == Read::Value) *into = value;
      return r;
    };
    switch (word.Index) {
      case 11: b->Point = Identifier(word.Data); return Read::Value;
      case 41: b->Code = Identifier(word.Data); return Read::Value;
      case 21:
      case 22: {
        const Read r = Angle(word, &value);
        if (r == Read::Value) (word.Index == 21 ? b->Horizontal : b->Zenith) = value;
        return r;
      }
      case 31: return length(&b->Slope);
      case 81: return length(&b->TargetE);
      case 82: return length(&b->TargetN);
      case 83: return length(&b->TargetZ);
      case 84: return length(&b->StationE);
      case 85: return length(&b->StationN);
      case 86: return length(&b->StationZ);
      case 87: return length(&b->Reflector);
      case 88: return length(&b->Instrument);
      default: return Read::Value;  // words a reduction does not need
    }
  }

  void Records(std::size_t line, const Block& b, SurveyRecordSink& sink) {
    if (b.Reflector) reflector_ = *b.Reflector;
    const bool station = b.StationE || b.StationN || b.StationZ || b.Instrument;
    const bool target = b.TargetE || b.TargetN;
    // A code block on its own line belongs to the point measured next.
    if (!b.Point && b.Code && !station && !b.Horizontal && !target) {
      code_ = *b.Code;
      return;
    }
    const std::string name = b.Point.value_or(std::string());
    const std::string code = b.Code ? *b.Code : code_;
    code_.clear();
    bool made = false;
    if (station) {
      StationSetup setup;
      setup.Name = name;
      setup.Code = code;
      if (b.StationE && b.StationN)
        setup.Position = Coordinates{*b.StationN, *b.StationE, b.StationZ.value_or(0.0)};
      setup.InstrumentHeight = b.Instrument.value_or(0.0);
      sink.Take({line, std::move(setup)});
      made = true;
    }
    if (b.Horizontal) {
      Sideshot shot;
      shot.Shot = {name, code, *b.Horizontal, b.Zenith, b.Slope, reflector_};
      sink.Take({line, std::move(shot)});
      made = true;
    }
    if (target) {
      if (!b.TargetE || !b.TargetN)
        return sink.Take(Unreadable(line, SurveyText::FieldMissing, b.TargetE ? "82" : "81"));
      sink.Take({line, StatedPoint{
                           name,
                           code,
                           {*b.TargetN, *b.TargetE, b.TargetZ.value_or(0.0)},
                           b.Horizontal ? CoordinateSource::Instrument : CoordinateSource::Given}});
      made = true;
    }
    if (!made && !b.Reflector) sink.Take(Unreadable(line, SurveyText::NotARecord));
  }

  double reflector_ = 0;
  std::string code_;
};

}  // namespace

std::unique_ptr<ObservationReader> MakeGsiReader(const EditionProfile&) {
  return std::make_unique<GsiReader>();
}

bool GsiOpens(const std::string& line) {
  const std::vector<std::string> words = Words(line);
  if (words.empty()) return false;
  for (const std::string& w : words) {
    GsiWord word;
    if (!ParseWord(w, &word)) return false;
  }
  return true;
}

bool GsiBelongs(const std::string& line) { return TrimBytes(line).empty() || GsiOpens(line); }
