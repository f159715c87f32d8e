/*
 * Builds the port failure message from catalogue texts, adding the permission hint line only when
 * PermissionDenied is set.
 */
#include "link/port_open_failure.h"

std::string PortOpenFailureText(const EditionProfile& profile, const PortOpenFailure& failure) {
  std::string text = FillText(profile, TextId::PortOpenFailed, failure.Port, failure.Reason);
  if (failure.PermissionDenied)
    text +=
        "\n" + FillText(profile, TextId::PortPermissionHint,
                        failure.OwnerGroup.empty() ? std::string("dialout") : failure.OwnerGroup);
  return text;
}
