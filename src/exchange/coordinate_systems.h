// Coordinate reference systems as the program's dialogs and commands see them. The core knows no
// projection library: the GIS adapter, where it is built, lends its catalogue when a program
// starts (SetCoordinateSystemCatalog), and loads its library only when the catalogue is first
// asked. Without the adapter there is no catalogue, and no system can be chosen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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

// ---- The list a dialog offers, and its search.

// Whether the code names one of the CGCS2000 Gauss-Kruger systems, EPSG:4491 to EPSG:4554: the
// 6-degree zones (4491-4501) and central meridians (4502-4512), the 3-degree zones (4513-4533)
// and central meridians (4534-4554).
bool IsCgcs2000GaussKruger(const std::string& code);

// The systems in the order the edition's chooser lists them: in the Chinese edition the CGCS2000
// Gauss-Kruger systems first, the 3-degree ones before the 6-degree ones; then EPSG's systems
// and those of other authorities, each by the number of its code ("EPSG:2000" before
// "EPSG:10000").
std::vector<CoordinateSystemInfo> OrderCoordinateSystems(const EditionProfile& profile,
                                                         std::vector<CoordinateSystemInfo> systems);

// The name the edition's chooser shows: in the Chinese edition a CGCS2000 Gauss-Kruger system's
// name is followed by what a Chinese surveyor calls it, its zone width, zone, central meridian
// and whether its eastings carry the zone number ("...（3度带，中央经线114°E，东坐标不含带号）");
// every other name is the catalogue's.
std::string ChooserName(const EditionProfile& profile, const CoordinateSystemInfo& system);

// Whether a system answers what was typed in the chooser's search box: every word of `query`
// (blank-separated, letter case aside) begins its code or the code's number ("epsg:45", "45" for
// "EPSG:4547"), or is found anywhere in its name. An empty query answers every system.
bool CoordinateSystemMatches(const CoordinateSystemInfo& system, std::string_view query);

// The positions in `systems` of those that match `query`, in their order, except that a system
// whose code is what was typed ("4547", "epsg:4547") comes first.
std::vector<std::size_t> MatchingCoordinateSystems(const std::vector<CoordinateSystemInfo>& systems,
                                                   std::string_view query);
