// download and upload before the port is opened: where the port and the speed come from, and a
// --log file that could not take the log when the transfer is over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "cli/cli_link.h"
#include "job/file_error_texts.h"
#include "job/job_line.h"
#include "support/file_text.h"
#include "support/scratch_dir.h"
#include "text/files.h"

namespace {

namespace fs = std::filesystem;

// What Commpara holds (or that there is none) and which options are given: the port and the
// speed used, and the line on stderr that says where they come from. The line is left out when
// the command line chose both, or chose the port and Commpara had no speed to give.
TEST(LinkOptions, PortAndSpeedComeFromCommparaOnlyWhereItHoldsThem) {
  const fs::path dir = ScratchDir();
  const std::string commpara = (dir / "Commpara").string();
  const std::string from = " (" + commpara + ")";
  struct Case {
    const char* label;
    const EditionProfile* profile;
    const char* file;  // nullptr: no Commpara
    std::vector<std::string> options;
    std::string port;
    int baud;
    std::string said;  // after "veltran-cli: download: "
  };
  const EditionProfile& chinese = EditionProfileFor(EditionId::Chinese);
  const EditionProfile& english = EditionProfileFor(EditionId::English);
  const std::string edition = " baud (the edition's speed)\n";
  const Case cases[] = {
      {"port and speed stored",
       &chinese,
       "[ComPort1]\r\nPort=/dev/ttyUSB3\r\nBaudRate=4800\r\n",
       {},
       "/dev/ttyUSB3",
       4800,
       "port /dev/ttyUSB3" + from + ", 4800 baud" + from + "\n"},
      {"port without a speed",
       &chinese,
       "[ComPort1]\r\nPort=/dev/ttyUSB3\r\n",
       {},
       "/dev/ttyUSB3",
       1200,
       "port /dev/ttyUSB3" + from + ", 1200" + edition},
      {"a speed that is none",
       &english,
       "[ComPort1]\r\nPort=ttyS1\r\nBaudRate=fast\r\n",
       {},
       "ttyS1",
       9600,
       "port ttyS1" + from + ", 9600" + edition},
      {"a custom speed that is none",
       &chinese,
       "[ComPort1]\r\nPort=ttyS1\r\nBaudRate=Custom\r\nCustomBaudRate=0\r\n",
       {},
       "ttyS1",
       1200,
       "port ttyS1" + from + ", 1200" + edition},
      {"a custom speed",
       &chinese,
       "[ComPort1]\r\nPort=ttyS1\r\nBaudRate=Custom\r\nCustomBaudRate=250000\r\n",
       {},
       "ttyS1",
       250000,
       "port ttyS1" + from + ", 250000 baud" + from + "\n"},
      {"the section twice: the first counts",
       &chinese,
       "[ComPort1]\r\nPort=ttyS1\r\nBaudRate=2400\r\n[ComPort1]\r\nPort=ttyS2\r\nBaudRate=4800\r\n",
       {},
       "ttyS1",
       2400,
       "port ttyS1" + from + ", 2400 baud" + from + "\n"},
      {"only --baud",
       &chinese,
       "[ComPort1]\r\nPort=ttyS1\r\nBaudRate=2400\r\n",
       {"--baud", "9600"},
       "ttyS1",
       9600,
       "port ttyS1" + from + ", 9600 baud (--baud)\n"},
      {"only --port, a speed stored",
       &chinese,
       "[ComPort1]\r\nPort=ttyS1\r\nBaudRate=2400\r\n",
       {"--port", "/dev/pts/4"},
       "/dev/pts/4",
       2400,
       "port /dev/pts/4 (--port), 2400 baud" + from + "\n"},
      {"only --port, no speed stored",
       &chinese,
       "[ComPort1]\r\nPort=ttyS1\r\n",
       {"--port", "/dev/pts/4"},
       "/dev/pts/4",
       1200,
       ""},
      {"only --port, no Commpara",
       &english,
       nullptr,
       {"--port", "/dev/pts/4"},
       "/dev/pts/4",
       9600,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(commpara);
    if (c.file) {
      ASSERT_TRUE(WriteFileAtomically(commpara, c.file));
    }
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--settings", dir.string(), "out.BDT"});
    CliLinkOptions options;
    std::ostringstream err;
    ASSERT_TRUE(
        ParseLinkOptions("download", args, *c.profile, TransferDirection::Download, &options, err))
        << err.str();
    EXPECT_EQ(options.Port.Port, c.port);
    EXPECT_EQ(options.Port.BaudRate, c.baud);
    EXPECT_EQ(err.str(), c.said.empty() ? "" : "veltran-cli: download: " + c.said);
  }
}

// Without --port: a Commpara that names no port, and one that is not there at all (a --settings
// folder mistyped), are told apart.
TEST(LinkOptions, WithoutPortTheMessageSaysWhetherCommparaIsThere) {
  const fs::path dir = ScratchDir();
  ASSERT_TRUE(WriteFileAtomically((dir / "Commpara").string(), "[ComPort1]\r\nBaudRate=4800\r\n"));
  const EditionProfile& profile = EditionProfileFor(EditionId::English);
  struct Case {
    std::string settings;
    std::string why;
  };
  const Case cases[] = {
      {dir.string(), (dir / "Commpara").string() + " names no port"},
      {(dir / "missing").string(), (dir / "missing" / "Commpara").string() + " does not exist"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"download", "upload"}) {
      std::ostringstream out, err;
      EXPECT_EQ(RunCli({command, "--settings", c.settings, (dir / "job.BDT").string()}, profile,
                       out, err),
                2);
      EXPECT_EQ(err.str(), std::string("veltran-cli: ") + command + ": --port DEV is required (" +
                               c.why + ")\n");
    }
  }
}

// The log is written when the transfer is over. A log that cannot be created is found before the
// port is opened (here a device that is not there: its message would come first otherwise), and
// nothing is written.
TEST(LinkLog, LogThatCannotBeCreatedStopsTheCommandBeforeThePortOpens) {
  const fs::path dir = ScratchDir();
  fs::create_directories(dir / "folder.log");
  const std::string job = (dir / "job.BDT").string();
  const std::string jobBytes = JoinLinesCrLf({MakeJobLine("P1", "", "1.000", "2.000", "3.000")});
  ASSERT_TRUE(WriteFileAtomically(job, jobBytes));
  const std::string port = (dir / "ttyUSB9").string();
  for (const std::string& log :
       {(dir / "missing" / "transfer.log").string(), (dir / "folder.log").string()}) {
    for (const char* command : {"download", "upload"}) {
      SCOPED_TRACE(log + " " + command);
      const bool download = std::string(command) == "download";
      const std::string file = download ? (dir / "out.BDT").string() : job;
      std::ostringstream out, err;
      EXPECT_EQ(RunCli({command, "--port", port, "--log", log, file},
                       EditionProfileFor(EditionId::English), out, err),
                1);
      EXPECT_EQ(err.str(),
                std::string("veltran-cli: ") + command + ": " + CannotCreateFileText(log) + "\n");
      EXPECT_FALSE(fs::exists(dir / "out.BDT"));
      EXPECT_EQ(FileText(job), jobBytes);
    }
  }
}

// "--log $LOG" with LOG unset: refused, not a transfer without its log.
TEST(LinkLog, EmptyLogNameIsRefused) {
  for (const char* command : {"download", "upload"}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({command, "--port", "/dev/null", "--log", "", "job.BDT"},
                     EditionProfileFor(EditionId::English), out, err),
              2);
    EXPECT_EQ(err.str(), std::string("veltran-cli: ") + command + ": --log needs a file name\n");
  }
}

