// Files over the C++ streams, std::rename and std::filesystem, and access(2) for the one
// question the streams cannot answer. A Windows build replaces this file: there a rename does
// not replace an existing file, and paths must go to the system as UTF-16.
#include "text/file_system.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

bool ReadFileBytes(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // A directory opens like a file and then fails on the first read, which the stream buffer
  // reports by throwing; that is a file that cannot be read, not a crash.
  try {
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    *bytes = std::move(data);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::random_device rd;
  const std::string temp = path + ".tmp-" + std::to_string(rd() % 1000000u);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool PathExists(const std::string& path, bool* exists) {
  std::error_code ec;
  const bool found = std::filesystem::exists(path, ec);
  if (ec) return false;
  *exists = found;
  return true;
}

bool FolderIsWritable(const std::string& folder) { return access(folder.c_str(), W_OK) == 0; }

bool CreateFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return !ec;
}
