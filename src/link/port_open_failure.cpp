#include "link/port_open_failure.h"

std::string PortOpenFailureText(const EditionProfile& profile, const std::string& port,
                                const std::string& reason, bool permissionDenied,
                                const std::string& ownerGroup) {
  std::string text = FillText(profile, TextId::PortOpenFailed, port, reason);
  if (permissionDenied)
    text += "\n" + FillText(profile, TextId::PortPermissionHint,
                            ownerGroup.empty() ? std::string("dialout") : ownerGroup);
  return text;
}
