// LandXML 1.2: a job's points as CgPoint elements ("northing easting elevation", name and code
// as attributes), written and read through pugixml.
#pragma once

#include <string>
#include <vector>

#include "exchange/format_table.h"

inline constexpr char kLandXmlFormatName[] = "landxml";

// The whole file: Units (metres), the CoordinateSystem where the job's system is known (its
// EPSG code for "EPSG:NNNN"), and one CgPoint per job line in the job's order. Names and codes
// go from GBK to UTF-8; coordinates go as the job holds them.
std::string WriteLandXmlFile(const std::vector<JobLine>& lines, const ExportContext& context);

// Every CgPoint of a LandXML file, in the file's order, becomes a job line: its coordinates from
// its own text or from the point its pntRef names. A point whose coordinates cannot be read
// becomes a line without coordinates (no record, counted by the import's report). Fails on a
// file that is not well-formed XML or has no LandXML root.
ImportResult ReadLandXmlBytes(const EditionProfile& profile, const std::string& bytes);

// The same as the format table's reader.
ImportResult ReadLandXmlJob(const EditionProfile& profile, const ImportSource& file);
