// Shared pieces of the export and import commands.
#include "cli/cli_job_lines.h"

#include <algorithm>
#include <filesystem>

#include "text/files.h"

namespace {

struct FormatName {
  ExchangeFormat Format;
  const char* Name;
};

// Both lookups below walk this one table and stop at the first match, so a name or a format listed
// twice is only ever seen in its first entry.
const FormatName kFormatNames[] = {
    {ExchangeFormat::TopconPts, "pts"}, {ExchangeFormat::Scs2002, "scs2002"},
    {ExchangeFormat::Sv300, "sv300"},   {ExchangeFormat::Cass5, "cass"},
    {ExchangeFormat::CommaText, "csv"}, {ExchangeFormat::AutocadDxf, "dxf"},
    {ExchangeFormat::UserDefined, "user"},
};

}  // namespace

// Exact, case-sensitive match; on no match `*format` is left as it was and false is returned.
bool ParseExchangeFormatName(const std::string& name, ExchangeFormat* format) {
  for (const FormatName& f : kFormatNames) {
    if (name == f.Name) {
      *format = f.Format;
      return true;
    }
  }
  return false;
}

const char* ExchangeFormatName(ExchangeFormat format) {
  for (const FormatName& f : kFormatNames)
    if (f.Format == format) return f.Name;
  // A format missing from the table prints as "?" rather than failing.
  return "?";
}

const std::string* CliOptions::Find(const std::string& name) const {
  // Returns the first occurrence, so "--crs=A --crs B" yields "A".
  for (const auto& kv : Named)
    if (kv.first == name) return &kv.second;
  return nullptr;
}

bool ParseCliOptions(const std::vector<std::string>& args, const std::vector<std::string>& known,
                     CliOptions* options, std::string* reason) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" or "-x" counts as positional, not as an option.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      options->Positional.push_back(a);
      continue;
    }
    std::string name = a, value;
    const std::size_t eq = a.find('=');
    bool hasValue = eq != std::string::npos;
    if (hasValue) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    bool isKnown = false;
    for (const std::string& k : known) isKnown = isKnown || k == name;
    if (!isKnown) {
      *reason = "unknown option '" + name + "'";
      return false;
    }
    if (!hasValue) {
      // Without "=", the next argument is taken whatever it is: "--port --baud" sets the port to
      // "--baud".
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

std::string ProgramDirectory() {
  std::error_code ec;
  // Depends on /proc, so elsewhere this returns empty.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}
