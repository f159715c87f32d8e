// The surveying formulas of the reduction, one function each, as a textbook states them. Angles
// are radians, lengths metres; the zenith angle is 0 straight up and 90° level.
#pragma once

struct Coordinates {
  double N = 0;
  double E = 0;
  double Z = 0;
};

// A face II reading (zenith angle over 180°) turned to face I: HA − 180°, 360° − Z.
struct CircleReading {
  double Horizontal = 0;
  double Zenith = 0;
};
CircleReading ToFaceOne(CircleReading reading);

// HD = SD · sin Z
double HorizontalDistance(double slopeDistance, double zenith);
// dH = SD · cos Z + instrument height − target height
double HeightDifference(double slopeDistance, double zenith, double instrumentHeight,
                        double targetHeight);
// The grid azimuth from one point to another, clockwise from north, in [0, 2π).
double GridAzimuth(const Coordinates& from, const Coordinates& to);
double HorizontalDistanceBetween(const Coordinates& from, const Coordinates& to);
// Orientation correction: the azimuth of the backsight less the circle reading on it.
double OrientationCorrection(double backsightAzimuth, double backsightCircle);
// N = N0 + HD · cos(azimuth), E = E0 + HD · sin(azimuth), Z = Z0 + dH
Coordinates PolarPoint(const Coordinates& station, double azimuth, double horizontalDistance,
                       double heightDifference);
