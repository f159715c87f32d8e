// veltran-cli: the program's rules without the window. One entry point per edition calls RunCli.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "edition/edition_profile.h"

// Runs one command line (args without the program name). Returns the process exit code; writes
// a one-line message to `err` on failure.
int RunCli(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream& out,
           std::ostream& err);

// The commands, one per file. Each gets the arguments after its own name.
int CliExport(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err);
int CliImport(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err);
int CliDownload(const std::vector<std::string>& args, const EditionProfile& profile,
                std::ostream& out, std::ostream& err);
int CliUpload(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err);
int CliDecode(const std::vector<std::string>& args, const EditionProfile& profile,
              std::ostream& out, std::ostream& err);
int CliPrint(const std::vector<std::string>& args, const EditionProfile& profile, std::ostream& out,
             std::ostream& err);
