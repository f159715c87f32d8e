// veltran-cli download against an instrument the test plays byte by byte on a pty, for the line
// faults veltran-sim does not make: a byte too many inside a record, an end byte in place of a
// refused record, a record sent again, a damaged record that passes its checksum, SIGTERM; and
// against veltran-sim for a byte too many in or behind a record and a line that babbles.
#include <thread>

#include "link_test_util.h"
#include "support/pty_line.h"

namespace {

// Points as the instrument holds them (names in its code: P 0x1A, 1 0x01, 2 0x02, 3 0x03).
const std::string kP1 = BinaryPoint("1A 01", "00 00 10 00 00", "00 00 20 00 00", "00 00 01 00 00");
const std::string kP3 = BinaryPoint("1A 03", "00 00 30 00 00", "00 00 40 00 00", "00 00 03 00 00");

// P2 with its unused last byte chosen so that the record's checksum is 0xEE, the end byte.
std::string P2SummingToEndByte() {
  std::string payload =
      BinaryPoint("1A 02", "00 00 12 34 50", "00 00 56 78 90", "00 00 02 00 00", "00");
  unsigned sum = 0;
  for (unsigned char c : payload) sum += c;
  payload.back() = char((0xEE - sum) & 0xFF);
  return payload;
}

const std::vector<std::string> kP1Row = {"P1", "", "100.000", "200.000", "10.000"};
const std::vector<std::string> kP2Row = {"P2", "", "123.450", "567.890", "20.000"};
const std::vector<std::string> kP3Row = {"P3", "", "300.000", "400.000", "30.000"};

// Runs the download in this process while `play` acts as the instrument on the other end.
template <typename Play>
CliRun DownloadWhile(PtyLine& line, const std::string& out, Play play) {
  std::thread instrument([&] { play(line); });
  CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                             {"download", "--port", line.Path(), out});
  instrument.join();
  return run;
}

TEST(LineFault, ByteTooManyInARecordWhoseChecksumIsTheEndByteCostsOnlyARetry) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.BDT";
  PtyLine line;
  const std::string p2 = WithSum(P2SummingToEndByte());
  ASSERT_EQ(p2.back(), '\xEE');
  std::vector<int> answers;
  CliRun run = DownloadWhile(line, out, [&](PtyLine& l) {
    answers.push_back(l.OfferRecord(0xAA, WithSum(kP1)));
    std::string doubled = p2;
    doubled.insert(20, 1, doubled[20]);  // one byte of the N field arrives twice
    answers.push_back(l.OfferRecord(0xAA, doubled));
    answers.push_back(l.OfferRecord(0xAA, p2));  // sent again after the refusal
    answers.push_back(l.OfferRecord(0xAA, WithSum(kP3)));
    l.Write("\xEE");
  });
  EXPECT_EQ(answers, std::vector<int>({0x00, 0xFF, 0x00, 0x00}));
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(FileText(out), Job({kP1Row, kP2Row, kP3Row}));
}

TEST(LineFault, EndByteInPlaceOfARefusedRecordFailsNamingTheRecord) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.BDT";
  PtyLine line;
  std::vector<int> answers;
  CliRun run = DownloadWhile(line, out, [&](PtyLine& l) {
    answers.push_back(l.OfferRecord(0xAA, WithSum(kP1)));
    std::string wrong = WithSum(P2SummingToEndByte());
    wrong.back() = char(0x12);
    answers.push_back(l.OfferRecord(0xAA, wrong));
    l.Write("\xEE");  // the instrument gives up, or its header was damaged into the end byte
  });
  EXPECT_EQ(answers, std::vector<int>({0x00, 0xFF}));
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err,
            "veltran-cli: download: the instrument ended the transfer before record 2, which was "
            "refused, came again; 1 record kept in " +
                out + "\n");
  EXPECT_EQ(FileText(out), Job({kP1Row}));
}

// A damaged record whose checksum matches is refused; the same bytes again are what the
// instrument holds: kept and named, in the file when it can be, named as left out when not.
TEST(LineFault, RepeatedAndDamagedRecordsAreKeptReportedAndExitThree) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.BDT";
  PtyLine line;
  // P3 with a nibble no digit gives in its N field, and the checksum of what is sent.
  const std::string damaged =
      BinaryPoint("1A 03", "00 00 3A 00 00", "00 00 40 00 00", "00 00 03 00 00");
  // A text record whose N is blank.
  std::string blankN = "P4,,,1.5,2";
  blankN.resize(53, '\0');
  std::vector<int> answers;
  CliRun run = DownloadWhile(line, out, [&](PtyLine& l) {
    answers.push_back(l.OfferRecord(0xAA, WithSum(kP1)));
    answers.push_back(l.OfferRecord(0xAA, WithSum(kP1)));  // its acknowledgement was lost
    answers.push_back(l.OfferRecord(0xAA, WithSum(damaged)));
    answers.push_back(l.OfferRecord(0xAA, WithSum(damaged)));
    answers.push_back(l.OfferRecord(0x06, WithSum(blankN)));
    answers.push_back(l.OfferRecord(0x06, WithSum(blankN)));
    l.Write("\xEE");
  });
  EXPECT_EQ(answers, std::vector<int>({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}));
  EXPECT_EQ(run.Code, 3);
  EXPECT_EQ(run.Out.substr(run.Out.rfind('\n', run.Out.size() - 2) + 1),
            "3 records: coordinate job written to " + out + "\n");
  EXPECT_EQ(run.Err,
            "veltran-cli: download: record 2 (P1) repeats record 1\n"
            "veltran-cli: download: record 3 (P3) looks damaged (its N: a nibble no digit and no "
            "sign gives); it came twice the same and is in " +
                out +
                " as it came\n"
                "veltran-cli: download: record 4 (P4) looks damaged (its N: it is blank); it came "
                "twice the same and is left out of " +
                out +
                ": a name or a coordinate is blank\n"
                "veltran-cli: download: 3 reports above; check those records in " +
                out + "\n");
  EXPECT_EQ(SplitLines(FileText(out)).size(), 3u);  // stored as they came, but for the blank N
}

