// The folder of the running program, which the programs' settings and modules are found from.
#pragma once

#include <string>

// The folder of the running executable (empty when it cannot be found).
std::string ProgramDirectory();
