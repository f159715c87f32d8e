// Stand-ins for what the GIS adapter adds to a program: two formats a library writes and reads at
// a path (one whose file records the job's system, one that needs it), which note what they were
// given, and a catalogue of coordinate systems made by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/coordinate_systems.h"
#include "exchange/exchange_formats.h"
#include "exchange/format_table.h"
#include "text/files.h"

namespace fake_gis {

inline constexpr char kCarrying[] = "fake-gpkg";  // records the system; unknown allowed
inline constexpr char kNeeding[] = "fake-kml";    // writes longitude and latitude

// What the formats' writer and reader were last given.
struct Seen {
  int Writes = 0;
  std::string WrittenSystem;
  std::vector<JobLine> WrittenLines;
  int Reads = 0;
  ImportOptions ReadOptions;
};

inline Seen& Record() {
  static Seen seen;
  return seen;
}

// The file holds the system given and the names of the points, a line each.
inline bool WriteFake(const std::vector<JobLine>& lines, const ExportContext& context,
                      const std::string& path, std::string* reason) {
  Seen& seen = Record();
  ++seen.Writes;
  seen.WrittenSystem = context.CoordinateSystem;
  seen.WrittenLines = lines;
  std::string bytes = context.CoordinateSystem + "\n";
  for (const JobLine& line : lines) bytes += JobLineName(line) + "\n";
  if (WriteFileAtomically(path, bytes)) return true;
  *reason = "cannot write " + path;
  return false;
}

// Every file reads as the same two points.
inline ImportResult ReadFake(const EditionProfile&, const std::string&,
                             const ImportOptions& options) {
  Seen& seen = Record();
  ++seen.Reads;
  seen.ReadOptions = options;
  ImportResult result;
  result.Status = ImportStatus::Imported;
  result.Lines = {MakeJobLine("G1", "TREE", "3380000.000", "38500000.000", "12.500"),
                  MakeJobLine("G2", "", "3380010.000", "38500010.000", "12.750")};
  return result;
}

// Adds the two formats to the program's table, for the Chinese and English editions, once.
inline void RegisterFormats() {
  static const bool registered = [] {
    const std::vector<EditionId> editions{EditionId::Chinese, EditionId::English};
    bool added = RegisterExchangeFormat({.Name = kCarrying,
                                         .Pattern = "*.gpkg",
                                         .Description = TextId::FilterLandXml,
                                         .ExportedIn = editions,
                                         .ImportedIn = editions,
                                         .CarriesCoordinateSystem = true,
                                         .FileWriter = WriteFake,
                                         .FileReader = ReadFake});
    added = added && RegisterExchangeFormat({.Name = kNeeding,
                                             .Pattern = "*.kml",
                                             .Description = TextId::FilterCadDxf,
                                             .ExportedIn = editions,
                                             .NeedsCoordinateSystem = true,
                                             .FileWriter = WriteFake});
    return added;
  }();
  EXPECT_TRUE(registered);
}

// A catalogue, not in the order a chooser lists it, with CGCS2000 zones among other systems.
inline std::vector<CoordinateSystemInfo> HandMadeSystems() {
  return {{"EPSG:32650", "WGS 84 / UTM zone 50N"},
          {"EPSG:2000", "Anguilla 1957 / British West Indies Grid"},
          {"EPSG:4547", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"},
          {"EPSG:4491", "CGCS2000 / Gauss-Kruger zone 13"},
          {"EPSG:4513", "CGCS2000 / 3-degree Gauss-Kruger zone 25"},
          {"EPSG:4548", "CGCS2000 / 3-degree Gauss-Kruger CM 117E"},
          {"EPSG:27700", "OSGB36 / British National Grid"}};
}

inline void LendCatalogue(std::vector<CoordinateSystemInfo> systems) {
  CoordinateSystemCatalog catalog;
  catalog.ProjectedSystems = [systems](std::vector<CoordinateSystemInfo>* out, std::string*) {
    *out = systems;
    return true;
  };
  catalog.Describe = [systems](const std::string& code, CoordinateSystemInfo* out,
                               std::string* reason) {
    for (const CoordinateSystemInfo& s : systems)
      if (s.Code == code) {
        *out = s;
        return true;
      }
    *reason = "unknown code " + code;
    return false;
  };
  SetCoordinateSystemCatalog(std::move(catalog));
}

// A catalogue whose library cannot be loaded.
inline void LendFailingCatalogue(const std::string& why) {
  CoordinateSystemCatalog catalog;
  catalog.ProjectedSystems = [why](std::vector<CoordinateSystemInfo>*, std::string* reason) {
    *reason = why;
    return false;
  };
  SetCoordinateSystemCatalog(std::move(catalog));
}

// As in a program built without the adapter: no catalogue to ask.
inline void LendNoCatalogue() { SetCoordinateSystemCatalog(CoordinateSystemCatalog{}); }

// The entry of a format in the edition's export or import dialog.
inline int FilterEntry(const std::vector<FileFilter>& filters, const char* name) {
  for (std::size_t i = 0; i < filters.size(); ++i)
    if (std::string(filters[i].Format.Name()) == name) return static_cast<int>(i);
  ADD_FAILURE() << name << " is not in the dialog's list";
  return 0;
}

}  // namespace fake_gis
