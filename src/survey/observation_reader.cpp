// Field helpers shared by the readers.
#include "survey/observation_reader.h"

#include "job/plot_geometry.h"
#include "text/bytes.h"

std::vector<std::string> SplitFields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    fields.push_back(TrimBytes(text.substr(start, end - start)));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// The plot reads a table cell by the rule a whole field needs here: a number and nothing else.
bool ReadNumber(const std::string& field, double* value) {
  return ReadPlotCoordinate(field, value);
}

bool FieldNumbers::Need(const std::string& field, double* value) {
  if (bad_) return false;
  if (ReadNumber(field, value)) return true;
  bad_ = true;
  field_ = field;
  return false;
}

bool FieldNumbers::May(const std::string& field, std::optional<double>* value) {
  if (bad_) return false;
  if (TrimBytes(field).empty()) {
    value->reset();
    return true;
  }
  double number = 0;
  if (!Need(field, &number)) return false;
  *value = number;
  return true;
}

SurveyRecord Unreadable(std::size_t line, SurveyText reason, std::string detail) {
  return {line, UnreadableLine{reason, std::move(detail)}};
}
