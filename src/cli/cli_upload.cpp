// veltran-cli upload.
#include <ostream>

#include "cli/cli.h"

int CliUpload(const std::vector<std::string>&, const EditionProfile&, std::ostream&, std::ostream& err) {
  err << "veltran-cli: upload is not available in this build yet\n";
  return 2;
}