// A log in place of the job just uploaded, or of the file downloaded into, would lose one of
// them: the job uploaded, or the download's records (or the file a download that brought none
// leaves as it was). The same file however written, or under another name, is refused.
TEST(LinkLog, LogIntoTheTransferredFileIsRefused) {
  const fs::path dir = ScratchDir();
  const std::string job = (dir / "job.BDT").string();
  const std::string jobBytes = JoinLinesCrLf({MakeJobLine("P1", "", "1.000", "2.000", "3.000")});
  ASSERT_TRUE(WriteFileAtomically(job, jobBytes));
  fs::create_symlink(job, dir / "job-link.log");
  ASSERT_EQ(chdir(dir.c_str()), 0);
  struct Case {
    const char* command;
    std::string log, file;
    const char* what;
  };
  const Case cases[] = {
      {"upload", job, job, "uploaded"},
      {"upload", "./job.BDT", "job.BDT", "uploaded"},
      {"upload", (dir / "job-link.log").string(), job, "uploaded"},
      {"download", job, job, "downloaded into"},
      {"download", "new.BDT", (dir / "new.BDT").string(), "downloaded into"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log + " " + c.command);
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({c.command, "--port", "/dev/null", "--log", c.log, c.file},
                     EditionProfileFor(EditionId::Chinese), out, err),
              2);
    EXPECT_EQ(err.str(), std::string("veltran-cli: ") + c.command + ": --log " + c.log +
                             " is the file " + c.what + "; the log needs a file of its own\n");
    EXPECT_EQ(FileText(job), jobBytes);
    EXPECT_FALSE(fs::exists(dir / "new.BDT"));
  }
  ASSERT_EQ(chdir(fs::temp_directory_path().c_str()), 0);
}

}  // namespace
