// veltran-cli download against an instrument the test plays byte by byte on a pty, for the line
// faults veltran-sim does not make: a byte too many inside a record, an end byte in place of a
// refused record, a record sent again, a damaged record that passes its checksum, SIGTERM.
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

TEST(LineFault, RepeatedAndDamagedRecordsAreKeptReportedAndExitThree) {
  const std::string dir = ScratchDir();
  const std::string out = dir + "/out.BDT";
  PtyLine line;
  // P3 with a nibble no digit gives in its N field, and the checksum of what is sent.
  const std::string damaged =
      BinaryPoint("1A 03", "00 00 3A 00 00", "00 00 40 00 00", "00 00 03 00 00");
  std::vector<int> answers;
  CliRun run = DownloadWhile(line, out, [&](PtyLine& l) {
    answers.push_back(l.OfferRecord(0xAA, WithSum(kP1)));
    answers.push_back(l.OfferRecord(0xAA, WithSum(kP1)));  // its acknowledgement was lost
    answers.push_back(l.OfferRecord(0xAA, WithSum(damaged)));
    l.Write("\xEE");
  });
  EXPECT_EQ(answers, std::vector<int>({0x00, 0x00, 0x00}));
  EXPECT_EQ(run.Code, 3);
  EXPECT_EQ(run.Err,
            "veltran-cli: download: record 2 (P1) repeats record 1\n"
            "veltran-cli: download: record 3 (P3) looks damaged: its coordinates are not what an "
            "instrument sends\n"
            "veltran-cli: download: 2 reports above; check those records in " +
                out + "\n");
  EXPECT_EQ(SplitLines(FileText(out)).size(), 3u);  // stored as they came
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

}  // namespace
