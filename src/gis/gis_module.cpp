// The module veltran-gis: coordinate reference systems through PROJ and GIS files through GDAL.
// Every call into either library is here; the programs load this module on first use
// (gis_formats.cpp), so neither library is loaded with a program that does not need it.
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include "gis/gis_module.h"

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* reason, std::string text) {
  // One line, whatever a library's message held.
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (reason) *reason = std::move(text);
  return false;
}

// ---- PROJ ---------------------------------------------------------------------------------------

// A context of its own per call: PROJ's contexts are not to be shared between threads, and PROJ's
// own messages stay off the terminal (the caller hears the reason instead).
struct ProjContext {
  ProjContext() { proj_log_level(context, PJ_LOG_NONE); }
  ~ProjContext() { proj_context_destroy(context); }
  ProjContext(const ProjContext&) = delete;
  ProjContext& operator=(const ProjContext&) = delete;
  std::string Error() const {
    const char* text = proj_context_errno_string(context, proj_context_errno(context));
    return text ? text : "unknown error";
  }
  PJ_CONTEXT* context = proj_context_create();
};

struct PjDeleter {
  void operator()(PJ* pj) const { proj_destroy(pj); }
};
using PjPtr = std::unique_ptr<PJ, PjDeleter>;

// "EPSG:4547", "ESRI:102100": an authority and a code, nothing PROJ would take as a definition
// of its own (a PROJ string may name grid files to read).
bool IsAuthorityCode(const std::string& code) {
  const std::size_t colon = code.find(':');
  if (colon == 0 || colon == std::string::npos || colon + 1 == code.size()) return false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (i == colon) continue;
    if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
  }
  return code.find(':', colon + 1) == std::string::npos;
}

bool DescribeSystem(const std::string& code, CoordinateSystemInfo* system, std::string* reason) {
  if (!IsAuthorityCode(code))
    return Fail(reason, "'" + code + "' is no coordinate system code (such as EPSG:4547)");
  ProjContext projContext;
  const PjPtr crs(proj_create(projContext.context, code.c_str()));
  if (!crs || !proj_is_crs(crs.get())) return Fail(reason, "unknown coordinate system " + code);
  system->Code = code;
  const char* name = proj_get_name(crs.get());
  system->Name = name ? name : code;
  return true;
}

bool ListProjectedSystems(std::vector<CoordinateSystemInfo>* systems, std::string* reason) {
  ProjContext projContext;
  PROJ_CRS_LIST_PARAMETERS* parameters = proj_get_crs_list_parameters_create();
  PJ_TYPE types[] = {PJ_TYPE_PROJECTED_CRS};
  parameters->types = types;
  parameters->typesCount = 1;
  parameters->allow_deprecated = 0;
  int count = 0;
  PROJ_CRS_INFO** list =
      proj_get_crs_info_list_from_database(projContext.context, "EPSG", parameters, &count);
  proj_get_crs_list_parameters_destroy(parameters);
  if (!list) return Fail(reason, "PROJ's database cannot be read: " + projContext.Error());
  systems->clear();
  systems->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const PROJ_CRS_INFO& info = *list[i];
    systems->push_back({std::string(info.auth_name) + ":" + info.code, info.name ? info.name : ""});
  }
  proj_crs_info_list_destroy(list);
  return true;
}

// A transform between two systems with the axes as a map has them: easting (longitude) first,
// northing (latitude) second, whatever order the systems' definitions list. Heights go through
// as they are.
class Transform {
 public:
  // `from` and `to` are codes or WKT.
  bool Make(const std::string& from, const std::string& to, std::string* reason) {
    PjPtr raw(proj_create_crs_to_crs(context_.context, from.c_str(), to.c_str(), nullptr));
    if (!raw) return Fail(reason, "no transform from " + Short(from) + " to " + Short(to));
    operation_.reset(proj_normalize_for_visualization(context_.context, raw.get()));
    if (!operation_) return Fail(reason, "no transform from " + Short(from) + " to " + Short(to));
    return true;
  }
  // x: easting or longitude, y: northing or latitude (degrees). False where PROJ cannot.
  bool Apply(double* x, double* y) const {
    PJ_COORD in = proj_coord(*x, *y, 0, HUGE_VAL);
    const PJ_COORD out = proj_trans(operation_.get(), PJ_FWD, in);
    if (!std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) return false;
    *x = out.xy.x;
    *y = out.xy.y;
    return true;
  }

