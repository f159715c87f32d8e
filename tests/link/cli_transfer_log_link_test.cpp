// veltran-cli download --log against veltran-sim on a pty: the log's records are the records
// saved, and its byte lines are the bytes that went over the line (the simulator traces them);
// the port stored in Commpara; a port that cannot be opened is named with the system's reason.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "link/capture_replay.h"
#include "link_test_util.h"
#include "rawconv/raw_records.h"
#include "support/hex_bytes.h"
#include "text/bytes.h"

namespace {

// The bytes of the "> 1A 2B" / "< 1A" lines of a log or a trace, by direction. In the program's
// log a byte line is "<time> > HEX" (the direction in column 10); in the simulator's trace it is
// "> HEX".
struct LineBytes {
  std::string Sent, Received;
};

LineBytes BytesOf(const std::vector<std::string>& lines, std::size_t column) {
  LineBytes b;
  for (const std::string& line : lines) {
    if (line.size() < column + 4) continue;
    const char direction = line[column];
    if (direction != '>' && direction != '<') continue;
    (direction == '>' ? b.Sent : b.Received) += Hex(line.substr(column + 2));
  }
  return b;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

TEST(DownloadLog, RecordLinesAreTheRecordsSavedAndByteLinesTheBytesOnTheLine) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.BDT", log = dir + "/transfer.log", trace = dir + "/sim.trace";
  // Alternating forms, and the second record's checksum wrong the first time: refused and resent.
  Sim sim(dir, {"--trace", trace, "send", "--job", Fixture("points.BDT"), "--form", "alternate",
                "--bad-sum", "2"});
  ASSERT_FALSE(sim.Path().empty());
  ChildProcess cli(
      {CliBinary("chinese"), "download", "--port", sim.Path(), "--log", log, "--log-bytes", out},
      dir + "/cli.err");
  ASSERT_EQ(cli.Wait(30000), 0);
  ASSERT_EQ(sim.Wait(), 0) << sim.Errors();

  const std::vector<std::string> logLines = SplitLines(FileText(log));
  const std::vector<std::string> saved = SplitLines(FileText(out));

  // Every record line names what was stored; together they are the saved job (which is sorted).
  std::vector<std::string> stored;
  int refusals = 0, resends = 0;
  for (const std::string& line : logLines) {
    if (line.find(" stored (") != std::string::npos)
      stored.push_back(Utf8ToGbk(line.substr(line.find(": ") + 2)));
    refusals += line.find("record 2 refused (") != std::string::npos;
    resends += line.find("record 2 again (") != std::string::npos;
  }
  std::vector<std::string> savedTrimmed;
  for (const std::string& line : saved) savedTrimmed.push_back(TrimRight(line));
  std::sort(stored.begin(), stored.end());
  std::sort(savedTrimmed.begin(), savedTrimmed.end());
  EXPECT_EQ(stored, savedTrimmed);
  EXPECT_EQ(stored.size(), 4u);
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(resends, 1);

  // What the program sent is exactly what the instrument read: a go-ahead for each of the five
  // headers, the refusal of the damaged record and four acknowledgements.
  const LineBytes logged = BytesOf(logLines, 10);
  const LineBytes traced = BytesOf(SplitLines(FileText(trace)), 0);
  EXPECT_EQ(ToHex(logged.Sent), "BB 00 BB FF BB 00 BB 00 BB 00");
  EXPECT_EQ(ToHex(logged.Sent), ToHex(traced.Received));
  // What the program read is what the instrument sent, but for headers sent before the port was
  // open (dropped when the transfer starts).
  ASSERT_FALSE(logged.Received.empty());
  ASSERT_GE(traced.Sent.size(), logged.Received.size());
  EXPECT_EQ(ToHex(traced.Sent.substr(traced.Sent.size() - logged.Received.size())),
            ToHex(logged.Received));
  // And those bytes, replayed as the download reads them, give the file that was saved.
  RawUnitState raw;
  const CaptureReplay replay =
      ReplayCapture(EditionProfileFor(EditionId::Chinese), logged.Received, CoordUnit::Metre, raw);
  EXPECT_EQ(JoinLinesCrLf(SavedLinesAfterDownload(EditionProfileFor(EditionId::Chinese), replay)),
            FileText(out));
}

TEST(DownloadLog, DownloadWithoutPortUsesThePortStoredInCommparaAndSaysSo) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.BDT";
  Sim sim(dir, {"send", "--job", Fixture("points.BDT"), "--form", "binary"});
  ASSERT_FALSE(sim.Path().empty());
  ASSERT_TRUE(WriteFileAtomically(dir + "/Commpara",
                                  "[ComPort1]\r\nPort=" + sim.Path() + "\r\nBaudRate=4800\r\n"));
  CliRun run =
      RunCliCommand(EditionProfileFor(EditionId::Chinese), {"download", "--settings", dir, out});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
  EXPECT_EQ(FileText(out), PointsFromBinary());
  EXPECT_EQ(run.Err, "veltran-cli: download: port " + sim.Path() + " (" + dir +
                         "/Commpara), 4800 baud (" + dir + "/Commpara)\n");
}

TEST(DownloadLog, WithoutPortAndWithoutAStoredPortTheCommandIsRefused) {
  const std::string dir = ScratchDir();
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::English),
                             {"upload", "--settings", dir, dir + "/job.BDT"});
  EXPECT_EQ(run.Code, 2);
  EXPECT_EQ(run.Err,
            "veltran-cli: upload: --port DEV is required (" + dir + "/Commpara does not exist)\n");
}

