#include "link/port_open_failure.h"

namespace {

void ReplaceAll(std::string* text, const std::string& mark, const std::string& value) {
  for (std::size_t at = text->find(mark); at != std::string::npos;
       at = text->find(mark, at + value.size()))
    text->replace(at, mark.size(), value);
}

}  // namespace

std::string FillText(const EditionProfile& profile, TextId id, const std::string& arg1,
                     const std::string& arg2) {
  std::string text = Text(profile, id);
  // %2 first: an %1 argument that holds "%2" stays as it is.
  const std::size_t at1 = text.find("%1");
  if (at1 != std::string::npos) {
    std::string head = text.substr(0, at1), tail = text.substr(at1 + 2);
    ReplaceAll(&head, "%2", arg2);
    ReplaceAll(&tail, "%2", arg2);
    return head + arg1 + tail;
  }
  ReplaceAll(&text, "%2", arg2);
  return text;
}

std::string PortOpenFailureText(const EditionProfile& profile, const PortOpenFailure& failure) {
  std::string text = FillText(profile, TextId::PortOpenFailed, failure.Port, failure.Reason);
  if (failure.PermissionDenied)
    text +=
        "\n" + FillText(profile, TextId::PortPermissionHint,
                        failure.OwnerGroup.empty() ? std::string("dialout") : failure.OwnerGroup);
  return text;
}
