// Shared pieces of the end-to-end link tests: the CLI run in this process and the expected job
// files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "job/job_line.h"
#include "support/file_text.h"
#include "support/scratch_dir.h"
#include "support/sim_process.h"
#include "text/files.h"

struct CliRun {
  int Code = -1;
  std::string Out, Err;
};

inline CliRun RunCliCommand(const EditionProfile& profile, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliRun r;
  r.Code = RunCli(args, profile, out, err);
  r.Out = out.str();
  r.Err = err.str();
  return r;
}

inline std::string Job(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> lines;
  for (const auto& r : rows) lines.push_back(MakeJobLine(r[0], r[1], r[2], r[3], r[4]));
  return JoinLinesCrLf(lines);
}

// tests/fixtures/link/points.BDT as it arrives from binary records: three decimals, the name as
// the instrument holds it.
inline std::string PointsFromBinary() {
  return Job({{"P1", "", "100.000", "200.000", "10.000"},
              {"P2", "CODE", "-12.500", "5.000", "0.000"},
              {"ab3", "x", "1.235", "2.000", "3.000"},
              {"STN-1", "TRAV", "9999999.999", "-999999.999", "0.001"}});
}

// ... and from text records: the texts as they were.
inline std::string PointsFromText() {
  return Job({{"P1", "", "100.000", "200.000", "10.000"},
              {"P2", "CODE", "-12.5", "5", "0"},
              {"ab3", "x", "1.23456", "2", "3"},
              {"STN-1", "TRAV", "9999999.999", "-999999.999", "0.001"}});
}
