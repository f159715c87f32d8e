// veltran-cli decode.
#include <ostream>

#include "cli/cli.h"

int CliDecode(const std::vector<std::string>&, const EditionProfile&, std::ostream&, std::ostream& err) {
  err << "veltran-cli: decode is not available in this build yet\n";
  return 2;
}
