// Angles and lengths as instruments write them, turned into the radians and metres the reduction
// works in. Readers convert at their edge with these; nothing past a reader sees another unit.
#pragma once

#include <string>

enum class AngleUnit { DegreesMinutesSeconds, DecimalDegrees, Gon, Mil };
enum class LengthUnit { Metre, InternationalFoot, UsSurveyFoot };

constexpr double kPi = 3.14159265358979323846;
// Mils to the full circle where a maker says "mil" without a number.
constexpr double kNatoMilsPerCircle = 6400.0;

double DegreesToRadians(double degrees);
double RadiansToDegrees(double radians);
// "ddd.mmss" as instruments write it: 123.4530 is 123 degrees 45 minutes 30 seconds.
double DmsToDegrees(double dddmmss);
double GonToRadians(double gon);
double MilToRadians(double mil, double milsPerCircle);
double AngleToRadians(double value, AngleUnit unit, double milsPerCircle = kNatoMilsPerCircle);

// The angle brought into [0, 2π).
double NormalizeRadians(double angle);

// 0.3048 m to the international foot, 1200/3937 m to the US survey foot.
double LengthToMetres(double value, LengthUnit unit);
double MetresToInternationalFeet(double metres);

// A direction for the report, whole seconds, with the GBK degree, minute and second signs:
// 45°30′15″. A negative angle keeps its sign.
std::string FormatDmsGbk(double radians);
