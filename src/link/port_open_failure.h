// What the user is told when the serial port cannot be opened: the port, the system's reason and,
// when the system refused the user the device, the group whose members may open it.
#pragma once

#include <string>

#include "edition/edition_profile.h"
#include "edition/text_catalogue.h"

// Why a port did not open, as the port adapter found it.
struct PortOpenFailure {
  std::string Port;
  std::string Reason;  // the system's words ("No serial port" when none was named)
  bool PermissionDenied = false;
  std::string OwnerGroup;  // PermissionDenied: the device's group; empty when it cannot be told
};

// "Cannot open the serial port /dev/ttyUSB0: Permission denied" and, for a permission refused,
// a second line naming the device's group ("dialout" when it cannot be told).
std::string PortOpenFailureText(const EditionProfile& profile, const PortOpenFailure& failure);
