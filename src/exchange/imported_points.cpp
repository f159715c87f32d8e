// Names, codes and coordinates of other programs' point files, as the job holds them.
#include "exchange/imported_points.h"

#include <cmath>

#include "job/job_line.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kCoordinateWidth = 11;

// Control characters have no place in a name, and XML 1.0 cannot carry most of them: both ways
// they become blanks.
std::string WithoutControls(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

// The value with at most `decimals` decimals, fewer where the columns need it.
bool FittedCoordinate(double value, int decimals, std::string* out) {
  for (; decimals >= 0; --decimals) {
    std::string text = FormatFixed(value, decimals);
    if (text.size() <= kCoordinateWidth) {
      *out = std::move(text);
      return true;
    }
  }
  return false;
}

}  // namespace

bool JobCoordinateFromText(const std::string& token, std::string* out) {
  std::size_t consumed = 0;
  const double value = LeadingNumber(token, &consumed);
  if (consumed == 0 || consumed != token.size()) return false;
  if (!(value >= kMinCoordinate && value <= kMaxCoordinate)) return false;
  if (token.size() <= kCoordinateWidth) {
    *out = token;
    return true;
  }
  return FittedCoordinate(value, 3, out);
}

bool JobCoordinateFromValue(double value, std::string* out) {
  if (!std::isfinite(value) || !(value >= kMinCoordinate && value <= kMaxCoordinate)) return false;
  // A fourth decimal only where the value has one: a job of millimetres comes back as it went.
  const double tenths = value * 10000.0;
  const bool fourth = std::fabs(tenths - std::round(tenths / 10.0) * 10.0) >= 0.5;
  if (!FittedCoordinate(value, fourth ? 4 : 3, out)) return false;
  if (*out == "-0.000" || *out == "-0.0000") out->erase(0, 1);
  return true;
}

std::string JobPointText(const std::string& utf8, std::size_t* replaced) {
  const std::string gbk = WithoutControls(Utf8ToGbk(utf8, replaced));
  return TrimBytes(CutBytesKeepingCharacters(TrimBytes(gbk), kNameWidth));
}

std::string FilePointText(const std::string& gbk) { return GbkToUtf8(WithoutControls(gbk)); }

void PointNumberList::Add(std::size_t number, const std::string& nameUtf8) {
  ++count_;
  if (count_ > kShown) return;
  if (!list_.empty()) list_ += ", ";
  list_ += std::to_string(number);
  if (!nameUtf8.empty()) list_ += " (" + nameUtf8 + ")";
}

void PointNumberList::Report(const EditionProfile& profile, TextId id,
                             std::vector<std::string>* lines) const {
  if (count_ == 0) return;
  std::string list = list_;
  if (count_ > kShown) list += ", ...";
  lines->push_back(FillText(profile, id, std::to_string(count_), list));
}
