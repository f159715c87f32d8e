// Command dispatch of veltran-cli.
#include "cli/cli.h"

#include <ostream>

#include "veltran_version.h"
#ifdef VELTRAN_HAVE_GEO
#include "geo/geo_formats.h"
#endif
#ifdef VELTRAN_HAVE_GIS
#include "gis/gis_formats.h"
#endif

namespace {

using Command = int (*)(const std::vector<std::string>&, const EditionProfile&, std::ostream&,
                        std::ostream&);

// Each entry ties a command name to the function that runs it and to the usage text that Usage
// prints, so the table's order is also the order of the help lines.
struct CommandEntry {
  const char* Name;
  Command Run;
  const char* Usage;
};

// RunCli compares args[0] with each Name in turn, and the first match runs. A name that is not
// listed here gets the unknown-command message and exit code 2.
const CommandEntry kCommands[] = {
    {"export", CliExport, "export --format FMT [--settings DIR] [--crs EPSG:N] JOB.BDT OUT"},
    {"import", CliImport,
     "import --format FMT [--report FILE] [--feet] [--crs EPSG:N] [--from-crs EPSG:N]\n"
     "                     [--name-field F] [--code-field F] IN OUT.BDT"},
    {"download", CliDownload,
     "download [--port DEV] [--baud N] [--settings DIR] [--log FILE [--log-bytes]] [--feet]\n"
     "                       [--idle S] OUT"},
    {"upload", CliUpload,
     "upload [--port DEV] [--baud N] [--settings DIR] [--log FILE [--log-bytes]] [--feet]\n"
     "                     [--timeout S] JOB.BDT"},
    {"decode", CliDecode, "decode [--feet] CAPTURE OUT"},
    {"print", CliPrint, "print (--pdf OUT.pdf | --printer QUEUE) FILE"},
};

// Prints one line per table entry, each prefixed with "veltran-cli ", and then the --version line,
// which has no entry of its own.
void Usage(const EditionProfile& profile, std::ostream& os) {
  os << "usage: veltran-cli COMMAND ...   (" << profile.DirName << " edition)\n";
  for (const CommandEntry& c : kCommands) os << "  veltran-cli " << c.Usage << "\n";
  os << "  veltran-cli --version\n";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream& out,
           std::ostream& err) {
#ifdef VELTRAN_HAVE_GEO
  // The optional format sets are registered on every call, before any argument is looked at, so
  // even --help and --version pass through here.
  RegisterGeoFormats();
#endif
#ifdef VELTRAN_HAVE_GIS
  RegisterGisFormats();
#endif
  // An empty command line is an error, so the usage goes to err with exit code 2. An explicit
  // --help or -h sends the same usage to out with exit code 0.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    Usage(profile, args.empty() ? err : out);
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--version") {
    out << VeltranVersionLine("veltran-cli", profile.DirName, profile.VersionText);
    return 0;
  }
  // The matched command gets a copy of args without its own name: {"decode", "a", "b"} runs
  // CliDecode with {"a", "b"}.
  for (const CommandEntry& c : kCommands) {
    if (args[0] == c.Name)
      return c.Run(std::vector<std::string>(args.begin() + 1, args.end()), profile, out, err);
  }
  err << "veltran-cli: unknown command '" << args[0] << "' (try --help)\n";
  return 2;
}