 private:
  static std::string Short(const std::string& system) {
    return system.size() > 40 ? "the file's system" : system;
  }
  ProjContext context_;
  PjPtr operation_;
};

// ---- GDAL ---------------------------------------------------------------------------------------

void EnsureGdal() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's messages go to the caller as the reason, not to the terminal.
struct QuietGdal {
  QuietGdal() {
    EnsureGdal();
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
  }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

std::string GdalMessage(const std::string& fallback) {
  const char* text = CPLGetLastErrorMsg();
  return text && *text ? std::string(text) : fallback;
}

const char* DriverName(GisFileKind kind) {
  switch (kind) {
    case GisFileKind::GeoPackage: return "GPKG";
    case GisFileKind::Shapefile: return "ESRI Shapefile";
    case GisFileKind::Kml: return "KML";
    case GisFileKind::GeoJson: return "GeoJSON";
  }
  return "";
}

const char* KindName(GisFileKind kind) {
  switch (kind) {
    case GisFileKind::GeoPackage: return "GeoPackage";
    case GisFileKind::Shapefile: return "Shapefile";
    case GisFileKind::Kml: return "KML";
    case GisFileKind::GeoJson: return "GeoJSON";
  }
  return "";
}

bool LongitudeLatitude(GisFileKind kind) {
  return kind == GisFileKind::Kml || kind == GisFileKind::GeoJson;
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
      return false;
  return true;
}

bool SameNoCase(const char* a, const std::string& b) {
  const std::size_t size = std::char_traits<char>::length(a);
  if (size != b.size()) return false;
  for (std::size_t i = 0; i < size; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string RandomSuffix() {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  const std::lock_guard<std::mutex> lock(mutex);
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kLetters[generator() % (sizeof kLetters - 1)];
  return suffix;
}

// A temporary name beside the target, where nothing is: the export goes there and is renamed
// over the target once whole, so a failed export leaves no half file.
fs::path TemporaryBeside(const fs::path& target, const std::string& extension) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  for (;;) {
    fs::path candidate = folder / (".vt-gis-" + RandomSuffix() + extension);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

// The file a target names: a symbolic link stays a link, and the file it leads to is written.
fs::path WrittenPath(const std::string& path) {
  std::error_code ec;
  const fs::path target(path);
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) return resolved;
  }
  return target;
}

struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// The file's features for the job's points. False with the reason; the dataset is then left as
// it stands, for the caller to remove.
bool WriteDataset(const GisWriteRequest& request, const fs::path& file, std::string* reason) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(DriverName(request.Kind));
  if (!driver)
    return Fail(reason, std::string("GDAL has no ") + KindName(request.Kind) + " driver");

  OGRSpatialReference system;
  system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  bool known = false;
  Transform toLongitudeLatitude;
  if (LongitudeLatitude(request.Kind)) {
    if (request.CoordinateSystem.empty())
      return Fail(reason, std::string("a ") + KindName(request.Kind) +
                              " file needs the job's coordinate system");
    CoordinateSystemInfo info;
    if (!DescribeSystem(request.CoordinateSystem, &info, reason)) return false;
    if (!toLongitudeLatitude.Make(request.CoordinateSystem, "EPSG:4326", reason)) return false;
    system.importFromEPSG(4326);
    known = true;
  } else if (!request.CoordinateSystem.empty()) {
    CoordinateSystemInfo info;
    if (!DescribeSystem(request.CoordinateSystem, &info, reason)) return false;
    if (system.SetFromUserInput(request.CoordinateSystem.c_str()) != OGRERR_NONE)
      return Fail(reason, "unknown coordinate system " + request.CoordinateSystem);
    known = true;
  }

  CPLStringList datasetOptions, layerOptions;
  switch (request.Kind) {
    case GisFileKind::Kml: datasetOptions.SetNameValue("NameField", "name"); break;
    case GisFileKind::GeoJson:
      layerOptions.SetNameValue("RFC7946", "YES");
      layerOptions.SetNameValue("COORDINATE_PRECISION", "10");
      break;
    case GisFileKind::Shapefile: layerOptions.SetNameValue("ENCODING", "UTF-8"); break;
    case GisFileKind::GeoPackage: break;
  }
  DatasetPtr dataset(driver->Create(file.c_str(), 0, 0, 0, GDT_Unknown, datasetOptions.List()));
  if (!dataset) return Fail(reason, GdalMessage("the file cannot be created"));
  OGRLayer* layer = dataset->CreateLayer(request.LayerName.c_str(), known ? &system : nullptr,
                                         wkbPoint25D, layerOptions.List());
  if (!layer) return Fail(reason, GdalMessage("the layer cannot be created"));

  const bool shapefile = request.Kind == GisFileKind::Shapefile;
  for (const char* name : {"name", "code"}) {
    OGRFieldDefn field(name, OFTString);
    if (shapefile) field.SetWidth(80);
    if (layer->CreateField(&field) != OGRERR_NONE)
      return Fail(reason, GdalMessage("the fields cannot be made"));
  }
  for (const char* name : {"n", "e", "z"}) {
    OGRFieldDefn field(name, OFTReal);
    if (shapefile) {
      field.SetWidth(16);
      field.SetPrecision(4);
    }
    if (layer->CreateField(&field) != OGRERR_NONE)
      return Fail(reason, GdalMessage("the fields cannot be made"));
  }

  const bool transaction = dataset->StartTransaction() == OGRERR_NONE;
  std::size_t number = 0;
  for (const GisPlacedPoint& point : *request.Points) {
    ++number;
    OGRFeature feature(layer->GetLayerDefn());
    feature.SetField("name", point.Name.c_str());
    feature.SetField("code", point.Code.c_str());
    if (point.Placed) {
      feature.SetField("n", point.N);
      feature.SetField("e", point.E);
    }
    if (point.HasZ) feature.SetField("z", point.Z);
    if (point.Placed) {
      double x = point.E, y = point.N;
      if (LongitudeLatitude(request.Kind) && !toLongitudeLatitude.Apply(&x, &y))
        return Fail(reason, "point " + std::to_string(number) + " (" + point.Name +
                                ") cannot be transformed into longitude and latitude");
      OGRPoint place(x, y, point.HasZ ? point.Z : 0.0);
      feature.SetGeometry(&place);
    }
    if (layer->CreateFeature(&feature) != OGRERR_NONE)
      return Fail(reason, GdalMessage("point " + std::to_string(number) + " cannot be written"));
  }
  if (transaction && dataset->CommitTransaction() != OGRERR_NONE)
    return Fail(reason, GdalMessage("the file cannot be written"));
  CPLErrorReset();
  dataset.reset();
  if (CPLGetLastErrorType() >= CE_Failure)
    return Fail(reason, GdalMessage("the file cannot be written"));
  return true;
}

// A Shapefile's set: the .shp and the files beside it, written in a folder of their own beside
// the target and then renamed over the target's set, each whole. A .prj of an earlier export is
// removed when the job's system is not known now.
bool WriteShapefile(const GisWriteRequest& request, const fs::path& target, std::string* reason) {
  if (!EndsWithNoCase(target.filename().string(), ".shp"))
    return Fail(reason, "a Shapefile's name ends in .shp: " + target.string());
  std::error_code ec;
  const fs::path folder = TemporaryBeside(target, "");
  if (!fs::create_directory(folder, ec))
    return Fail(reason, "Cannot create file " + target.string() + ": " + ec.message());
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } cleanup{folder};
  if (!WriteDataset(request, folder / target.filename(), reason)) return false;

