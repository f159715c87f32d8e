// The catalogue the GIS adapter lends the program, and the order and search of the systems a
// chooser lists.
#include "exchange/coordinate_systems.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace {

std::optional<CoordinateSystemCatalog>& Lent() {
  static std::optional<CoordinateSystemCatalog> catalog;
  return catalog;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

// "EPSG:4547" as its authority and number; a code without a colon is all number, and a number
// that is not all digits (or too long to be one) reads as none.
struct SplitCode {
  std::string Authority;
  std::optional<unsigned long long> Number;
};

SplitCode Split(const std::string& code) {
  const std::size_t colon = code.find(':');
  SplitCode split;
  std::string_view number = code;
  if (colon != std::string::npos) {
    split.Authority = LowerAscii(std::string_view(code).substr(0, colon));
    number = std::string_view(code).substr(colon + 1);
  }
  if (number.empty() || number.size() > 18) return split;
  unsigned long long value = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return split;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  split.Number = value;
  return split;
}

std::optional<unsigned long long> EpsgNumber(const std::string& code) {
  const SplitCode split = Split(code);
  if (split.Authority != "epsg") return std::nullopt;
  return split.Number;
}

// Where the system stands in the list: the CGCS2000 3-degree systems, the 6-degree ones (both
// only where the edition puts them first), EPSG's, then every other authority's.
int Group(const EditionProfile& profile, const std::string& code) {
  const std::optional<unsigned long long> epsg = EpsgNumber(code);
  if (profile.Id == EditionId::Chinese && IsCgcs2000GaussKruger(code)) return *epsg >= 4513 ? 0 : 1;
  return epsg ? 2 : 3;
}

// Every blank-separated word of the query, lower-cased.
std::vector<std::string> Words(std::string_view query) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < query.size()) {
    while (at < query.size() && (query[at] == ' ' || query[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < query.size() && query[end] != ' ' && query[end] != '\t') ++end;
    if (end > at) words.push_back(LowerAscii(query.substr(at, end - at)));
    at = end;
  }
  return words;
}

// Whether what was typed is the system's code, with or without its authority.
bool IsCodeTyped(const CoordinateSystemInfo& system, const std::vector<std::string>& words) {
  if (words.size() != 1) return false;
  const std::string code = LowerAscii(system.Code);
  if (words[0] == code) return true;
  const std::size_t colon = code.find(':');
  return colon != std::string::npos && words[0] == code.substr(colon + 1);
}

// A word is found in a code at its start or at the start of its number ("45" in "EPSG:4547"), so
// that a code is narrowed down as it is typed; digits inside a number ("50" in "EPSG:32502") are
// no match, or "UTM 50" would list every zone. In a name a word is found anywhere.
bool MatchesWords(const CoordinateSystemInfo& system, const std::vector<std::string>& words) {
  const std::string code = LowerAscii(system.Code);
  const std::size_t colon = code.find(':');
  const std::string_view number = colon == std::string::npos
                                      ? std::string_view(code)
                                      : std::string_view(code).substr(colon + 1);
  const std::string name = LowerAscii(system.Name);
  return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
    return code.starts_with(word) || number.starts_with(word) ||
           name.find(word) != std::string::npos;
  });
}

}  // namespace

void SetCoordinateSystemCatalog(CoordinateSystemCatalog catalog) { Lent() = std::move(catalog); }

const CoordinateSystemCatalog* CoordinateSystems() { return Lent() ? &*Lent() : nullptr; }

bool IsCgcs2000GaussKruger(const std::string& code) {
  const std::optional<unsigned long long> epsg = EpsgNumber(code);
  return epsg && *epsg >= 4491 && *epsg <= 4554;
}

std::vector<CoordinateSystemInfo> OrderCoordinateSystems(
    const EditionProfile& profile, std::vector<CoordinateSystemInfo> systems) {
  auto key = [&profile](const CoordinateSystemInfo& system) {
    SplitCode split = Split(system.Code);
    // A code without a number goes after the numbered ones of its authority, by its text.
    return std::make_tuple(Group(profile, system.Code), std::move(split.Authority),
                           !split.Number.has_value(), split.Number.value_or(0), system.Code);
  };
  std::stable_sort(systems.begin(), systems.end(),
                   [&key](const CoordinateSystemInfo& a, const CoordinateSystemInfo& b) {
                     return key(a) < key(b);
                   });
  return systems;
}

std::string ChooserName(const EditionProfile& profile, const CoordinateSystemInfo& system) {
  if (profile.Id != EditionId::Chinese || !IsCgcs2000GaussKruger(system.Code)) return system.Name;
  const unsigned long long epsg = *EpsgNumber(system.Code);
  // Each of the four runs of codes goes east from 75°E; a zone's eastings begin with its number.
  struct Run {
    unsigned long long First;
    int Width;           // degrees
    bool ZoneInEasting;  // the zone number before the easting's six digits
    int FirstZone;
  };
  static constexpr Run kRuns[] = {
      {4534, 3, false, 25}, {4513, 3, true, 25}, {4502, 6, false, 13}, {4491, 6, true, 13}};
  for (const Run& run : kRuns) {
    if (epsg < run.First) continue;
    const int zone = run.FirstZone + static_cast<int>(epsg - run.First);
    const int meridian = run.Width == 3 ? 3 * zone : 6 * zone - 3;
    std::string name = system.Name + "（" + std::to_string(run.Width) + "度带";
    if (run.ZoneInEasting) name += "第" + std::to_string(zone) + "带";
    name += "，中央经线" + std::to_string(meridian) + "°E，东坐标" +
            (run.ZoneInEasting ? "含带号）" : "不含带号）");
    return name;
  }
  return system.Name;
}

bool CoordinateSystemMatches(const CoordinateSystemInfo& system, std::string_view query) {
  return MatchesWords(system, Words(query));
}

std::vector<std::size_t> MatchingCoordinateSystems(const std::vector<CoordinateSystemInfo>& systems,
                                                   std::string_view query) {
  const std::vector<std::string> words = Words(query);
  std::vector<std::size_t> typed, others;
  for (std::size_t i = 0; i < systems.size(); ++i) {
    if (IsCodeTyped(systems[i], words))
      typed.push_back(i);
    else if (MatchesWords(systems[i], words))
      others.push_back(i);
  }
  typed.insert(typed.end(), others.begin(), others.end());
  return typed;
}
