// What the user is told when the serial port cannot be opened: the port, the system's reason and,
// when the system refused the user the device, the group whose members may open it.
#pragma once

#include <string>

#include "edition/edition_profile.h"
#include "edition/text_catalogue.h"

// "Cannot open the serial port /dev/ttyUSB0: Permission denied" and, when `permissionDenied`,
// a second line naming the device's group (`ownerGroup`, "dialout" when it cannot be told).
std::string PortOpenFailureText(const EditionProfile& profile, const std::string& port,
                                const std::string& reason, bool permissionDenied,
                                const std::string& ownerGroup);
