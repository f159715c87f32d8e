// The exchange formats, one entry each: the name the command line knows it by, its file dialog
// entry, the code that writes and reads it. The export, the import, their dialogs and veltran-cli
// all read this one table. Which of them an edition offers is that edition's own list
// (EditionOffersExport / EditionOffersImport).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "edition/text_catalogue.h"
#include "exchange/import_result.h"
#include "exchange/user_format.h"
#include "job/job_line.h"
#include "text/files.h"

// What a writer may need besides the job's lines.
struct ExportContext {
  const UserFormat& UserLayout;  // the user's layout in force: the stored one or the fallback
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
};

// Reads a file into job lines, at most as many as the edition's job takes.
using ImportReader =
    std::function<ImportResult(const EditionProfile& profile, const ImportSource& file)>;

struct ExchangeFormatEntry {
  ExchangeFormat Format;
  const char* Name;       // on the command line: "pts", "scs2002", ...
  const char* Pattern;    // of its file dialog entry: "*.pts"
  TextId Description;     // of its file dialog entry; the user's layout puts it after its own name
  ExportWriter Writer{};  // null where the format is never written
  ImportReader Reader{};  // null where the format is never read
  // The layout the user defines (user_format.h): its dialog entry shows the stored name and
  // extension instead, and its writer is the one that follows the stored definition.
  bool IsUserLayout = false;

  bool Exports() const { return static_cast<bool>(Writer); }
  bool Imports() const { return static_cast<bool>(Reader); }
};

// Every format once, in the order of the dialogs' filter lists and of the command line's lists.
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
