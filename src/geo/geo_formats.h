// The geo adapter's formats (LandXML), as entries of the exchange format registry.
#pragma once

#include <vector>

#include "exchange/format_table.h"

// The adapter's entries, in the order the dialogs list them.
std::vector<ExchangeFormatEntry> GeoExchangeFormats();

// Adds the adapter's formats to the program's table; a program calls it once at start, before
// anything reads the table. A second call adds nothing.
void RegisterGeoFormats();
