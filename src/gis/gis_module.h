// What the GIS adapter's program part hands to its module, veltran-gis, and gets back. The module
// holds every call into PROJ (coordinate reference systems) and GDAL (GIS files); the programs
// load it on the first call that needs it, so neither library starts with them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/coordinate_systems.h"

enum class GisFileKind { GeoPackage, Shapefile, Kml, GeoJson };

// A job line as a GIS file's point. Names and codes are UTF-8.
struct GisPlacedPoint {
  std::string Name;
  std::string Code;
  bool Placed = false;  // N and E are numbers: the point has a place
  double N = 0;         // the grid northing
  double E = 0;         // the grid easting
  bool HasZ = false;    // Z is a number
  double Z = 0;
};

struct GisWriteRequest {
  GisFileKind Kind = GisFileKind::GeoPackage;
  std::string Path;              // the file; for a Shapefile the .shp, the others beside it
  std::string LayerName;         // UTF-8
  std::string CoordinateSystem;  // the job's ("EPSG:4547"); empty: not known
  const std::vector<GisPlacedPoint>* Points = nullptr;
};

// A feature of a GIS file as the module read it.
struct GisFeature {
  enum class Shape {
    Point,     // E, N (and Z where HasZ) hold its place, in the job's system where one is asked
    NoPlace,   // no geometry, or a point without coordinates
    NotPoint,  // a line, a polygon, ...: skipped
    NotTransformed,  // a point the transform could not take into the job's system
  };
  std::size_t Number = 0;  // in the file, from 1 (layers in turn)
  Shape Kind = Shape::Point;
  std::string Name;  // UTF-8; empty where the feature has none
  std::string Code;  // UTF-8
  double N = 0;
  double E = 0;
  bool HasZ = false;  // from the geometry, else from a field z
  double Z = 0;
};

struct GisReadRequest {
  GisFileKind Kind = GisFileKind::GeoPackage;
  std::string Path;
  std::string CoordinateSystem;      // the job's, the points go into; empty: as the file has them
  std::string FromCoordinateSystem;  // the file's, over what the file says; empty: as it says
  std::string NameField;             // empty: the field "name" in any letter case
  std::string CodeField;             // empty: the field "code" in any letter case
  std::size_t MaxPoints = 0;         // points (of any Kind but NotPoint) read at most
};

struct GisReadResult {
  std::vector<GisFeature> Features;  // in the file's order
  bool MorePoints = false;           // the file holds more than MaxPoints points
};

// The module's functions. Every one returns false with one line of UTF-8 in *reason when it
// cannot do what it is asked; none throws.
struct GisModule {
  bool (*ProjectedSystems)(std::vector<CoordinateSystemInfo>* systems, std::string* reason);
  bool (*Describe)(const std::string& code, CoordinateSystemInfo* system, std::string* reason);
  bool (*Write)(const GisWriteRequest& request, std::string* reason);
  bool (*Read)(const GisReadRequest& request, GisReadResult* result, std::string* reason);
};

using GisModuleEntry = const GisModule*();

constexpr char kGisModule[] = "veltran-gis";
// The entry's name carries the version of the structures above, so that a module of another
// build is refused rather than misread.
constexpr char kGisModuleEntry[] = "VeltranGisModuleV1";