// The built program, as a user runs it: the port's name and the system's reason.
TEST(PortOpenFailure, CommandLineNamesThePortAndTheSystemsReason) {
  const std::string dir = ScratchDir();
  struct Case {
    const char* label;
    std::string port;
    const char* reason;
  };
  ASSERT_TRUE(WriteFileAtomically(dir + "/plain-file", "not a serial line"));
  const Case cases[] = {
      {"missing device", dir + "/ttyUSB9", "No such file or directory"},
      {"a file that is no serial line", dir + "/plain-file", ""},
      {"a folder", dir, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* command : {"download", "upload"}) {
      const std::string file = dir + "/job.BDT";
      if (std::string(command) == "upload")
        ASSERT_TRUE(WriteFileAtomically(file, Job({{"P1", "", "1.000", "2.000", "3.000"}})));
      else
        std::filesystem::remove(file);
      ChildProcess cli({CliBinary("english"), command, "--port", c.port, file}, dir + "/cli.err");
      EXPECT_EQ(cli.Wait(10000), 1);
      const std::string err = FileText(dir + "/cli.err");
      const std::string head =
          std::string("veltran-cli: ") + command + ": Cannot open the serial port " + c.port + ": ";
      ASSERT_EQ(err.substr(0, head.size()), head) << err;
      const std::string reason = err.substr(head.size());
      if (*c.reason) {
        EXPECT_EQ(reason, std::string(c.reason) + "\n");
      } else {
        EXPECT_GT(reason.size(), 2u) << "the system gave a reason";
      }
      if (std::string(command) == "download") {
        EXPECT_FALSE(std::filesystem::exists(file));
      }
    }
  }
}

// A device the user may not open: the reason, and the group whose members may. Run as root the
// command runs as nobody (root opens anything).
TEST(PortOpenFailure, PermissionDeniedNamesTheGroupThatOwnsTheDevice) {
  const std::string dir = ScratchDir();
  const std::string device = dir + "/ttyUSB0", job = dir + "/job.BDT";
  ASSERT_TRUE(WriteFileAtomically(device, ""));
  ASSERT_EQ(chmod(device.c_str(), 0600), 0);
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  ASSERT_TRUE(WriteFileAtomically(job, Job({{"P1", "", "1.000", "2.000", "3.000"}})));
  ASSERT_EQ(chmod(job.c_str(), 0644), 0);
  std::vector<std::string> argv;
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv to drop root";
    argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  } else {
    ASSERT_EQ(chmod(device.c_str(), 0), 0);
  }
  struct stat st {};
  ASSERT_EQ(stat(device.c_str(), &st), 0);
  const group* owner = getgrgid(st.st_gid);
  ASSERT_NE(owner, nullptr);
  argv.insert(argv.end(), {CliBinary("english"), "upload", "--port", device, job});
  ChildProcess cli(argv, dir + "/cli.err");
  EXPECT_EQ(cli.Wait(10000), 1);
  EXPECT_EQ(FileText(dir + "/cli.err"),
            "veltran-cli: upload: Cannot open the serial port " + device +
                ": Permission denied\nYou must be in the group that owns the device, " +
                owner->gr_name + " (dialout on Debian); log in again after joining it.\n");
}

}  // namespace

namespace {

// A download ended by a signal still writes its log, whole: the records stored before it with
// their names in UTF-8 (the job's GBK names converted), the cancel, and the end.
TEST(DownloadLog, SignalDuringTheDownloadStillWritesTheLogInUtf8) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const std::string dir = ScratchDir();
    const std::string job = dir + "/gbk.BDT", out = dir + "/out.BDT", log = dir + "/transfer.log";
    // 测试 and 路 in GBK.
    ASSERT_TRUE(
        WriteFileAtomically(job, Job({{"\xB2\xE2\xCA\xD4", "\xC2\xB7", "1.000", "2.000", "3.000"},
                                      {"P2", "", "4.000", "5.000", "6.000"}})));
    // The second record stops half-way for a minute: the program is interrupted inside it.
    Sim sim(dir, {"send", "--job", job, "--form", "text", "--stall", "60000@2"});
    ASSERT_FALSE(sim.Path().empty());
    ChildProcess cli({CliBinary("chinese"), "download", "--port", sim.Path(), "--log", log, out},
                     dir + "/cli.err");
    ASSERT_TRUE(cli.Started());
    std::string line;
    for (int i = 0; i < 5 && line != "received 1"; ++i) line = cli.ReadLine(10000);
    ASSERT_EQ(line, "received 1");
    kill(cli.Pid(), signal);
    EXPECT_EQ(cli.Wait(10000), 128 + signal) << FileText(dir + "/cli.err");
    EXPECT_EQ(FileText(out), Job({{"\xB2\xE2\xCA\xD4", "\xC2\xB7", "1.000", "2.000", "3.000"}}));

    const std::vector<std::string> lines = SplitLines(FileText(log));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front().substr(10), "  download, port " + sim.Path() + ", 1200 baud");
    auto has = [&](const std::string& text) {
      return std::any_of(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("record 1 stored (text coordinate) 测试: 测试"));
    EXPECT_TRUE(has("cancel requested"));
    EXPECT_EQ(lines.back().substr(10), "  ended: cancelled, 1 record");
  }
}

}  // namespace
