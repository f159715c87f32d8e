// The geo adapter's rows of the exchange format registry.
#include "geo/geo_formats.h"

#include "geo/landxml.h"

std::vector<ExchangeFormatEntry> GeoExchangeFormats() {
  // Offered where the program exchanges with other programs at all: the early English edition
  // has no such export or import.
  const std::vector<EditionId> editions{EditionId::Chinese, EditionId::English};
  return {
      {.Name = kLandXmlFormatName,
       .Pattern = "*.xml",
       .Description = TextId::FilterLandXml,
       .Writer = WriteLandXmlFile,
       .Reader = ReadLandXmlJob,
       .ExportedIn = editions,
       .ImportedIn = editions,
       .CarriesCoordinateSystem = true},
  };
}

void RegisterGeoFormats() {
  static const bool registered = [] {
    for (ExchangeFormatEntry& entry : GeoExchangeFormats())
      if (!RegisterExchangeFormat(std::move(entry))) return false;
    return true;
  }();
  static_cast<void>(registered);
}
