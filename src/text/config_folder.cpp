// The user's configuration folder from the environment, as the XDG base directories define it.
// A Windows build replaces this file (the folder is the user's application data there).
#include "text/config_folder.h"

#include <cstdlib>

std::string UserConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config";
  return std::string();
}
