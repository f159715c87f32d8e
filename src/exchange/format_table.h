// The exchange formats, one entry each: the name the command line and the window's settings know
// it by, its file dialog entry, the code that writes and reads it and the editions that offer it.
// The export, the import, their dialogs and veltran-cli all read this one table. The core's own
// formats are built in; an adapter folder outside the core adds its formats when a program
// starts (RegisterExchangeFormat), and the core builds and runs without it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "edition/edition_profile.h"
#include "edition/text_catalogue.h"
#include "exchange/import_result.h"
#include "exchange/user_format.h"
#include "job/job_line.h"
#include "text/files.h"

// A format, known by its name on the command line ("pts"). The name is not copied: it must be a
// literal or a table entry's own.
class ExchangeFormat {
 public:
  constexpr ExchangeFormat() = default;  // no format
  constexpr explicit ExchangeFormat(const char* name) : name_(name) {}
  constexpr const char* Name() const { return name_; }
  friend constexpr bool operator==(ExchangeFormat a, ExchangeFormat b) {
    return std::string_view(a.name_) == std::string_view(b.name_);
  }

  // The core's own formats.
  static const ExchangeFormat TopconPts, Scs2002, Sv300, Cass5, CommaText, AutocadDxf, CadDxf,
      UserDefined;

 private:
  const char* name_ = "";
};

inline constexpr ExchangeFormat ExchangeFormat::TopconPts{"pts"};
inline constexpr ExchangeFormat ExchangeFormat::Scs2002{"scs2002"};
inline constexpr ExchangeFormat ExchangeFormat::Sv300{"sv300"};
inline constexpr ExchangeFormat ExchangeFormat::Cass5{"cass"};
inline constexpr ExchangeFormat ExchangeFormat::CommaText{"csv"};
inline constexpr ExchangeFormat ExchangeFormat::AutocadDxf{"dxf"};
inline constexpr ExchangeFormat ExchangeFormat::CadDxf{"dxf-cad"};
inline constexpr ExchangeFormat ExchangeFormat::UserDefined{"user"};

// What a writer may need besides the job's lines.
struct ExportContext {
  const UserFormat& UserLayout;  // the user's layout in force: the stored one or the fallback
  const EditionProfile* Edition = nullptr;  // the edition exporting; null where none matters
  // The job's coordinate reference system, as the user chose it ("EPSG:4547"); empty when the
  // job's system is not known.
  std::string CoordinateSystem{};
};

// Writes the whole file of a format for the job's lines, in their order.
using ExportWriter =
    std::function<std::string(const std::vector<JobLine>& lines, const ExportContext& context)>;

// The file an import reads, read only as far as its reader asks: the size of a file beyond what
// a job takes then costs nothing.
class ImportSource {
 public:
  virtual ~ImportSource() = default;
  // The first `count` lines (all, where there are fewer) as SplitLines splits the whole file.
  [[nodiscard]] virtual bool FirstLines(std::size_t count,
                                        std::vector<std::string>* lines) const = 0;
  // The whole file's line count and last line, and its first `keep` lines.
  [[nodiscard]] virtual bool Shape(std::size_t keep, FileLineSummary* shape) const = 0;
  // Whether the file is the UTF-8 byte-order mark and nothing else, which its lines cannot tell
  // from the mark followed by a line end.
  virtual bool IsByteOrderMarkAlone() const = 0;
  // Why the file could not be read, where FirstLines or Shape said it could not.
  virtual std::string ReadFailure() const = 0;
  // Every line of the file in turn, as SplitLines splits it, until `each` returns false; only the
  // line at hand is held. False when the file cannot be read.
  [[nodiscard]] virtual bool EachLine(
      const std::function<bool(const std::string& line)>& each) const;
};

// Reads a file into job lines, at most as many as the edition's job takes.
using ImportReader =
    std::function<ImportResult(const EditionProfile& profile, const ImportSource& file)>;

// What an import of observations is asked besides the file: its coordinates are reduced, not
// read, so their unit is the caller's choice.
struct ImportOptions {
  bool Feet = false;  // coordinates in international feet (the English edition's feet unit)
  // For files whose points carry a coordinate reference system (GIS files): the job's system, the
  // points are transformed into ("EPSG:4547"); empty keeps them as the file has them.
  std::string CoordinateSystem{};
  // The file's own system, where the file does not say it (or says it wrongly); empty: as the
  // file says.
  std::string FromCoordinateSystem{};
  // The fields a point's name and code are read from; empty: the field called "name" ("code"),
  // in any letter case.
  std::string NameField{};
  std::string CodeField{};
};

// Writes a format whose file a library writes itself (a GeoPackage; a Shapefile and the files
// beside it) at `path`. False, with one line of UTF-8 in *reason, when it cannot.
using ExportFileWriter =
    std::function<bool(const std::vector<JobLine>& lines, const ExportContext& context,
                       const std::string& path, std::string* reason)>;

// Reads a format whose file a library reads itself, from `path`, at most as many points as the
// edition's job takes.
using ImportFileReader = std::function<ImportResult(
    const EditionProfile& profile, const std::string& path, const ImportOptions& options)>;

