// The import entries of the instruments' observation files: each survey reader is a format of the
// exchange table, and "auto" finds the reader from the file's first lines. Their import reduces
// the observations to coordinates (survey/) and hands the report back with the job lines.
#pragma once

#include <string_view>
#include <vector>

#include "exchange/format_table.h"

// The name of the entry that finds the reader from the file's content.
inline constexpr const char kDetectObservationFormat[] = "auto";

// The entries in the order of the import dialog's list: "auto" first, then one per reader.
std::vector<ExchangeFormatEntry> ObservationImportFormats();

// Reduces the file with the survey reader of that name ("auto": the one its first lines show)
// into at most the edition's capacity of job lines. Failed, with one line in the edition's words,
// for a file no reader recognises (auto) and for one of which the reader can use nothing.
ImportResult ImportObservations(const EditionProfile& profile, const ImportSource& file,
                                std::string_view readerName, const ImportOptions& options);
