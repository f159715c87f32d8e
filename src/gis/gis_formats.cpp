// The GIS adapter's rows of the exchange format registry and its catalogue of systems, over the
// module veltran-gis.
#include "gis/gis_formats.h"

#include <algorithm>
#include <filesystem>

#include "exchange/coordinate_systems.h"
#include "gis/gis_points.h"
#include "modules/module_loader.h"
#include "text/failure.h"

namespace {

// Module is set on success; Reason is set only when loading failed.
struct LoadedModule {
  const GisModule* Module = nullptr;
  std::string Reason;
};

const LoadedModule& Loaded() {
  // Initialised once, by the first caller. A failure is kept as well, so later calls neither retry
  // nor change the reason.
  static const LoadedModule loaded = [] {
    LoadedModule out;
    std::string error;
    GisModuleEntry* entry = LoadAdapter<GisModuleEntry>(kGisModule, kGisModuleEntry, &error);
    // An entry that returns null counts as a failed load, reported as "it gave no functions" when
    // the loader gave no error.
    if (entry) out.Module = entry();
    if (!out.Module)
      out.Reason = "the GIS part (" + std::string(kGisModule) + ") cannot be loaded: " +
                   (error.empty() ? std::string("it gave no functions") : error);
    return out;
  }();
  return loaded;
}

// The file's one layer is named after the file.
std::string LayerName(const std::string& path) {
  // "site.gpkg" gives the layer "site"; a path with an empty stem gives "points".
  const std::string stem = std::filesystem::path(path).stem().string();
  return stem.empty() ? std::string("points") : stem;
}

ExportFileWriter WriterFor(GisFileKind kind) {
  // The module is loaded when a file is written, not when the entry is registered.
  return [kind](const std::vector<JobLine>& lines, const ExportContext& context,
                const std::string& path, std::string* reason) {
    const GisModule* module = LoadGisModule(reason);
    if (!module) return false;
    const std::vector<GisPlacedPoint> points = GisPointsOfJob(lines);
    GisWriteRequest request;
    request.Kind = kind;
    request.Path = path;
    request.LayerName = LayerName(path);
    request.CoordinateSystem = context.CoordinateSystem;
    // Points to a local vector, valid only for the Write call below.
    request.Points = &points;
    return module->Write(request, reason);
  };
}

ImportFileReader ReaderFor(GisFileKind kind) {
  return
      [kind](const EditionProfile& profile, const std::string& path, const ImportOptions& options) {
        // Prefilled as Failed, so a loading or reading failure returns it with its Detail already
        // written.
        ImportResult failed;
        failed.Status = ImportStatus::Failed;
        const GisModule* module = LoadGisModule(&failed.Detail);
        if (!module) return failed;
        GisReadRequest request;
        request.Kind = kind;
        request.Path = path;
        request.CoordinateSystem = options.CoordinateSystem;
        request.FromCoordinateSystem = options.FromCoordinateSystem;
        request.NameField = options.NameField;
        request.CodeField = options.CodeField;
        // A negative MaxRecords lets no points through.
        request.MaxPoints = static_cast<std::size_t>(std::max(profile.MaxRecords, 0));
        GisReadResult read;
        if (!module->Read(request, &read, &failed.Detail)) return failed;
        return JobOfGisFeatures(profile, read);
      };
}

CoordinateSystemCatalog GisCatalog() {
  CoordinateSystemCatalog catalog;
  // Both catalogue functions load the module only when first asked, and fail with its reason when
  // it cannot be loaded.
  catalog.ProjectedSystems = [](std::vector<CoordinateSystemInfo>* systems, std::string* reason) {
    const GisModule* module = LoadGisModule(reason);
    return module && module->ProjectedSystems(systems, reason);
  };
  catalog.Describe = [](const std::string& code, CoordinateSystemInfo* system,
                        std::string* reason) {
    const GisModule* module = LoadGisModule(reason);
    return module && module->Describe(code, system, reason);
  };
  return catalog;
}

}  // namespace

const GisModule* LoadGisModule(std::string* reason) {
  const LoadedModule& loaded = Loaded();
  // The same stored reason is written on every failing call.
  if (!loaded.Module) FailWith(reason, loaded.Reason);
  return loaded.Module;
}

std::vector<ExchangeFormatEntry> GisExchangeFormats() {
  // Offered where the program exchanges with other programs at all: the early English edition
  // has no such export or import.
  const std::vector<EditionId> editions{EditionId::Chinese, EditionId::English};
  auto entry = [&](const char* name, const char* pattern, TextId description, GisFileKind kind,
                   bool longitudeLatitude) {
    return ExchangeFormatEntry{.Name = name,
                               .Pattern = pattern,
                               .Description = description,
                               .ExportedIn = editions,
                               .ImportedIn = editions,
                               .CarriesCoordinateSystem = true,
                               .NeedsCoordinateSystem = longitudeLatitude,
                               .FileWriter = WriterFor(kind),
                               .FileReader = ReaderFor(kind)};
  };
  return {
      entry("gpkg", "*.gpkg", TextId::FilterGeoPackage, GisFileKind::GeoPackage, false),
      entry("shp", "*.shp", TextId::FilterShapefile, GisFileKind::Shapefile, false),
      entry("kml", "*.kml", TextId::FilterKml, GisFileKind::Kml, true),
      entry("geojson", "*.geojson", TextId::FilterGeoJson, GisFileKind::GeoJson, true),
  };
}

void RegisterGisFormats() {
  static const bool registered = [] {
    // The catalogue is set before any format is added. Registration stops at the first entry the
    // table refuses, and is not tried again on a later call.
    SetCoordinateSystemCatalog(GisCatalog());
    for (ExchangeFormatEntry& entry : GisExchangeFormats())
      if (!RegisterExchangeFormat(std::move(entry))) return false;
    return true;
  }();
  static_cast<void>(registered);
}
