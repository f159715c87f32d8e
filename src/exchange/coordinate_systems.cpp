// The catalogue the GIS adapter lends the program.
#include "exchange/coordinate_systems.h"

#include <optional>
#include <utility>

namespace {

std::optional<CoordinateSystemCatalog>& Lent() {
  static std::optional<CoordinateSystemCatalog> catalog;
  return catalog;
}

}  // namespace

void SetCoordinateSystemCatalog(CoordinateSystemCatalog catalog) { Lent() = std::move(catalog); }

const CoordinateSystemCatalog* CoordinateSystems() { return Lent() ? &*Lent() : nullptr; }
