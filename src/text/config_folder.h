// Where the user's programs keep their settings on this system.
#pragma once

#include <string>

// $XDG_CONFIG_HOME, or ~/.config without it; empty when neither can be known. The folder may
// not exist yet.
std::string UserConfigFolder();
