/*
 * Splits a dialog's bar-separated filter text into description and pattern pairs, derives each
 * pattern's extension, and builds the label a dialog lists for each pair.
 */
#include "job/dialog_filter.h"

namespace {

std::vector<std::string> SplitBars(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = text.find('|', start);
    // Empty parts are kept: "a||b" gives "a", "" and "b", and text without a bar gives one part.
    parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return parts;
}

}  // namespace

std::string PatternExtension(const std::string& pattern) {
  // The last dot decides, so "*.tar.gz" gives "gz", and a pattern without a dot gives no
  // extension.
  const std::size_t dot = pattern.rfind('.');
  if (dot == std::string::npos) return std::string();
  const std::string ext = pattern.substr(dot + 1);
  return ext == "*" ? std::string() : ext;
}

std::vector<DialogFilter> ParseDialogFilter(const std::string& filter) {
  std::vector<DialogFilter> filters;
  const std::vector<std::string> parts = SplitBars(filter);
  // Parts are taken two at a time, so a trailing description without a pattern is dropped:
  // "A|*.a|B" gives one filter.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    filters.push_back({parts[i], parts[i + 1], PatternExtension(parts[i + 1])});
  return filters;
}

std::string DialogFilterLabel(const DialogFilter& filter) {
  const std::string ending = "(" + filter.Pattern + ")";
  const std::string& d = filter.Description;
  // A description that already ends in the bracketed pattern is kept: "TS(*.BDT)" stays, "TS"
  // becomes "TS (*.BDT)".
  if (d.size() >= ending.size() && d.compare(d.size() - ending.size(), ending.size(), ending) == 0)
    return d;
  return d + " " + ending;
}