  const std::string stem = target.stem().string();
  const fs::path targetFolder = target.parent_path();
  std::vector<fs::path> written;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
    written.push_back(entry.path().filename());
  if (ec) return Fail(reason, "Cannot create file " + target.string() + ": " + ec.message());
  for (const fs::path& name : written) {
    fs::rename(folder / name, targetFolder / name, ec);
    if (ec)
      return Fail(reason,
                  "Cannot create file " + (targetFolder / name).string() + ": " + ec.message());
  }
  if (request.CoordinateSystem.empty()) {
    for (const char* extension : {".prj", ".PRJ"})
      fs::remove(targetFolder / (stem + extension), ec);
  }
  return true;
}

bool WriteFile(const GisWriteRequest& request, std::string* reason) {
  const QuietGdal quiet;
  const fs::path target = WrittenPath(request.Path);
  if (request.Kind == GisFileKind::Shapefile) return WriteShapefile(request, target, reason);
  const fs::path file = TemporaryBeside(target, target.extension().string());
  if (!WriteDataset(request, file, reason)) {
    std::error_code ignored;
    fs::remove(file, ignored);
    return false;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(file, ignored);
    return Fail(reason, "Cannot create file " + target.string() + ": " + ec.message());
  }
  return true;
}

// The field called `wanted`, else one so called in another letter case; -1 where the layer has
// none.
int FieldIndex(OGRFeatureDefn* definition, const std::string& wanted) {
  for (int i = 0; i < definition->GetFieldCount(); ++i)
    if (wanted == definition->GetFieldDefn(i)->GetNameRef()) return i;
  for (int i = 0; i < definition->GetFieldCount(); ++i)
    if (SameNoCase(definition->GetFieldDefn(i)->GetNameRef(), wanted)) return i;
  return -1;
}

