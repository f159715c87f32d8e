// What the commands of veltran-cli share on their command lines: option parsing, the --format
// and --feet checks and where the program's folder is.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "edition/edition_profile.h"
#include "exchange/format_table.h"
#include "modules/program_folder.h"

// Options are "--name VALUE" or "--name=VALUE" for those in `valued`, "--name" for those in
// `flags`; any other argument that starts with '-' (a lone "-" excepted) is refused, as is an
// option given twice. Everything else is positional, in order.
struct CliOptions {
  std::vector<std::pair<std::string, std::string>> Named;
  std::vector<std::string> Flags;
  std::vector<std::string> Positional;
  const std::string* Find(const std::string& name) const;
  bool Has(const std::string& flag) const;
};
// False, with a one-line reason, on an unknown, repeated or incomplete option.
[[nodiscard]] bool ParseCliOptions(const std::vector<std::string>& args,
                                   const std::vector<std::string>& valued,
                                   const std::vector<std::string>& flags, CliOptions* options,
                                   std::string* reason);

// The format that --format names for a command that goes `way`, as the format table has it.
// Null, with a one-line message on `err`, for a name no format going that way has, or one the
// edition does not offer.
const ExchangeFormatEntry* FormatOption(const std::string& name, ExchangeWay way,
                                        const EditionProfile& profile, std::ostream& err);

// A command's usage line followed by the formats the edition offers the given way:
// "usage: ... OUT   FMT: pts csv dxf user".
std::string UsageWithFormats(const char* usage, const EditionProfile& profile, ExchangeWay way);

// Feet are offered only where the edition lets the user choose the unit. False, with a one-line
// message on `err`, where --feet was given and the edition does not offer it.
[[nodiscard]] bool FeetOptionAllowed(const std::string& command, const EditionProfile& profile,
                                     bool feet, std::ostream& err);

// Whether two paths lead to the same file: the same place however written ("out.BDT",
// "./out.BDT"), or one file under two names (a link).
bool SameFile(const std::string& a, const std::string& b);

// A command's output over the file it reads would lose that file. True when `out` is another
// file; else false, with a one-line message on `err` (`prefix` is "veltran-cli: " and so on).
[[nodiscard]] bool OutputIsAnotherFile(const std::string& prefix, const std::string& in,
                                       const std::string& out, std::ostream& err);

// A coordinate system given as "EPSG:" and its code, which the program's catalogue knows (where
// the program has one: a build without the GIS adapter checks the form alone). False, with a
// one-line message on `err` naming `option` and the system, for anything else.
[[nodiscard]] bool CoordinateSystemOption(const std::string& option, const std::string& system,
                                          std::ostream& err);
