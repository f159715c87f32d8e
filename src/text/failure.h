// How the core reports a failure: one convention for every reader, writer and parser.
//
// - A function that can fail returns bool, true when it did its work, and is [[nodiscard]].
//   What it produces comes back through a pointer parameter, written only on success unless its
//   comment says otherwise.
// - Where only the function can say what went wrong, a last parameter `std::string* error` takes
//   one line of UTF-8 for the screen (set it with FailWith). A file that cannot be opened, read,
//   created or written needs no such text: the caller knows the path and says CannotOpenFileText
//   or CannotCreateFileText (job/file_error_texts.h), the same words in every command.
// - A result that carries its own status (ImportResult, CaptureReplay) is a [[nodiscard]] type
//   whose fields say what went wrong.
// - No exception leaves the file that throws it, with one exception: a printer fails inside any
//   drawing call deep in the page layout, and PrintError (job/print_layout.h) carries that out
//   to the Print command, which catches it. Only a failing drawing throws it: nothing to print,
//   a cancelled printout and a file that cannot be written are results (PrintoutEnd).
// - An exception that reaches the window's event loop is a fault of the program, not a failure
//   to report: the program writes it to stderr and ends with a non-zero exit code.
// - A call that breaks a stated precondition (a format the edition does not offer) is a bug in
//   the caller, not a failure: it throws std::invalid_argument, and no one catches that.
#pragma once

#include <string>
#include <utility>

// Sets *error (when the caller asked for a text) and returns false, so that a failing function
// can end with `return FailWith(error, "...")`.
inline bool FailWith(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}
