// What a reader makes of an instrument's file: a stream of records in metres and radians, each
// with the line it came from. The reduction works on these alone and never sees a maker's layout.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "survey/reduction_formulas.h"
#include "survey/survey_texts.h"

// An instrument set up over a point. Without a position, the point of that name must be known
// by the time the station's observations are reduced.
struct StationSetup {
  std::string Name;  // empty where the file names no station
  std::string Code;
  std::optional<Coordinates> Position;
  double InstrumentHeight = 0;
  std::string BacksightName;
  // What the set-up entered for the backsight, where the file keeps it.
  std::optional<double> BacksightAzimuth;
  std::optional<double> BacksightCircle;
};

// One pointing of the telescope: horizontal circle reading, zenith angle and slope distance.
struct Pointing {
  std::string Name;
  std::string Code;
  double HorizontalAngle = 0;
  std::optional<double> Zenith;
  std::optional<double> SlopeDistance;
  double TargetHeight = 0;
};

// A pointing at the backsight; an empty name means the station's backsight. Some files record
// the backsight azimuth with it rather than with the set-up.
struct BacksightObservation {
  Pointing Shot;
  std::optional<double> Azimuth;
};

struct Sideshot {
  Pointing Shot;
};

enum class CoordinateSource { Given, Instrument };

// A point whose coordinates the file states: entered or uploaded control (given), or computed
// by the instrument from its own observation.
struct StatedPoint {
  std::string Name;
  std::string Code;
  Coordinates Position;
  CoordinateSource Source = CoordinateSource::Given;
};

// A line the reader could not take: the reason, and the value or name the reason speaks of.
struct UnreadableLine {
  SurveyText Reason = SurveyText::NotARecord;
  std::string Detail;
};

using SurveyRecordContent =
    std::variant<StationSetup, BacksightObservation, Sideshot, StatedPoint, UnreadableLine>;

struct SurveyRecord {
  std::size_t Line = 0;  // counted from 1
  SurveyRecordContent Content;
};

// Where a reader hands its records, one at a time, as it reads.
class SurveyRecordSink {
 public:
  virtual ~SurveyRecordSink() = default;
  virtual void Take(SurveyRecord record) = 0;
};
