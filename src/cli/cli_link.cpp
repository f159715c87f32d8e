// download and upload on the command line: their options, what is checked before a port opens,
// and the transfer handed to the link adapter.
#include "cli/cli_link.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "cli/cli_options.h"
#include "cli/link_adapter.h"
#include "job/file_error_texts.h"
#include "modules/module_loader.h"
#include "text/file_system.h"
#include "text/ini_text.h"

namespace {

[[nodiscard]] bool ReadPositive(const std::string& text, long max, long* value) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  long v = std::atol(text.c_str());
  if (v <= 0 || v > max) return false;
  *value = v;
  return true;
}

constexpr const char* kEditionSpeed = "the edition's speed";

}  // namespace

bool ParseLinkOptions(const std::string& command, const std::vector<std::string>& args,
                      const EditionProfile& profile, TransferDirection direction, CliLinkOptions* o,
                      std::ostream& err) {
  o->Port = DefaultPortSettings(profile, "");
  std::vector<std::string> valued = {"--port", "--baud", "--settings", "--log"};
  valued.push_back(direction == TransferDirection::Download ? "--idle" : "--timeout");
  CliOptions parsed;
  std::string reason;
  if (!ParseCliOptions(args, valued, {"--feet", "--log-bytes"}, &parsed, &reason)) {
    err << "veltran-cli: " << command << ": " << reason << "\n";
    return false;
  }
  if (!FeetOptionAllowed(command, profile, parsed.Has("--feet"), err)) return false;
  if (parsed.Has("--feet")) o->Unit = CoordUnit::Feet;
  if (const std::string* port = parsed.Find("--port")) o->Port.Port = *port;
  if (const std::string* v = parsed.Find("--baud")) {
    long baud = 0;
    if (!ReadPositive(*v, 4000000, &baud)) {
      err << "veltran-cli: " << command << ": --baud needs a positive number, not '" << *v << "'\n";
      return false;
    }
    o->Port.BaudRate = int(baud);
  }
  if (const std::string* v = parsed.Find("--idle")) {
    long seconds = 0;
    if (!ReadPositive(*v, 86400, &seconds)) {
      err << "veltran-cli: " << command << ": --idle needs a number of seconds, not '" << *v
          << "'\n";
      return false;
    }
    o->IdleMs = int(seconds * 1000);
  }
  if (const std::string* v = parsed.Find("--timeout")) {
    long seconds = 0;
    if (!ReadPositive(*v, 86400, &seconds)) {
      err << "veltran-cli: " << command << ": --timeout needs a number of seconds, not '" << *v
          << "'\n";
      return false;
    }
    o->AnswerTimeoutMs = int(seconds * 1000);
  }
  if (const std::string* v = parsed.Find("--log")) {
    // An empty name (an unset variable in a script) would mean no log at all, without a word.
    if (v->empty()) {
      err << "veltran-cli: " << command << ": --log needs a file name\n";
      return false;
    }
    o->LogFile = *v;
  }
  o->LogBytes = parsed.Has("--log-bytes");
  if (o->LogBytes && o->LogFile.empty()) {
    err << "veltran-cli: " << command << ": --log-bytes needs --log FILE\n";
    return false;
  }
  const std::vector<std::string>& positional = parsed.Positional;
  if (positional.size() != 1) {
    err << "veltran-cli: " << command << ": expected one file name\n";
    return false;
  }
  o->File = positional[0];
  // The log is written when the transfer is over: in place of the job just sent, or of the
  // records just received (or of the file a download without records leaves as it was).
  if (!o->LogFile.empty() && SameFile(o->LogFile, o->File)) {
    err << "veltran-cli: " << command << ": --log " << o->LogFile << " is the file "
        << (direction == TransferDirection::Download ? "downloaded into" : "uploaded")
        << "; the log needs a file of its own\n";
    return false;
  }

  // What is not given comes from Commpara, as the window's last transfer left it.
  std::string portFrom = "--port", speedFrom = "--baud";
  if (!parsed.Find("--port") || !parsed.Find("--baud")) {
    const std::string* settings = parsed.Find("--settings");
    const std::string dir = settings ? *settings : CommparaDirectory(ProgramDirectory());
    const std::string path = CommparaPath(dir);
    // Neither a port nor a speed to start with: what Commpara leaves unset (no file, no key, a
    // value that is no speed) shows as such, and is not said to come from it.
    PortSettings stored = DefaultPortSettings(profile, "");
    stored.Port.clear();
    stored.BaudRate = 0;
    if (!LoadPortSettingsFile(dir, &stored)) {
      err << "veltran-cli: " << command << ": " << CannotOpenFileText(path) << "\n";
      return false;
    }
    if (!parsed.Find("--port")) {
      if (stored.Port.empty()) {
        bool exists = false;
        if (!PathExists(path, &exists)) exists = false;
        err << "veltran-cli: " << command << ": --port DEV is required (" << path
            << (exists ? " names no port)\n" : " does not exist)\n");
        return false;
      }
      o->Port.Port = stored.Port;
      portFrom = path;
    }
    if (!parsed.Find("--baud") && stored.BaudRate > 0) {
      o->Port.BaudRate = stored.BaudRate;
      speedFrom = path;
    } else if (!parsed.Find("--baud")) {
      speedFrom = kEditionSpeed;
    }
  }
  if (o->Port.Port.empty()) {
    err << "veltran-cli: " << command << ": --port DEV is required\n";
    return false;
  }
  // Said when Commpara chose something: the user did not write it on the command line.
  if (portFrom != "--port" || (speedFrom != "--baud" && speedFrom != kEditionSpeed))
    err << "veltran-cli: " << command << ": port " << o->Port.Port << " (" << portFrom << "), "
        << o->Port.BaudRate << " baud (" << speedFrom << ")\n";
  return true;
}

bool OutputCanBeCreated(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path target(path);
  if (std::filesystem::is_directory(target, ec)) return false;
  // The output is written beside itself and renamed over it, so its folder must take a new file.
  const std::filesystem::path folder = target.parent_path();
  return FolderIsWritable(folder.empty() ? std::string(".") : folder.string());
}

bool LogCanBeCreated(const std::string& command, const CliLinkOptions& options, std::ostream& err) {
  if (options.LogFile.empty() || OutputCanBeCreated(options.LogFile)) return true;
  err << "veltran-cli: " << command << ": " << CannotCreateFileText(options.LogFile) << "\n";
  return false;
}

ConsoleTransfer RunConsoleTransfer(const EditionProfile& profile, TransferDirection direction,
                                   const CliLinkOptions& options, TransferRecords& records,
                                   std::vector<std::string>* lines, std::ostream& out,
                                   std::ostream& err) {
  ConsoleTransfer run;
  std::string error;
  LinkAdapterFunction* transfer =
      LoadAdapter<LinkAdapterFunction>(kLinkAdapter, kLinkAdapterEntry, &error);
  if (!transfer) {
    run.OpenError = error;
    run.Result = TransferResult{DocumentKind::CoordinateJob, TransferEnd::PortNotOpened, 0, ""};
    return run;
  }
  transfer({profile.Id, direction, &options, &records, lines, &out, &err}, &run);
  return run;
}
