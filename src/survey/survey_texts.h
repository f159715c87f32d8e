// The texts of the reduction report, one table with a Chinese and an English column. They are
// written here in UTF-8 and handed out as GBK, the bytes of the report; %1, %2 ... take the values.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "edition/edition_profile.h"

enum class SurveyText {
  ReportTitle,
  NoCurvatureOrRefraction,
  ResultsInMetres,
  ResultsInFeet,
  StationSetup,
  StationWithoutName,
  StationDiffersFromPoint,
  OrientedOnBacksight,
  OrientedOnEnteredAzimuth,
  OrientedOnFirstKnownPoint,
  AnglesTakenAsAzimuths,
  BacksightWithoutCoordinates,
  BacksightResidual,
  PointPolar,
  PointMean,
  PointFromFileAgrees,
  PointFromFileDiffers,
  PointComputedBefore,
  CoordinatesFromFile,
  PointGiven,
  PointByInstrument,
  SkippedRecords,
  SkippedRecord,
  MoreSkippedRecords,
  Summary,
  // Reasons for a skipped record.
  NotANumber,
  FieldMissing,
  NotARecord,
  NoDistance,
  NoZenithAngle,
  NoPointName,
  BeforeAnyStation,
  StationWithoutCoordinates,
  PointGivenAgain,
  OutOfRange,
  BlockCutShort,
  TargetWithoutObservation,
  ObservationWithoutTarget,
  UnknownUnit,
};

// The text in the edition's language (Chinese, or English for both English editions), as GBK.
const std::string& SurveyTextGbk(const EditionProfile& profile, SurveyText id);

// The pattern with %1 ... %9 replaced by the values in order; a value is copied as it is.
std::string FillText(const std::string& pattern, const std::vector<std::string>& values);
inline std::string FillText(const std::string& pattern, std::initializer_list<std::string> values) {
  return FillText(pattern, std::vector<std::string>(values));
}
