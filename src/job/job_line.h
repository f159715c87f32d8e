// The point record and its fixed-column job line: name 1-8, code 10-17, N 19-29, E 31-41, Z 43-53.
#pragma once

#include <string>

using JobLine = std::string;

struct PointRecord {
  std::string Name;
  std::string Code;
  std::string N;
  std::string E;
  std::string Z;
};

// Accepted coordinate values, both ends included.
constexpr double kMinCoordinate = -1000000.0;
constexpr double kMaxCoordinate = 10000000.0;
// The range is in metres; a job in feet (the international foot) is taken to metres first.
constexpr double kMetresPerFoot = 0.3048;

// Pads name and code to 9, N, E and Z to 12 and joins them; neither trims nor cuts.
JobLine MakeJobLine(const std::string& name, const std::string& code, const std::string& n,
                    const std::string& e, const std::string& z);
JobLine MakeJobLine(const PointRecord& record);

// Each takes its columns (what the line has of them) and trims bytes 0x00-0x20 from both ends.
std::string JobLineName(const JobLine& line);
std::string JobLineCode(const JobLine& line);
std::string JobLineN(const JobLine& line);
std::string JobLineE(const JobLine& line);
std::string JobLineZ(const JobLine& line);

PointRecord SplitJobLine(const JobLine& line);

// A record is complete when name, N, E and Z are non-empty after trimming.
bool IsCompleteRecord(const PointRecord& record);
