// Exchange layouts: the record writers and the export of a job, the import readers, and what the
// export and import dialogs show in each edition. The window only runs the dialogs.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "exchange/format_table.h"
#include "exchange/import_result.h"
#include "exchange/user_format.h"
#include "job/job_line.h"

// ---- Record writers: one job line in, one record's text out, without the final line end.

std::string FormatTopconPtsLine(const JobLine& line);  // name,E,N,Z,code
std::string FormatScs2002Record(
    const JobLine& line);                          // name, code, N, E, Z: five lines, each + CR LF
std::string FormatSv300Line(const JobLine& line);  // name,code,N,E,Z (the export adds the number)
std::string FormatCassLine(const JobLine& line);   // name,code,E,N,Z
std::string FormatCommaTextLine(const JobLine& line);  // name,code,N,E,Z
std::string FormatDxfEntities(const JobLine& line);    // a POINT and a TEXT entity, 24 lines

// ---- The writers and readers the format table names.

// One record a line, each followed by CR LF.
ExportWriter RecordPerLineWriter(std::string (*record)(const JobLine& line));
// The record count, five lines a record, and "E" last, without a line end after it.
std::string WriteScs2002File(const std::vector<JobLine>& lines, const ExportContext& context);
// Each record after its running number and a comma.
std::string WriteSv300File(const std::vector<JobLine>& lines, const ExportContext& context);
// A bare ENTITIES section: the entities of each record between its header and trailer.
std::string WriteDxfFile(const std::vector<JobLine>& lines, const ExportContext& context);
// A DXF for CAD programs: a header naming the edition's code page, so that a CAD program shows
// GBK names as the characters they are, a layer per feature code, and per record a point with
// its name and code as texts on its code's layer.
std::string WriteCadDxfFile(const std::vector<JobLine>& lines, const ExportContext& context);
// A feature code as a layer name CAD accepts: characters a layer name may not hold become "_",
// and a record without a code goes on layer "0".
std::string CadDxfLayerName(const std::string& code);
// Each record in the user's layout.
std::string WriteUserLayoutFile(const std::vector<JobLine>& lines, const ExportContext& context);

// Every line of the file becomes one job line, read by `parse`.
ImportReader RecordPerLineReader(JobLine (*parse)(const std::string& line));
// The same where a line may not read: the import fails at the first such line, with
// "Line <number> " + `why`.
ImportReader RecordPerLineReader(bool (*parse)(const std::string& line, JobLine* out),
                                 const char* why);
// The SCS2002 check and reading (ReadScs2002File), on a file read only as far as they need.
ImportResult ReadScs2002Job(const EditionProfile& profile, const ImportSource& file);

// The whole exported file for the job's lines (taken as given: the write-back, where the edition
// does it, comes first and is the caller's). Throws std::invalid_argument for a format the
// edition does not offer.
std::string ExportJobBytes(const EditionProfile& profile, const std::vector<JobLine>& lines,
                           ExchangeFormat format, const UserFormat& userFormat);
// The same for a job whose coordinates are in the given system ("EPSG:4547"; "" where unknown),
// for the formats that say so in the file.
std::string ExportJobBytes(const EditionProfile& profile, const std::vector<JobLine>& lines,
                           ExchangeFormat format, const UserFormat& userFormat,
                           const std::string& coordinateSystem);

// Writes the export of the job's lines to `path`: the format's bytes, whole or not at all, or
// the file (and the files beside it) the format's library writes. False, with one line of UTF-8
// in *reason, when nothing (or not all) could be written; a format that needs a coordinate
// system (NeedsCoordinateSystem) is refused without writing when `coordinateSystem` is empty.
// Throws std::invalid_argument for a format the edition does not offer.
[[nodiscard]] bool ExportJobToPath(const EditionProfile& profile, const std::vector<JobLine>& lines,
                                   ExchangeFormat format, const UserFormat& userFormat,
                                   const std::string& coordinateSystem, const std::string& path,
                                   std::string* reason);

// "The format 'kml' needs the job's coordinate system" (one line, UTF-8).
std::string NeedsCoordinateSystemText(ExchangeFormat format);

// ---- Import.

// Checks an SCS2002 file's lines and turns them into job lines (at most maxRecords). False when
// the file is not an SCS2002 file; *out is then untouched.
[[nodiscard]] bool ReadScs2002File(const std::vector<std::string>& lines, int maxRecords,
                                   std::vector<JobLine>* out);

// Reads the file's bytes in the given format into job lines, cut to the edition's capacity.
// Nothing of a previous job is involved: a caller replaces its job only on Imported.
// The options matter to formats of observations only.
ImportResult ImportJobLines(const EditionProfile& profile, ExchangeFormat format,
                            const std::string& fileBytes, const ImportOptions& options = {});

// The same for a file on disk; an unreadable file is Failed with "Cannot open file <path>". A
// format its library reads (FileReader) is read from the path by that library; ImportJobLines
// fails such a format, which has no bytes to read.
ImportResult ImportJobFile(const EditionProfile& profile, ExchangeFormat format,
                           const std::string& path, const ImportOptions& options = {});

// ---- What the dialogs show.

// One entry of a file dialog's filter list. Description and Pattern are document bytes (GBK):
// the user-defined entry carries the stored name and extension.
struct FileFilter {
  ExchangeFormat Format;
  std::string Description;
  std::string Pattern;  // "*.pts", "*.*"
};

// The export filter list in filter order, the user-defined entry last where the edition has it.
std::vector<FileFilter> ExportFilters(const EditionProfile& profile, const UserFormat& userFormat);
std::vector<FileFilter> ImportFilters(const EditionProfile& profile);

// The filter list in its "description|pattern|..." form.
std::string JoinFilterList(const std::vector<FileFilter>& filters);

// Whether the export dialog adds the selected entry's extension to a name typed without one: it
// does not while the user-defined extension is empty, whichever entry is selected.
bool ExportAddsDefaultExtension(const EditionProfile& profile, const UserFormat& userFormat);

// The user-defined definition the export uses: the stored one, else the fallback. Editions
// without the layout get the fallback without reading anything. False when Commpara is there but
// cannot be read, or when whether it is there cannot be told: a layout the user did not choose
// must not be written then (the caller says CannotOpenFileText(CommparaPath(commparaDir))).
[[nodiscard]] bool ReadExportUserDefFormat(const EditionProfile& profile,
                                           const std::string& commparaDir, UserFormat* def);

// Texts of the export and import, UTF-8 (screen only).
struct ExchangeTexts {
  const char* ExportTitle;
  const char* ImportTitle;
  const char* ImportErrorText;
  const char* ImportErrorTitle;
  const char* Scs2002RefusedText;
  const char* Scs2002RefusedTitle;
  const char* ImportStatusPrefix;
};

ExchangeTexts ExchangeTextsFor(const EditionProfile& profile);

// "点号总数:" or "Total:" followed by the count.
std::string ImportStatusText(const EditionProfile& profile, std::size_t count);

// What an import did, in the edition's words (UTF-8): how many of its lines Save keeps as
// records and how many become no record (no name or no coordinate), then a warning each for a
// file cut at the capacity, a first line of column titles and characters GBK lacks.
struct ImportReport {
  std::size_t RecordsSaved = 0;
  std::size_t LinesWithoutRecord = 0;
  std::vector<std::string> Summary;   // the records line, then the no-record line if any
  std::vector<std::string> Warnings;  // empty when there is nothing to warn of
};
ImportReport DescribeImport(const EditionProfile& profile, const ImportResult& result);
