// Pieces of the soak on a noisy line: a full job whose values reach every corner of the record
// codecs, the time and output of the programs it runs, and the tally of a received job against
// what was sent.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "job/job_line.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "text/bytes.h"
#include "text/files.h"

// ---- the job ----

// The value in thousandths as the binary record's decoder writes it: no leading zeros, three
// decimals, "0.500" and "-0.500" with their zero.
inline std::string Thousandths(std::int64_t v) {
  const bool negative = v < 0;
  const std::uint64_t a = std::uint64_t(negative ? -v : v);
  std::string frac = std::to_string(a % 1000);
  frac.insert(0, 3 - frac.size(), '0');
  return (negative ? "-" : "") + std::to_string(a / 1000) + "." + frac;
}

// `count` distinct points (count <= 9999). Names and codes use every kind of character of the
// instrument's set (capitals, small letters, digits and its signs); the coordinates run from
// the smallest to the largest value a record holds, with the packed form's "0-" and "-d" bytes,
// zeros, and every number of digits. Values have three decimals, as the binary record brings
// them back, so a clean transfer in either form returns these very lines.
inline std::vector<std::string> SoakJob(int count) {
  static const char* const kPrefixes[] = {"P", "st", "a.", "Q-", "+B", "*c", "#",  "$x",
                                          "&", "@k", "!",  "_m", "/",  "%z", "Zz", "pt."};
  static const char* const kCodes[] = {"",  "ROAD",  "tree", "+*#$&@!_", "/%.-",  "CL1",
                                       "x", "Kerb9", "",     "a-b.c",    "FENCE", "%"};
  static const std::int64_t kEdges[] = {0,         1,          -1,         -500,      500,
                                        -12500,    9999999999, -999999999, 999999999, -1000,
                                        123456789, -123456789, 1000000000, -99999999, 5000};
  std::vector<std::string> lines;
  std::uint64_t state = 0x5EED5EEDULL;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  };
  auto value = [&](int field, int i) -> std::int64_t {
    const int at = i * 3 + field;
    if (at < int(std::size(kEdges))) return kEdges[at];
    // Every length of number from 1 to 10 digits, negative where the range allows it.
    const int digits = 1 + int(next() % 10);
    std::int64_t limit = 1;
    for (int d = 0; d < digits; ++d) limit *= 10;
    std::int64_t v = std::int64_t(next() % std::uint64_t(limit));
    if (next() % 3 == 0 && v <= 999999999) v = -v;
    return v;
  };
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string(kPrefixes[i % std::size(kPrefixes)]) + std::to_string(i);
    const std::string code = kCodes[(i / 3) % std::size(kCodes)];
    const std::string n = Thousandths(value(0, i));
    const std::string e = Thousandths(value(1, i));
    const std::string z = Thousandths(value(2, i));
    lines.push_back(MakeJobLine(name, code, n, e, z));
  }
  return lines;
}

// What the instrument holds of a line sent in binary form: name and code in capitals.
inline std::string InCapitals(const std::string& line) {
  PointRecord p = SplitJobLine(line);
  return MakeJobLine(UpperAscii(p.Name), UpperAscii(p.Code), p.N, p.E, p.Z);
}

// ---- programs ----

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The last `n` lines of a text, for a message.
inline std::string LastLines(const std::string& text, std::size_t n) {
  std::vector<std::string> lines = SplitLines(text);
  std::string out;
  for (std::size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); ++i)
    out += "    " + lines[i] + "\n";
  return out;
}

// ---- the tally ----

struct SoakTally {
  int In = 0;          // records sent
  int Out = 0;         // records in the job that arrived
  int Lost = 0;        // sent, not there, and no damaged record in their place
  int Repeated = 0;    // there more than once (each copy after the first)
  int Damaged = 0;     // there, but with a value that was never sent
  int OutOfOrder = 0;  // first arrived after a record sent later
};

// A damaged record takes the place of the record it came from: it counts as damaged, not as lost.
// `sentOtherForm`, if given, holds each sent record as it arrives in the other form.
inline SoakTally TallyJob(const std::vector<std::string>& sent, const std::string& arrivedBytes,
                          const std::vector<std::string>* sentOtherForm = nullptr) {
  auto same = [](const std::string& line) { return MakeJobLine(SplitJobLine(line)); };
  std::map<std::string, int> index;
  for (std::size_t i = 0; i < sent.size(); ++i) index[same(sent[i])] = int(i);
  if (sentOtherForm)
    for (std::size_t i = 0; i < sentOtherForm->size() && i < sent.size(); ++i)
      index[same((*sentOtherForm)[i])] = int(i);
  SoakTally t;
  t.In = int(sent.size());
  std::vector<int> seen(sent.size(), 0);
  int latest = -1;
  for (const std::string& line : SplitLines(arrivedBytes)) {
    if (TrimBytes(line).empty()) continue;
    ++t.Out;
    auto it = index.find(same(line));
    if (it == index.end()) {
      ++t.Damaged;
      continue;
    }
    const int i = it->second;
    if (seen[std::size_t(i)]++ > 0) {
      ++t.Repeated;
      continue;
    }
    if (i < latest) ++t.OutOfOrder;
    latest = std::max(latest, i);
  }
  int missing = 0;
  for (int s : seen) missing += s == 0;
  t.Lost = std::max(0, missing - t.Damaged);
  return t;
}
