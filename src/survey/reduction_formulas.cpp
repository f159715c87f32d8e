// One function per formula of a polar reduction.
#include "survey/reduction_formulas.h"

#include <cmath>

#include "survey/survey_units.h"

CircleReading ToFaceOne(CircleReading reading) {
  if (reading.Zenith <= kPi) return reading;
  return {NormalizeRadians(reading.Horizontal - kPi), 2.0 * kPi - reading.Zenith};
}

// Level sight (Z = 90°) gives sin 1, so HD equals SD; a sight straight up (Z = 0) gives 0.
double HorizontalDistance(double slopeDistance, double zenith) {
  return slopeDistance * std::sin(zenith);
}

double HeightDifference(double slopeDistance, double zenith, double instrumentHeight,
                        double targetHeight) {
  return slopeDistance * std::cos(zenith) + instrumentHeight - targetHeight;
}

// The east difference goes first to atan2, so due east (dN 0, dE 10) gives π/2, and due west's
// −π/2 becomes 3π/2 after normalising.
double GridAzimuth(const Coordinates& from, const Coordinates& to) {
  return NormalizeRadians(std::atan2(to.E - from.E, to.N - from.N));
}

double HorizontalDistanceBetween(const Coordinates& from, const Coordinates& to) {
  return std::hypot(to.N - from.N, to.E - from.E);
}

// Normalised into [0, 2π), so a backsight azimuth of 10° on a circle reading of 350° gives 20°,
// not −340°.
double OrientationCorrection(double backsightAzimuth, double backsightCircle) {
  return NormalizeRadians(backsightAzimuth - backsightCircle);
}

Coordinates PolarPoint(const Coordinates& station, double azimuth, double horizontalDistance,
                       double heightDifference) {
  return {station.N + horizontalDistance * std::cos(azimuth),
          station.E + horizontalDistance * std::sin(azimuth), station.Z + heightDifference};
}
