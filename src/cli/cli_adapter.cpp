// Adapters through QLibrary, which knows each system's module files and their suffixes.
#include "cli/cli_adapter.h"

#include <filesystem>
#include <QLibrary>

#include "cli/cli_options.h"
#include "text/failure.h"

std::string AdapterFolder() {
  const std::string program = ProgramDirectory();
  if (program.empty()) return {};
  return (std::filesystem::path(program) / VELTRAN_ADAPTER_FOLDER).lexically_normal().string();
}

AdapterFunction LoadAdapterFunction(const std::string& name, const char* entry,
                                    std::string* error) {
  const std::string folder = AdapterFolder();
  if (folder.empty()) {
    FailWith(error, "cannot load " + name + ": the program's folder cannot be found");
    return nullptr;
  }
  // An absolute name: QLibrary then looks in that folder only, never on the library path.
  QLibrary module(QString::fromStdString(folder + "/" + name));
  if (!module.load()) {
    FailWith(error, module.errorString().toStdString());
    return nullptr;
  }
  const AdapterFunction function = module.resolve(entry);
  if (!function)
    FailWith(error, module.fileName().toStdString() + " has no " + entry +
                        " (a module of another build of veltran?)");
  return function;
}
