// The serial device's questions on a POSIX system: FIONREAD for the input queue, the device
// file's group from its inode.
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include "qtlink/port_system.h"

qint64 BytesHeldBySystem(qintptr device) {
  int queued = 0;
  if (::ioctl(int(device), FIONREAD, &queued) != 0) return 0;
  return queued;
}

std::string DeviceOwnerGroup(const std::string& port) {
  const std::string device = port.find('/') == std::string::npos ? "/dev/" + port : port;
  struct stat st {};
  if (::stat(device.c_str(), &st) != 0) return {};
  if (const struct group* g = ::getgrgid(st.st_gid)) return g->gr_name;
  return std::to_string(st.st_gid);
}
