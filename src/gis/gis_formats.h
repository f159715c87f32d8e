// The GIS adapter's program part: the GIS formats (GeoPackage, Shapefile, KML, GeoJSON) as
// entries of the exchange format registry, and the coordinate system catalogue, both through the
// module veltran-gis, which is loaded on the first call that needs it. This part links neither
// PROJ nor GDAL.
#pragma once

#include <string>
#include <vector>

#include "exchange/format_table.h"
#include "gis/gis_module.h"

// The adapter's entries, in the order the dialogs list them.
std::vector<ExchangeFormatEntry> GisExchangeFormats();

// Adds the adapter's formats to the program's table and lends the program the catalogue of
// coordinate systems; a program calls it once at start, before anything reads the table. A
// second call does nothing. Loads nothing.
void RegisterGisFormats();

// The module, loaded on the first call and kept; null, with one line in *reason (the same every
// call), where it cannot be loaded.
const GisModule* LoadGisModule(std::string* reason);
