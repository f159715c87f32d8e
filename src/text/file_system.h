// The core's only door to the file system: whole files in and out, and the few questions about
// paths it needs. file_system.cpp is the one file of the core that calls the system for files.
// Paths are the system's (UTF-8 here); contents are bytes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Reads the whole file as bytes. False when it cannot be opened or read.
[[nodiscard]] bool ReadFileBytes(const std::string& path, std::string* bytes);

// Reads the file from its start in pieces of a few dozen kilobytes, handing each to `take`, until
// the end or until `take` returns false (then the rest is never read). False when the file cannot
// be opened or read; the pieces handed over until then stay handed over.
[[nodiscard]] bool ReadFileInPieces(const std::string& path,
                                    const std::function<bool(std::string_view piece)>& take);

// Replaces the file at `path` with the bytes, so that at every moment, a power cut included, the
// file holds either its old or its new bytes in full:
// - the bytes go to a temporary file in the target's folder (unnamed where the system allows it,
//   else named ".vt-" and six letters or digits), are flushed to the disk, and the temporary file
//   is renamed over the target; then the folder is flushed too (where the file system can);
// - a symbolic link stays a link: the file it leads to is replaced;
// - a file that is replaced keeps its permission bits, and its group (its owner too when the
//   program runs as root) where the system lets the program set them;
// - a ".vt-" file of this user older than a quarter of an hour in that folder is what a killed
//   write left behind, and goes.
// False, with the old file whole and no temporary file left, on any failure.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Whether anything (file or folder) is at `path`. False when that cannot be told (a folder on the
// way that may not be searched); a missing path is told, as *exists = false.
[[nodiscard]] bool PathExists(const std::string& path, bool* exists);

// Whether this program may create files in the folder: a folder that this user may write to and
// search, on a file system that takes writes. False when the path names anything else, or nothing.
bool FolderIsWritable(const std::string& folder);

// Creates the folder and any missing folders above it. False when it is not there afterwards.
[[nodiscard]] bool CreateFolders(const std::string& folder);
