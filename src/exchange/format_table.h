// The exchange formats, listed once: the name the command line takes for each, which way each
// goes, and the pattern of its file dialog entry. Which of them an edition offers is that
// edition's own list (EditionOffersExport / EditionOffersImport); the dialogs' descriptions are
// texts of their own.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"

struct ExchangeFormatEntry {
  ExchangeFormat Format;
  const char* Name;  // on the command line: "pts", "scs2002", ...
  bool Exports;
  bool Imports;
  const char* Pattern;  // "*.pts"; empty for the user-defined layout, whose extension is its own
};

// Every format once, in the order the command line lists them.
const std::vector<ExchangeFormatEntry>& ExchangeFormatTable();

// The row of a format; every format has one.
const ExchangeFormatEntry& ExchangeFormatRow(ExchangeFormat format);

// The format a command-line name stands for; names are exact ("CSV" is none). False, and
// *format untouched, for a name that is none.
[[nodiscard]] bool ExchangeFormatByName(const std::string& name, ExchangeFormat* format);

// The names of every format that exports (imports), in table order, each after a blank but the
// first: "pts scs2002 sv300 cass csv dxf user".
std::string ExportFormatNames();
std::string ImportFormatNames();
