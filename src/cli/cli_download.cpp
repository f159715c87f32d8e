// veltran-cli download.
#include <ostream>

#include "cli/cli.h"

int CliDownload(const std::vector<std::string>&, const EditionProfile&, std::ostream&, std::ostream& err) {
  err << "veltran-cli: download is not available in this build yet\n";
  return 2;
}
