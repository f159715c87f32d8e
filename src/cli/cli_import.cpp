// veltran-cli import.
#include <ostream>

#include "cli/cli.h"

int CliImport(const std::vector<std::string>&, const EditionProfile&, std::ostream&, std::ostream& err) {
  err << "veltran-cli: import is not available in this build yet\n";
  return 2;
}
