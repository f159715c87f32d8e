// The error texts for a file that cannot be read and one that cannot be created or written: the
// same in every edition and in every command that touches a file.
#pragma once

#include <string>

// `path` is a system path (UTF-8).
std::string CannotOpenFileText(const std::string& path);
std::string CannotCreateFileText(const std::string& path);
