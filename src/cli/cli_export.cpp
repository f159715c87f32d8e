// veltran-cli export.
#include <ostream>

#include "cli/cli.h"

int CliExport(const std::vector<std::string>&, const EditionProfile&, std::ostream&, std::ostream& err) {
  err << "veltran-cli: export is not available in this build yet\n";
  return 2;
}
