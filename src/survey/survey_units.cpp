// Unit conversions of the reduction: one function per formula.
#include "survey/survey_units.h"

#include <cmath>

#include "text/bytes.h"

double DegreesToRadians(double degrees) { return degrees * kPi / 180.0; }

double RadiansToDegrees(double radians) { return radians * 180.0 / kPi; }

double DmsToDegrees(double dddmmss) {
  const double magnitude = std::fabs(dddmmss);
  const double degrees = std::trunc(magnitude);
  // The minutes are read with a little slack: 0.4530 is stored as 0.452999..., and must still
  // give 45 minutes, not 44 minutes and 99.99 seconds.
  const double minutesAndSeconds = (magnitude - degrees) * 100.0;
  const double minutes = std::trunc(minutesAndSeconds + 1e-7);
  const double seconds = (minutesAndSeconds - minutes) * 100.0;
  const double value = degrees + minutes / 60.0 + seconds / 3600.0;
  return dddmmss < 0 ? -value : value;
}

double GonToRadians(double gon) { return gon * kPi / 200.0; }

double MilToRadians(double mil, double milsPerCircle) { return mil * 2.0 * kPi / milsPerCircle; }

double AngleToRadians(double value, AngleUnit unit, double milsPerCircle) {
  switch (unit) {
    case AngleUnit::DegreesMinutesSeconds: return DegreesToRadians(DmsToDegrees(value));
    case AngleUnit::DecimalDegrees: return DegreesToRadians(value);
    case AngleUnit::Gon: return GonToRadians(value);
    case AngleUnit::Mil: return MilToRadians(value, milsPerCircle);
  }
  return value;
}

double NormalizeRadians(double angle) {
  double a = std::fmod(angle, 2.0 * kPi);
  if (a < 0) a += 2.0 * kPi;
  // fmod of a value just under 0 can come back as exactly 2π once added.
  return a >= 2.0 * kPi ? 0.0 : a;
}

double LengthToMetres(double value, LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Metre: return value;
    case LengthUnit::InternationalFoot: return value * 0.3048;
    case LengthUnit::UsSurveyFoot: return value * 1200.0 / 3937.0;
  }
  return value;
}

double MetresToInternationalFeet(double metres) { return metres / 0.3048; }

std::string FormatDmsGbk(double radians) {
  static const std::string degreeSign = Utf8ToGbk("°");
  static const std::string minuteSign = Utf8ToGbk("′");
  static const std::string secondSign = Utf8ToGbk("″");
  const double degrees = RadiansToDegrees(radians);
  // Seconds past any real angle would not fit the integer below; such a value is no direction.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 1e9) return "?";
  const long long totalSeconds = std::llround(std::fabs(degrees) * 3600.0);
  auto two = [](long long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return std::string(degrees < 0 && totalSeconds != 0 ? "-" : "") +
         std::to_string(totalSeconds / 3600) + degreeSign + two(totalSeconds / 60 % 60) +
         minuteSign + two(totalSeconds % 60) + secondSign;
}
