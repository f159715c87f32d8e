// What the export and import commands share: format names and option parsing.
#pragma once

#include <string>
#include <vector>

#include "edition/edition_profile.h"
#include "job/String_func.h"

// "pts scs2002 sv300 cass csv dxf user" <-> ExchangeFormat.
bool ParseExchangeFormatName(const std::string& name, ExchangeFormat* format);
const char* ExchangeFormatName(ExchangeFormat format);

// Splits "--name VALUE" / "--name=VALUE" options (only those in `known`) from positional
// arguments. False, with a one-line reason, on an unknown or incomplete option.
struct CliOptions {
  std::vector<std::pair<std::string, std::string>> Named;
  std::vector<std::string> Positional;
  const std::string* Find(const std::string& name) const;
};
bool ParseCliOptions(const std::vector<std::string>& args, const std::vector<std::string>& known,
                     CliOptions* options, std::string* reason);

// The folder of the running executable (empty when it cannot be found).
std::string ProgramDirectory();
