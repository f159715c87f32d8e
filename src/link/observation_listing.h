// Observation records (binary observation, and the text records of coordinates, distances, angles
// and stations) turned into the readable lines of an observation listing. Each appender returns
// the GBK lines that the download appends to the document, separator line first.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"

using ListingLines = std::vector<std::string>;

// The line that opens every block: 60 "-".
const std::string& ListingSeparator();

ListingLines AppendBinaryObservation(const EditionProfile& profile, const std::string& payload);
ListingLines AppendCoordinateObservation(const EditionProfile& profile, const std::string& payload);
ListingLines AppendDistanceObservation(const EditionProfile& profile, const std::string& payload);
ListingLines AppendAngleObservation(const EditionProfile& profile, const std::string& payload);
ListingLines AppendStationObservation(const EditionProfile& profile, const std::string& payload);

// An instrument angle text "ddd.mmss" as degrees, minutes and seconds with the GBK signs
// (123.4530 gives 123°45′30″). A text without a point is returned unchanged.
std::string FormatDmsText(const std::string& angle);
