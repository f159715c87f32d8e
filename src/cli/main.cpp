// Entry point of veltran-cli; the edition comes from the generated CurrentEdition().
#include <iostream>

#include "cli/cli.h"
#include "edition/current_edition.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunCli(args, CurrentEdition(), std::cout, std::cerr);
}
