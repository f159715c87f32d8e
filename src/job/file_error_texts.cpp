/*
 * Puts a fixed English phrase in front of the path.
 */
#include "job/file_error_texts.h"

std::string CannotOpenFileText(const std::string& path) { return "Cannot open file " + path; }

std::string CannotCreateFileText(const std::string& path) { return "Cannot create file " + path; }
