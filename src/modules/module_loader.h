// Adapters: modules that bring heavy outside libraries to the commands that need them (print:
// Qt's GUI, PrintSupport and CUPS; download and upload: Qt Core and Qt SerialPort). A command
// loads its adapter when it runs, so no other command starts those libraries.
#pragma once

#include <string>

// Where adapters are loaded from, and from nowhere else: one folder fixed beside the program,
// <program's folder>/../lib/veltran/adapters, in a build folder and in the installed package
// alike. No argument, setting or variable of the environment steers it. Empty when the program's
// folder cannot be found.
std::string AdapterFolder();

using AdapterFunction = void (*)();

// The function `entry` of the adapter `name` (a file name without its system's suffix), loaded
// from AdapterFolder() and kept for the rest of the run; nullptr with a one-line *error when the
// module or its entry cannot be found.
[[nodiscard]] AdapterFunction LoadAdapterFunction(const std::string& name, const char* entry,
                                                  std::string* error);

// The same, as the function type the adapter's header declares.
template <typename Function>
[[nodiscard]] Function* LoadAdapter(const std::string& name, const char* entry,
                                    std::string* error) {
  return reinterpret_cast<Function*>(LoadAdapterFunction(name, entry, error));
}
