// The core's only door to the file system: whole files in and out, and the few questions about
// paths it needs. file_system.cpp is the one file of the core that calls the system for files.
// Paths are the system's (UTF-8 here); contents are bytes.
#pragma once

#include <string>

// Reads the whole file as bytes. False when it cannot be opened or read.
[[nodiscard]] bool ReadFileBytes(const std::string& path, std::string* bytes);

// Writes the bytes to a temporary file in the same folder and renames it over `path`, so that
// a failed write never destroys the previous file. False (and no file changed) on any failure.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Whether anything (file or folder) is at `path`. False when that cannot be told (a folder on the
// way that may not be searched); a missing path is told, as *exists = false.
[[nodiscard]] bool PathExists(const std::string& path, bool* exists);

// Whether this program may create files in the folder.
bool FolderIsWritable(const std::string& folder);

// Creates the folder and any missing folders above it. False when it is not there afterwards.
[[nodiscard]] bool CreateFolders(const std::string& folder);
