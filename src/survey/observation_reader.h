// One reader per kind of instrument file: it is given the file a line at a time and hands the
// records it makes to a sink, so that nothing of the file is kept past the line being read.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "survey/survey_records.h"
#include "survey/survey_units.h"

class ObservationReader {
 public:
  virtual ~ObservationReader() = default;
  // `line` is counted from 1 and comes without its line break.
  virtual void ReadLine(std::size_t line, const std::string& text, SurveyRecordSink& sink) = 0;
  // The end of the file: a record still waiting for a line that never came is reported.
  virtual void Finish(SurveyRecordSink& sink) { (void)sink; }
};

// Calls `each(lineNumber, text)` for every line of the bytes; CR LF, LF and a lone CR end a line,
// and a last line without a break counts.
template <class Each>
void ForEachLine(std::string_view bytes, Each&& each) {
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    each(++number, std::string(bytes.substr(start, end - start)));
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
        bytes[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
}

// The fields of a line between separators, each trimmed of blanks and control bytes.
std::vector<std::string> SplitFields(const std::string& text, char separator);

// A number as a whole field (blanks around it allowed), finite; the C locale's point.
bool ReadNumber(const std::string& field, double* value);

// Reads the numbers of one record and remembers the first field that was no number, so that a
// reader can report the record with the value that stopped it.
class FieldNumbers {
 public:
  // A field that must hold a number: false (and remembered) when it does not.
  bool Need(const std::string& field, double* value);
  // A field that may be empty: empty gives no value, anything else must be a number.
  bool May(const std::string& field, std::optional<double>* value);
  bool Good() const { return !bad_; }
  // The reason for the record, once a field failed.
  UnreadableLine Problem() const { return {SurveyText::NotANumber, field_}; }

 private:
  bool bad_ = false;
  std::string field_;
};

// A unit as a file names it by a code, looked up in the format's own table: true and *unit set
// for a code of the table, false (and *unit as it was) for any other.
template <class Unit>
struct UnitCode {
  const char* Code;
  Unit Value;
};

template <class Unit>
bool UnitByCode(const std::string& code, std::initializer_list<UnitCode<Unit>> table, Unit* unit) {
  for (const UnitCode<Unit>& entry : table)
    if (code == entry.Code) {
      *unit = entry.Value;
      return true;
    }
  return false;
}

SurveyRecord Unreadable(std::size_t line, SurveyText reason, std::string detail = std::string());
