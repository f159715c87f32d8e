// Coordinate reference systems as the program's dialogs and commands see them. The core knows no
// projection library: the GIS adapter, where it is built, lends its catalogue when a program
// starts (SetCoordinateSystemCatalog), and loads its library only when the catalogue is first
// asked. Without the adapter there is no catalogue, and no system can be chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"

struct CoordinateSystemInfo {
  std::string Code;  // "EPSG:4547"
  std::string Name;  // UTF-8: "CGCS2000 / 3-degree Gauss-Kruger CM 114E"
};

struct CoordinateSystemCatalog {
  // Every projected system the library knows, by code. False, with one line of UTF-8 in
  // *reason, when the library cannot be loaded or asked.
  std::function<bool(std::vector<CoordinateSystemInfo>* systems, std::string* reason)>
      ProjectedSystems;
  // The system a code ("EPSG:4547") names, any the library knows (projected or not). False,
  // with one line of UTF-8 in *reason, for a code it does not know or a library it cannot load.
  std::function<bool(const std::string& code, CoordinateSystemInfo* system, std::string* reason)>
      Describe;
};

// Lends the program the adapter's catalogue; a program calls it once at start.
void SetCoordinateSystemCatalog(CoordinateSystemCatalog catalog);

// The catalogue lent, or null where no adapter lent one.
const CoordinateSystemCatalog* CoordinateSystems();
