// Shared pieces of the command lines of veltran-cli.
#include "cli/cli_options.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "exchange/coordinate_systems.h"

namespace {

// A linear search; an empty list contains no name.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Returns a pointer into Named, which stays valid only until Named grows again; null when the
// option was not given. The first match is taken, but ParseCliOptions never stores a name twice.
const std::string* CliOptions::Find(const std::string& name) const {
  for (const auto& kv : Named)
    if (kv.first == name) return &kv.second;
  return nullptr;
}

bool CliOptions::Has(const std::string& flag) const { return Contains(Flags, flag); }

// Walks the arguments once, left to right, appending to *options as it goes. On failure *options
// keeps what was parsed before the bad argument, and *reason is written only then, so a caller can
// treat an empty reason as a plain usage error.
bool ParseCliOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags, CliOptions* options,
                     std::string* reason) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" are positional, like anything not starting with '-'.
    if (a.size() < 2 || a[0] != '-') {
      options->Positional.push_back(a);
      continue;
    }
    std::string name = a, value;
    const std::size_t eq = a.find('=');
    // Only a "--" option is split at '=': "--pdf=out.pdf" gives the name "--pdf" and the value
    // "out.pdf", and "--pdf=" gives an empty value. "-x=1" keeps its whole text as the name and is
    // unknown unless listed so.
    const bool hasValue = a.compare(0, 2, "--") == 0 && eq != std::string::npos;
    if (hasValue) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    const bool isFlag = Contains(flags, name);
    if (!isFlag && !Contains(valued, name)) {
      *reason = "unknown option '" + name + "'";
      return false;
    }
    // Refuses a repeat in either spelling, so "--pdf a --pdf=b" fails on the second.
    if (options->Find(name) || options->Has(name)) {
      *reason = "option '" + name + "' given twice";
      return false;
    }
    if (isFlag) {
      if (hasValue) {
        *reason = "option '" + name + "' takes no value";
        return false;
      }
      options->Flags.push_back(name);
      continue;
    }
    // The next argument is taken as the value whatever it looks like: "--pdf --printer" makes
    // "--printer" the PDF path, and i skips past it.
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        *reason = "option '" + name + "' needs a value";
        return false;
      }
      value = args[++i];
    }
    options->Named.emplace_back(name, value);
  }
  return true;
}

const ExchangeFormatEntry* FormatOption(const std::string& name, ExchangeWay way,
                                        const EditionProfile& profile, std::ostream& err) {
  const bool exporting = way == ExchangeWay::Export;
  const ExchangeFormatEntry* format = FindExchangeFormat(name);
  // A known format that does not go this way gets the same "unknown" message as a name with no
  // format at all.
  if (!format || !format->Goes(way)) {
    err << "veltran-cli: unknown " << (exporting ? "" : "import ") << "format '" << name << "' ("
        << FormatNames(way) << ")\n";
    return nullptr;
  }
  // Checked only once the format is known to go this way, so this message always names a real
  // format.
  if (!format->OfferedBy(profile, way)) {
    err << "veltran-cli: the " << profile.DirName << " edition does not "
        << (exporting ? "export" : "import") << " the format '" << name << "'\n";
    return nullptr;
  }
  return format;
}

std::string UsageWithFormats(const char* usage, const EditionProfile& profile, ExchangeWay way) {
  std::string line = std::string(usage) + "   FMT:";
  for (ExchangeFormat format : EditionFormats(profile, way))
    line += std::string(" ") + format.Name();
  return line;
}

bool FeetOptionAllowed(const std::string& command, const EditionProfile& profile, bool feet,
                       std::ostream& err) {
  // Passes when --feet was not given; otherwise only a Selectable edition passes, and FixedMetre
  // and Absent editions refuse it.
  if (!feet || profile.CoordUnitChoice == CoordUnitChoiceKind::Selectable) return true;
  err << "veltran-cli: " << command << ": --feet is not offered by the " << profile.DirName
      << " edition\n";
  return false;
}

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // equivalent needs both files to exist; when either is missing it sets ec and the paths are
  // compared instead.
  if (fs::equivalent(a, b, ec)) return true;
  // weakly_canonical resolves only the existing part of the path, so "out.BDT" and "./out.BDT"
  // still match when out.BDT does not exist yet.
  const fs::path x = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  const fs::path y = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && x == y;
}

bool OutputIsAnotherFile(const std::string& prefix, const std::string& in, const std::string& out,
                         std::ostream& err) {
  if (!SameFile(in, out)) return true;
  err << prefix << out << " is the file read; the output needs a file of its own\n";
  return false;
}

bool CoordinateSystemOption(const std::string& option, const std::string& system,
                            std::ostream& err) {
  // "EPSG:4547" gives "4547". "EPSG:" alone gives no digits and is refused, as is "epsg:4547",
  // because the prefix match is case-sensitive.
  const std::string digits =
      system.size() > 5 && system.compare(0, 5, "EPSG:") == 0 ? system.substr(5) : std::string();
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos) {
    err << "veltran-cli: " << option << " takes a system as EPSG:NNNN (EPSG:4547), not '" << system
        << "'\n";
    return false;
  }
  const CoordinateSystemCatalog* catalog = CoordinateSystems();
  // Without a catalogue, or one that cannot describe systems, the form alone decides.
  if (!catalog || !catalog->Describe) return true;
  CoordinateSystemInfo info;
  std::string reason;
  if (catalog->Describe(system, &info, &reason)) return true;
  err << "veltran-cli: " << option << " " << system << ": " << reason << "\n";
  return false;
}
