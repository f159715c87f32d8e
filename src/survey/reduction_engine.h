// The reduction: station set-ups, backsights, sideshots and stated points in, job lines and a
// report out. Records arrive one at a time; what it keeps grows with the points of the job and
// the observations of the open station, never with the size of the file.
#pragma once

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "edition/edition_profile.h"
#include "job/job_line.h"
#include "survey/survey_records.h"

struct ReductionOptions {
  const EditionProfile* Edition = nullptr;  // the report's language; required
  bool Feet = false;                        // results in international feet instead of metres
  bool ReportUtf8 = false;                  // the report for the screen; GBK bytes otherwise
};

struct ReductionSummary {
  int Records = 0;  // records the reader made of the file
  int Used = 0;     // records that set up a station, oriented it, or made or checked a point
  int Skipped = 0;  // records that gave nothing, each with its reason in the report
  int Stations = 0;
  int Computed = 0;      // points reduced from observations
  int TakenAsGiven = 0;  // points whose coordinates the file states
};

struct SkippedRecord {
  std::size_t Line = 0;
  std::string Reason;  // in the report's bytes
};

// The report lists this many skipped records and counts the rest, so that a file of garbage
// cannot make the report grow with it.
constexpr std::size_t kListedSkippedRecords = 1000;

struct [[nodiscard]] ReductionResult {
  std::vector<JobLine> Points;  // in the order the points first appear in the file
  std::string Report;           // lines ended by "\n"
  ReductionSummary Summary;
  std::vector<SkippedRecord> Skipped;  // at most kListedSkippedRecords, by line
};

class ReductionEngine : public SurveyRecordSink {
 public:
  // Throws std::invalid_argument when the options name no edition.
  explicit ReductionEngine(const ReductionOptions& options);

  void Take(SurveyRecord record) override;
  // Reduces the last station and hands out everything; the engine is spent afterwards.
  ReductionResult Finish();

 private:
  enum class Origin { Given, Instrument, Computed };
  struct JobPoint {
    std::string Name;
    std::string Code;
    Coordinates Position;
    Origin From = Origin::Given;
    std::size_t Line = 0;
    std::string Station;                         // the station a computed point came from
    std::optional<Coordinates> ReductionOffset;  // stated after a reduction: stated − reduced
  };
  struct Shot {
    std::size_t Line = 0;
    Pointing Aim;
  };
  struct OpenStation {
    std::size_t Line = 0;
    StationSetup Setup;
    std::vector<Shot> Backsights;
    std::vector<Shot> Sideshots;
    std::optional<Coordinates> Differs;  // the set-up less the point of its name known before
  };
  struct Orientation {
    double Correction = 0;
    // Per pointing: taken up by the orientation (as its circle reading or a residual check).
    std::vector<bool> BacksightUsed;
    std::vector<bool> SideshotUsed;
  };

  // What became of coordinates the file states for a point.
  enum class Stated { Added, Agrees, Replaced, Differs, NoName, OutOfRange };

  const std::string& Text(SurveyText id) const;
  std::string Length(double metres) const;
  void Line(const std::string& text);
  void Skip(std::size_t line, SurveyText reason, std::initializer_list<std::string> details = {});
  const JobPoint* Find(const std::string& name) const;
  bool Fits(const Coordinates& position) const;
  Stated State(std::size_t line, const std::string& name, const std::string& code,
               const Coordinates& position, Origin from, Coordinates* offset);
  void AddStated(std::size_t line, const std::string& name, const std::string& code,
                 const Coordinates& position, Origin from);
  void CloseStation();
  Orientation Orient(const OpenStation& station, const Coordinates& at);
  static double CircleOf(const Pointing& aim);
  void Residual(const Shot& shot, const Coordinates& at, double instrumentHeight,
                const Coordinates& known);
  void ReduceShots(const OpenStation& station, const Coordinates& at, const Orientation& o);
  std::string DifferenceText(SurveyText id, const std::string& name, std::size_t line,
                             const Coordinates& offset) const;

  ReductionOptions options_;
  std::string report_;
  ReductionSummary summary_;
  std::vector<SkippedRecord> skipped_;
  std::deque<JobPoint> points_;  // grows without moving the points it holds
  std::unordered_map<std::string, std::size_t> byName_;
  std::optional<OpenStation> station_;
};

// A name or code as a job line holds it: control bytes as blanks, trimmed, and cut to 8 bytes the
// way the job cuts.
std::string JobLineField(const std::string& text);
