// Files over POSIX calls (Linux's unnamed temporary files where there are some), the C++ streams
// and std::filesystem. A Windows build replaces this file: there a rename does not replace an
// existing file, and paths must go to the system as UTF-16.
#include "text/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>

namespace {

// A file descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool Valid() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // Closes now and tells whether the system took every write (NFS reports late failures here).
  bool Close() {
    const int fd = std::exchange(fd_, -1);
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

constexpr std::size_t kPieceSize = std::size_t{64} * 1024;

// Temporary files are ".vt-" and six letters or digits: short, so that a target name of the
// longest length the system allows still has a temporary beside it.
constexpr char kTemporaryPrefix[] = ".vt-";
constexpr std::size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr std::size_t kTemporaryRandomLength = 6;
constexpr char kTemporaryLetters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kTemporaryNameAttempts = 100;

// A write that was killed between creating and renaming its temporary file leaves it behind. No
// write of ours keeps a temporary this long without writing to it, so an older one is debris.
constexpr std::time_t kStaleTemporarySeconds = std::time_t{15} * 60;

// Links followed from the name given before the write gives up (the system's own limit).
constexpr int kMaxLinkHops = 40;

bool IsTemporaryName(const char* name) {
  const std::string_view text(name);
  if (text.size() != kTemporaryPrefixLength + kTemporaryRandomLength) return false;
  if (text.substr(0, kTemporaryPrefixLength) != kTemporaryPrefix) return false;
  return std::all_of(text.begin() + kTemporaryPrefixLength, text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

std::string TemporaryName() {
  thread_local std::mt19937_64 generator([] {
    std::random_device device;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return (std::uint64_t{device()} << 32) ^ static_cast<std::uint64_t>(now) ^
           static_cast<std::uint64_t>(::getpid());
  }());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kTemporaryLetters - 2);
  std::string name = kTemporaryPrefix;
  for (std::size_t i = 0; i < kTemporaryRandomLength; ++i)
    name += kTemporaryLetters[letter(generator)];
  return name;
}

// The folder a path names its file in ("." for a bare name) and the file's name there.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The file a write to `path` replaces: a symbolic link is followed, link by link, to what it
// finally names (which need not exist yet). False for a loop of links.
bool FollowLinks(const std::string& path, std::string* target) {
  std::string current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st;
    // Whatever cannot be looked at is no link; the write itself then tells what is wrong.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = std::move(current);
      return true;
    }
    std::string to(4096, '\0');
    const ssize_t length = ::readlink(current.c_str(), to.data(), to.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= to.size()) return false;
    to.resize(static_cast<std::size_t>(length));
    if (to.front() == '/') {
      current = std::move(to);
    } else {
      current = FolderAndName(current).first;
      current.append("/").append(to);
    }
  }
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, std::min<std::size_t>(left, std::size_t{1} << 30));
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// The new file takes over the group, owner and permission bits of the one it replaces, as far as
// the system lets this program set them: only root may give a file away, and only to one of its
// own groups may a user move a file. A file that ends up with other bits is still written: a
// FAT stick, for one, has no modes to keep.
void TakeOverOwnerAndMode(int fd, const struct stat& old) {
  struct stat now;
  if (::fstat(fd, &now) != 0) return;
  const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
  if (now.st_gid != old.st_gid || (owner != static_cast<uid_t>(-1) && now.st_uid != owner)) {
    if (::fchown(fd, owner, old.st_gid) != 0) {
      // Not allowed: the file stays the writer's.
    }
    if (::fstat(fd, &now) != 0) return;  // a change of owner may clear the set-id bits
  }
  if ((now.st_mode & 07777) != (old.st_mode & 07777)) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
      // A file system without modes.
    }
  }
}

// Writes the bytes to the disk through an open temporary file.
bool FillAndFlush(int fd, const std::string& bytes, const struct stat* old) {
  if (!WriteAll(fd, bytes)) return false;
  if (old) TakeOverOwnerAndMode(fd, *old);
  return ::fsync(fd) == 0;
}

enum class TemporaryOutcome { Written, Unavailable, Failed };

