// veltran-cli print.
#include <ostream>

#include "cli/cli.h"

int CliPrint(const std::vector<std::string>&, const EditionProfile&, std::ostream&, std::ostream& err) {
  err << "veltran-cli: print is not available in this build yet\n";
  return 2;
}
