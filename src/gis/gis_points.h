// A job's lines as a GIS file's points and back: the part of the GIS formats that needs neither
// PROJ nor GDAL, and takes what GDAL hands back as it comes.
#pragma once

#include <vector>

#include "edition/edition_profile.h"
#include "exchange/import_result.h"
#include "gis/gis_module.h"
#include "job/job_line.h"

// Every job line that holds anything, in the job's order: names and codes in UTF-8, N, E and Z
// where they are numbers as a whole.
std::vector<GisPlacedPoint> GisPointsOfJob(const std::vector<JobLine>& lines);

// The features the module read as job lines: a point each (names and codes in GBK, cut to the
// job's columns; coordinates as the job holds them), at most the edition's job size. A point
// without a name, without a place or that could not be transformed becomes a line without a
// record, and every such point and every feature that is not a point is named by its number in
// the report (Notes.PointsWithoutRecord).
ImportResult JobOfGisFeatures(const EditionProfile& profile, const GisReadResult& read);