// Writes the bytes into a file that has no name until it is complete, then links it into the
// folder under a temporary name. A write killed before the link leaves nothing behind.
// Unavailable when the file system has no such files or the file cannot be linked.
TemporaryOutcome WriteUnnamedTemporary(int folder, const std::string& bytes, const struct stat* old,
                                       std::string* name) {
#ifdef O_TMPFILE
  Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (!file.Valid()) return TemporaryOutcome::Unavailable;
  if (!FillAndFlush(file.Get(), bytes, old)) return TemporaryOutcome::Failed;
  // Linking by descriptor needs a privilege; linking the descriptor's entry in /proc does not.
  const std::string entry = "/proc/self/fd/" + std::to_string(file.Get());
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    *name = TemporaryName();
    if (::linkat(AT_FDCWD, entry.c_str(), folder, name->c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(file.Get(), "", folder, name->c_str(), AT_EMPTY_PATH) == 0) {
      if (file.Close()) return TemporaryOutcome::Written;
      ::unlinkat(folder, name->c_str(), 0);
      return TemporaryOutcome::Failed;
    }
    if (errno != EEXIST) return TemporaryOutcome::Unavailable;
  }
  return TemporaryOutcome::Failed;
#else
  (void)folder, (void)bytes, (void)old, (void)name;
  return TemporaryOutcome::Unavailable;
#endif
}

// Writes the bytes into a new temporary file of the folder. False, with nothing left, on failure.
bool WriteNamedTemporary(int folder, const std::string& bytes, const struct stat* old,
                         std::string* name) {
  Descriptor file;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && !file.Valid(); ++attempt) {
    *name = TemporaryName();
    file =
        Descriptor(::openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!file.Valid() && errno != EEXIST) return false;
  }
  if (!file.Valid()) return false;
  if (!FillAndFlush(file.Get(), bytes, old) || !file.Close()) {
    ::unlinkat(folder, name->c_str(), 0);
    return false;
  }
  return true;
}

// Removes the temporaries of this user that killed writes left in the folder.
void RemoveStaleTemporaries(int folder) {
  const int listingFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listingFd < 0) return;
  DIR* listing = ::fdopendir(listingFd);
  if (!listing) {
    ::close(listingFd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    struct stat st;
    if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == me && now - st.st_mtime > kStaleTemporarySeconds)
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace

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

bool ReadFileInPieces(const std::string& path,
                      const std::function<bool(std::string_view piece)>& take) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) return false;
  std::string piece(kPieceSize, '\0');
  for (;;) {
    const ssize_t got = ::read(file.Get(), piece.data(), piece.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;  // a folder fails here too
    }
    if (got == 0) return true;
    if (!take(std::string_view(piece.data(), static_cast<std::size_t>(got)))) return true;
  }
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  std::string target;
  if (!FollowLinks(path, &target)) return false;
  const auto [folderPath, name] = FolderAndName(target);
  if (name.empty()) return false;
  Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) return false;
  struct stat old;
  const bool replacing = ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;

  RemoveStaleTemporaries(folder.Get());
  std::string temporary;
  TemporaryOutcome outcome =
      WriteUnnamedTemporary(folder.Get(), bytes, replacing ? &old : nullptr, &temporary);
  if (outcome == TemporaryOutcome::Unavailable)
    outcome = WriteNamedTemporary(folder.Get(), bytes, replacing ? &old : nullptr, &temporary)
                  ? TemporaryOutcome::Written
                  : TemporaryOutcome::Failed;
  if (outcome != TemporaryOutcome::Written) return false;
  if (::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
    ::unlinkat(folder.Get(), temporary.c_str(), 0);
    return false;
  }
  // The rename itself reaches the disk only with the folder. The file is in place either way;
  // a file system that cannot flush a folder (some network ones) is no failure of the write.
  ::fsync(folder.Get());
  return true;
}

bool PathExists(const std::string& path, bool* exists) {
  std::error_code ec;
  const bool found = std::filesystem::exists(path, ec);
  if (ec) return false;
  *exists = found;
  return true;
}

bool FolderIsWritable(const std::string& folder) {
  struct stat st;
  // A new file needs a folder that may be written to and searched, as this user runs now.
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool CreateFolders(const std::string& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return !ec;
}