std::string FieldNames(OGRFeatureDefn* definition) {
  std::string names;
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    if (!names.empty()) names += ", ";
    names += definition->GetFieldDefn(i)->GetNameRef();
  }
  return names.empty() ? "none" : names;
}

// The field chosen for a name or code: the one the user named (which must be there), else the
// usual one where there is one.
bool ChosenField(OGRFeatureDefn* definition, const std::string& chosen, const char* usual,
                 int* index, std::string* reason) {
  *index = FieldIndex(definition, chosen.empty() ? usual : chosen);
  if (*index < 0 && !chosen.empty())
    return Fail(reason, "the file has no field '" + chosen +
                            "' (its fields: " + FieldNames(definition) + ")");
  return true;
}

std::string FieldText(const OGRFeature& feature, int index) {
  if (index < 0 || !feature.IsFieldSetAndNotNull(index)) return {};
  return feature.GetFieldAsString(index);
}

// A height from a field: a number, or a text that is one as a whole.
bool FieldNumber(const OGRFeature& feature, int index, double* value) {
  if (index < 0 || !feature.IsFieldSetAndNotNull(index)) return false;
  const OGRFieldType type = feature.GetFieldDefnRef(index)->GetType();
  if (type == OFTReal || type == OFTInteger || type == OFTInteger64) {
    *value = feature.GetFieldAsDouble(index);
    return std::isfinite(*value);
  }
  const char* text = feature.GetFieldAsString(index);
  char* end = nullptr;
  *value = CPLStrtod(text, &end);
  return end != text && *end == '\0' && std::isfinite(*value);
}

// The layer's system as PROJ takes it: its code where it has one, else its WKT; empty where the
// layer has none.
std::string LayerSystem(OGRLayer* layer) {
  const OGRSpatialReference* system = layer->GetSpatialRef();
  if (!system) return {};
  const char* authority = system->GetAuthorityName(nullptr);
  const char* code = system->GetAuthorityCode(nullptr);
  if (authority && code) return std::string(authority) + ":" + code;
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
  if (system->exportToWkt(&wkt, options) != OGRERR_NONE || !wkt) {
    CPLFree(wkt);
    return {};
  }
  std::string text(wkt);
  CPLFree(wkt);
  return text;
}

