// What the readers of other programs' point files (LandXML, GIS files) share: a name, code or
// coordinate of the file as the job's columns hold it, and the list of points that became no
// record, named by their number in the file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "edition/text_catalogue.h"

// A coordinate of the file, given as text, as the job's 11 columns hold it: the file's own text
// where it fits, else the value with as many decimals as fit. False for a text that is not a
// number as a whole, or a value outside the accepted range.
[[nodiscard]] bool JobCoordinateFromText(const std::string& token, std::string* out);

// A coordinate of the file, given as a number, as the job's 11 columns hold it: three decimals
// (millimetres), a fourth where the value has one, fewer where the columns need it. False for a
// value that is not finite or lies outside the accepted range.
[[nodiscard]] bool JobCoordinateFromValue(double value, std::string* out);

// A name or code of the file (UTF-8) as the job's eight columns hold it: GBK (a character GBK
// lacks becomes "?", counted in *replaced), control characters as blanks, trimmed before the cut
// and again after it, never splitting a character.
std::string JobPointText(const std::string& utf8, std::size_t* replaced);

// A name or code of the job (GBK) as a file holds it: UTF-8, control characters as blanks.
std::string FilePointText(const std::string& gbk);

// The numbers of the points that became no record for one reason, as one line of the import's
// report: the first few in full (with the name where there is one), then how many more.
class PointNumberList {
 public:
  void Add(std::size_t number, const std::string& nameUtf8);
  std::size_t Count() const { return count_; }
  // Adds "<text with the count and the list>" to *lines where a point was added.
  void Report(const EditionProfile& profile, TextId id, std::vector<std::string>* lines) const;

 private:
  static constexpr std::size_t kShown = 20;
  std::size_t count_ = 0;
  std::string list_;
};