// Reads a file of observations into job lines reduced from them, with the reduction's report
// (ImportResult::Observations), at most as many as the edition's job takes.
using ReducingReader = std::function<ImportResult(
    const EditionProfile& profile, const ImportSource& file, const ImportOptions& options)>;

enum class ExchangeWay { Export, Import };

struct ExchangeFormatEntry {
  const char* Name;       // on the command line and in the window's settings: "pts"
  const char* Pattern;    // of its file dialog entry: "*.pts"
  TextId Description;     // of its file dialog entry; the user's layout puts it after its own name
  ExportWriter Writer{};  // null where the format is never written
  ImportReader Reader{};  // null where the format is never read
  std::vector<EditionId> ExportedIn{};  // the editions whose export offers it
  std::vector<EditionId> ImportedIn{};  // the editions whose import offers it
  // The layout the user defines (user_format.h): its dialog entry shows the stored name and
  // extension instead, and its writer is the one that follows the stored definition.
  bool IsUserLayout = false;
  // A file of observations: read by reducing them to coordinates instead of by Reader.
  ReducingReader Reducer{};
  // The file says which coordinate reference system its coordinates are in, where one is chosen.
  bool CarriesCoordinateSystem = false;
  // Its coordinates must be in a known system (longitude and latitude are written): a job
  // without one is refused.
  bool NeedsCoordinateSystem = false;
  // A format a library writes or reads at a path itself, in place of Writer and Reader.
  ExportFileWriter FileWriter{};
  ImportFileReader FileReader{};

  ExchangeFormat Format() const { return ExchangeFormat(Name); }
  bool Exports() const { return static_cast<bool>(Writer) || static_cast<bool>(FileWriter); }
  bool Imports() const {
    return static_cast<bool>(Reader) || static_cast<bool>(Reducer) || static_cast<bool>(FileReader);
  }
  bool Goes(ExchangeWay way) const { return way == ExchangeWay::Export ? Exports() : Imports(); }
  // Whether the job's coordinate system is asked for the given way: an export names it in the
  // file (or writes longitude and latitude from it), an import of a file its library reads
  // transforms the points into it. The window's chooser and the command line's --crs both follow.
  bool TakesCoordinateSystem(ExchangeWay way) const {
    return way == ExchangeWay::Export ? CarriesCoordinateSystem || NeedsCoordinateSystem
                                      : static_cast<bool>(FileReader);
  }
  // Whether "no system" is an answer then: not for an export that writes longitude and latitude.
  bool TakesUnknownSystem(ExchangeWay way) const {
    return !(way == ExchangeWay::Export && NeedsCoordinateSystem);
  }
  // Whether the edition's export (import) offers it: it goes that way and the edition is listed.
  bool OfferedBy(const EditionProfile& profile, ExchangeWay way) const;
};

// The program's formats, in the order of the dialogs' filter lists and of the command line's
// lists: the core's own, those registered, and last the user's layout, which the export dialog
// appends to its list.
const std::vector<ExchangeFormatEntry>& ExchangeFormatTable();

// The core's own formats, in that order.
std::vector<ExchangeFormatEntry> BuiltInExchangeFormats();

// Adds a format to `table`, before the user's layout. False, and `table` untouched, for an entry
// without a name, with a name the table has, or that neither writes nor reads.
[[nodiscard]] bool AddExchangeFormat(std::vector<ExchangeFormatEntry>* table,
                                     ExchangeFormatEntry entry);

// Adds a format to the program's table: an adapter folder calls it for each of its formats when a
// program starts, before any dialog or command reads the table.
[[nodiscard]] bool RegisterExchangeFormat(ExchangeFormatEntry entry);

// The entry of a command-line name; names are exact ("CSV" is none). Null for a name that is none.
const ExchangeFormatEntry* FindExchangeFormat(std::string_view name);

// The row of a format; throws std::invalid_argument for a format the table lacks.
const ExchangeFormatEntry& ExchangeFormatRow(ExchangeFormat format);

// The format a command-line name stands for. False, and *format untouched, for a name that is
// none.
[[nodiscard]] bool ExchangeFormatByName(const std::string& name, ExchangeFormat* format);

// The names of every format that goes the given way, in table order, each after a blank but the
// first: "pts scs2002 sv300 cass csv dxf dxf-cad user".
std::string FormatNames(ExchangeWay way);

// Whether the edition offers the format the given way; a format the table lacks it does not.
bool EditionOffers(const EditionProfile& profile, ExchangeFormat format, ExchangeWay way);
inline bool EditionOffersExport(const EditionProfile& profile, ExchangeFormat format) {
  return EditionOffers(profile, format, ExchangeWay::Export);
}
inline bool EditionOffersImport(const EditionProfile& profile, ExchangeFormat format) {
  return EditionOffers(profile, format, ExchangeWay::Import);
}

// The formats the edition offers the given way, in filter order.
std::vector<ExchangeFormat> EditionFormats(const EditionProfile& profile, ExchangeWay way);