bool ReadFile(const GisReadRequest& request, GisReadResult* result, std::string* reason) {
  const QuietGdal quiet;
  // GDAL takes names beginning /vsi as its virtual file systems, some of them on the network: a
  // path names a file here and nothing else.
  std::error_code ec;
  if (request.Path.rfind("/vsi", 0) == 0 || !fs::is_regular_file(request.Path, ec))
    return Fail(reason, "Cannot open file " + request.Path);
  if (request.CoordinateSystem.empty() && !request.FromCoordinateSystem.empty())
    return Fail(reason,
                "the file's coordinate system is given, but not the job's to transform into "
                "(--crs)");
  for (const std::string* system : {&request.CoordinateSystem, &request.FromCoordinateSystem}) {
    CoordinateSystemInfo info;
    if (!system->empty() && !DescribeSystem(*system, &info, reason)) return false;
  }

  const char* drivers[] = {DriverName(request.Kind), nullptr, nullptr};
  if (request.Kind == GisFileKind::Kml) drivers[1] = "LIBKML";
  const DatasetPtr dataset(GDALDataset::Open(
      request.Path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
  if (!dataset)
    return Fail(reason, std::string("the file is not a ") + KindName(request.Kind) + " file (" +
                            GdalMessage("GDAL cannot read it") + ")");

  result->Features.clear();
  result->MorePoints = false;
  std::size_t number = 0, points = 0;
  for (OGRLayer* layer : dataset->GetLayers()) {
    OGRFeatureDefn* definition = layer->GetLayerDefn();
    int nameIndex = -1, codeIndex = -1;
    if (!ChosenField(definition, request.NameField, "name", &nameIndex, reason) ||
        !ChosenField(definition, request.CodeField, "code", &codeIndex, reason))
      return false;
    const int zIndex = FieldIndex(definition, "z");

    std::unique_ptr<Transform> transform;
    if (!request.CoordinateSystem.empty()) {
      const std::string from =
          request.FromCoordinateSystem.empty() ? LayerSystem(layer) : request.FromCoordinateSystem;
      if (from.empty())
        return Fail(reason,
                    "the file does not say which coordinate system its points are in: name it "
                    "(--from-crs)");
      transform = std::make_unique<Transform>();
      if (!transform->Make(from, request.CoordinateSystem, reason)) return false;
    }

    layer->ResetReading();
    for (;;) {
      std::unique_ptr<OGRFeature> feature(layer->GetNextFeature());
      if (!feature) break;
      GisFeature out;
      out.Number = ++number;
      const OGRGeometry* geometry = feature->GetGeometryRef();
      if (geometry && !geometry->IsEmpty() && wkbFlatten(geometry->getGeometryType()) != wkbPoint) {
        out.Kind = GisFeature::Shape::NotPoint;
        result->Features.push_back(std::move(out));
        continue;
      }
      if (points == request.MaxPoints) {
        result->MorePoints = true;
        return true;
      }
      ++points;
      out.Name = FieldText(*feature, nameIndex);
      out.Code = FieldText(*feature, codeIndex);
      if (!geometry || geometry->IsEmpty()) {
        out.Kind = GisFeature::Shape::NoPlace;
      } else {
        const OGRPoint* point = geometry->toPoint();
        double x = point->getX(), y = point->getY();
        // The height of a 3D point, else of the field z. A 3D point at height 0 beside a field z
        // that holds a height is a 2D point of a layer that holds 3D points too (GDAL gives every
        // point of such a layer a height), or of a file that keeps heights in a field alone.
        out.HasZ = point->Is3D() && std::isfinite(point->getZ());
        out.Z = out.HasZ ? point->getZ() : 0.0;
        double field = 0;
        if ((!out.HasZ || out.Z == 0.0) && FieldNumber(*feature, zIndex, &field)) {
          out.HasZ = true;
          out.Z = field;
        }
        if (!std::isfinite(x) || !std::isfinite(y))
          out.Kind = GisFeature::Shape::NoPlace;
        else if (transform && !transform->Apply(&x, &y))
          out.Kind = GisFeature::Shape::NotTransformed;
        out.E = x;
        out.N = y;
      }
      result->Features.push_back(std::move(out));
    }
  }
  return true;
}

// The module's functions catch what a library or the standard library throws (a full disk, no
// memory): a reason for the caller, never an exception through the module's edge.
template <typename... Args>
bool Guarded(bool (*function)(Args..., std::string*), Args... args, std::string* reason) {
  try {
    return function(args..., reason);
  } catch (const std::exception& error) {
    return Fail(reason, error.what());
  } catch (...) {
    return Fail(reason, "unknown error in the GIS module");
  }
}

bool SafeProjectedSystems(std::vector<CoordinateSystemInfo>* systems, std::string* reason) {
  return Guarded<std::vector<CoordinateSystemInfo>*>(ListProjectedSystems, systems, reason);
}
bool SafeDescribe(const std::string& code, CoordinateSystemInfo* system, std::string* reason) {
  return Guarded<const std::string&, CoordinateSystemInfo*>(DescribeSystem, code, system, reason);
}
bool SafeWrite(const GisWriteRequest& request, std::string* reason) {
  return Guarded<const GisWriteRequest&>(WriteFile, request, reason);
}
bool SafeRead(const GisReadRequest& request, GisReadResult* result, std::string* reason) {
  return Guarded<const GisReadRequest&, GisReadResult*>(ReadFile, request, result, reason);
}

constexpr GisModule kModule{SafeProjectedSystems, SafeDescribe, SafeWrite, SafeRead};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GisModule* VeltranGisModuleV1() {
  static_assert(std::is_same_v<decltype(VeltranGisModuleV1), GisModuleEntry>);
  return &kModule;
}
