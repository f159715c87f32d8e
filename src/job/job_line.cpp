// Job line composition and field extraction.
#include "job/job_line.h"

#include "text/bytes.h"

namespace {

std::string PadRight(const std::string& field, std::size_t width) {
  std::string out = field;
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

std::string Field(const JobLine& line, std::size_t column, std::size_t width) {
  std::size_t start = column - 1;
  if (start >= line.size()) return std::string();
  // A two-byte character that runs into the next column belongs to no field: it is left out
  // whole rather than leaving its first byte behind.
  return TrimBytes(CutBytesKeepingCharacters(line.substr(start), width));
}

}  // namespace

JobLine MakeJobLine(const std::string& name, const std::string& code, const std::string& n,
                    const std::string& e, const std::string& z) {
  return PadRight(name, 9) + PadRight(code, 9) + PadRight(n, 12) + PadRight(e, 12) +
         PadRight(z, 12);
}

JobLine MakeJobLine(const PointRecord& r) { return MakeJobLine(r.Name, r.Code, r.N, r.E, r.Z); }

std::string JobLineName(const JobLine& line) { return Field(line, 1, 8); }
std::string JobLineCode(const JobLine& line) { return Field(line, 10, 8); }
std::string JobLineN(const JobLine& line) { return Field(line, 19, 11); }
std::string JobLineE(const JobLine& line) { return Field(line, 31, 11); }
std::string JobLineZ(const JobLine& line) { return Field(line, 43, 11); }

PointRecord SplitJobLine(const JobLine& line) {
  return {JobLineName(line), JobLineCode(line), JobLineN(line), JobLineE(line), JobLineZ(line)};
}

bool IsCompleteRecord(const PointRecord& r) {
  return !TrimBytes(r.Name).empty() && !TrimBytes(r.N).empty() && !TrimBytes(r.E).empty() &&
         !TrimBytes(r.Z).empty();
}
