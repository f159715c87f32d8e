// Adapters through the system's dynamic loader. A Windows build replaces this file (LoadLibraryW
// and GetProcAddress, and ".dll").
#include "modules/module_loader.h"

#include <dlfcn.h>

#include <filesystem>

#include "modules/program_folder.h"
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
  const std::string path = folder + "/" + name + ".so";
  // A path with a slash is loaded from there alone, never looked for along the library path.
  // Every symbol is bound now, so a module short of a library fails here and not in the middle
  // of a command. It stays loaded until the program ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    FailWith(error, ::dlerror());
    return nullptr;
  }
  void* function = ::dlsym(module, entry);
  if (!function) {
    FailWith(error, path + " has no " + entry + " (a module of another build of veltran?)");
    return nullptr;
  }
  return reinterpret_cast<AdapterFunction>(function);
}