TEST(LineFault, SigtermKeepsTheRecordsAndTellsTheInstrument) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.BDT";
  PtyLine line;
  ChildProcess cli({CliBinary("chinese"), "download", "--port", line.Path(), out},
                   dir + "/cli.err");
  ASSERT_TRUE(cli.Started());
  EXPECT_EQ(line.OfferRecord(0xAA, WithSum(kP1)), 0x00);
  kill(cli.Pid(), SIGTERM);
  EXPECT_EQ(line.ReadByte(2000), 0xEE);
  EXPECT_EQ(cli.Wait(5000), 128 + SIGTERM);
  EXPECT_EQ(FileText(out), Job({kP1Row}));
}

// Faults veltran-sim plays on the first try of a record: a byte inside it doubled, an end byte or
// a stray byte right behind it, and a wrong checksum after which the line babbles for a while.
// The instrument sends the record again after each refusal; the job arrives whole and unrepeated.
TEST(LineFault, ByteTooManyInOrBehindARecordOrBabbleCostOnlyARetry) {
  const struct {
    const char* label;
    std::vector<std::string> fault;
  } cases[] = {{"doubled byte inside", {"--double", "2"}},
               {"end byte behind", {"--end-behind", "2"}},
               {"stray byte behind", {"--stray-behind", "3"}},
               {"babble after a wrong checksum", {"--babble", "2@600"}}};
  for (const auto& c : cases) {
    for (const char* form : {"binary", "text"}) {
      SCOPED_TRACE(std::string(c.label) + ", " + form);
      const std::string dir = ScratchDir();
      std::vector<std::string> args = {"-v",     "send", "--job", Fixture("points.BDT"),
                                       "--form", form};
      args.insert(args.end(), c.fault.begin(), c.fault.end());
      Sim sim(dir, args);
      const std::string out = dir + "/out.BDT";
      CliRun run = RunCliCommand(EditionProfileFor(EditionId::Chinese),
                                 {"download", "--port", sim.Path(), out});
      EXPECT_EQ(sim.Wait(), 0) << sim.Errors();
      EXPECT_NE(sim.Errors().find(" refused\n"), std::string::npos) << sim.Errors();
      EXPECT_EQ(run.Code, 0) << run.Err;
      EXPECT_EQ(run.Err, "");
      EXPECT_EQ(FileText(out),
                std::string(form) == "binary" ? PointsFromBinary() : PointsFromText());
    }
  }
}

// A line that never goes quiet after a refused record: --idle and SIGTERM still end the download
// in time, with the end byte, keeping what was stored.
TEST(LineFault, BabblingLineStillEndsOnIdleAndOnSigterm) {
  for (bool sigterm : {false, true}) {
    SCOPED_TRACE(sigterm ? "SIGTERM" : "--idle 5");
    const std::string dir = ScratchDir();
    Sim sim(dir, {"send", "--job", Fixture("points.BDT"), "--babble", "3"});
    const std::string out = dir + "/out.BDT";
    std::vector<std::string> argv = {CliBinary("chinese"), "download", "--port", sim.Path()};
    if (!sigterm) argv.insert(argv.end(), {"--idle", "5"});
    argv.push_back(out);
    ChildProcess cli(argv, dir + "/cli.err");
    ASSERT_TRUE(cli.Started());
    // "received 2" comes before record 3 and its babble.
    for (int i = 0; i < 4 && cli.ReadLine(5000).rfind("received 2", 0) != 0; ++i) {
    }
    auto asked = std::chrono::steady_clock::now();
    int code = 0;
    if (sigterm) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));  // well into the babble
      asked = std::chrono::steady_clock::now();
      kill(cli.Pid(), SIGTERM);
      code = cli.Wait(5000);
      EXPECT_EQ(code, 128 + SIGTERM);
      EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
    } else {
      // --idle counts from the last record stored.
      code = cli.Wait(10000);
      EXPECT_EQ(code, 4);  // ended by --idle after some records
      EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(6));
    }
    EXPECT_EQ(sim.Wait(5000), 3) << sim.Errors();  // the instrument got the end byte
    EXPECT_EQ(FileText(out), Job({{"P1", "", "100.000", "200.000", "10.000"},
                                  {"P2", "CODE", "-12.500", "5.000", "0.000"}}));
  }
}

}  // namespace
