// The line that says how a transfer ended, for each way it can end, in each edition's language.
#include <gtest/gtest.h>

#include "link/transfer_outcome.h"

namespace {

// One row of the table: how the transfer went and what each edition must print. The retries pair
// reads as resent then refused, so {2, 1} prints "2 resent, 1 refused". An empty {} or {0, 0} adds
// no retry clause at all.
struct OutcomeCase {
  const char* label;
  TransferDirection direction;
  TransferEnd end;
  // Drives singular and plural: 1 gives "1 record", 12 gives "12 records".
  int records;
  // Shown only when the end is EndedAfterRefusal, where 6 prints as "refused record 6". Every
  // other row leaves it at 0.
  int refusedRecord;
  TransferRetries retries;
  const char* chinese;
  const char* english;  // both English editions
};

TEST(TransferOutcomeText, SaysHowTheTransferEndedWithItsCountsInEachEdition) {
  using D = TransferDirection;
  using E = TransferEnd;
  const OutcomeCase cases[] = {
      {"download to the end byte",
       D::Download,
       E::InstrumentEnded,
       12,
       0,
       {},
       "下载完成：收到 12 条记录。",
       "Download complete: 12 records received."},
      {"one record",
       D::Download,
       E::InstrumentEnded,
       1,
       0,
       {},
       "下载完成：收到 1 条记录。",
       "Download complete: 1 record received."},
      {"cancelled at record 4",
       D::Download,
       E::Cancelled,
       4,
       0,
       {},
       "下载未完成：收到 4 条记录后取消。",
       "Download incomplete: cancelled after 4 records."},
      {"resends and refusals",
       D::Download,
       E::InstrumentEnded,
       7,
       0,
       {2, 1},
       "下载完成：收到 7 条记录，重发 2 次，拒收 1 次。",
       "Download complete: 7 records received, 2 resent, 1 refused."},
      {"line error",
       D::Download,
       E::LineError,
       3,
       0,
       {0, 0},
       "下载未完成：收到 3 条记录后因通讯线路错误中断。",
       "Download incomplete: ended by a line error after 3 records."},
      {"refused record never came again",
       D::Download,
       E::EndedAfterRefusal,
       5,
       6,
       {0, 1},
       "下载未完成：被拒收的第 6 条记录未重发，收到 5 条记录，拒收 1 次。",
       "Download incomplete: refused record 6 never came again, 5 records received, 1 refused."},
      {"port did not open",
       D::Download,
       E::PortNotOpened,
       0,
       0,
       {},
       "未传输：串口无法打开。",
       "Nothing transferred: the port did not open."},
      {"upload confirmed",
       D::Upload,
       E::AllSent,
       2,
       0,
       {},
       "上传完成：发送 2 条记录。",
       "Upload complete: 2 records sent."},
      {"upload cancelled",
       D::Upload,
       E::Cancelled,
       0,
       0,
       {},
       "上传未完成：发送 0 条记录后取消。",
       "Upload incomplete: cancelled after 0 records."},
      {"upload without answer",
       D::Upload,
       E::NoAnswer,
       9,
       0,
       {1, 1},
       "上传未完成：全站仪无应答，已发送 9 条记录，重发 1 次，拒收 1 次。",
       "Upload incomplete: the instrument stopped answering after 9 records, 1 resent, 1 "
       "refused."},
      {"upload of a line that cannot be sent",
       D::Upload,
       E::RecordRefused,
       1,
       0,
       {},
       "上传中止：有记录无法发送，已发送 1 条记录。",
       "Upload stopped at a record that cannot be sent: 1 record sent."},
  };
  for (const OutcomeCase& c : cases) {
    // Tags any failure in this pass with the row's label, so a wrong text names its case.
    SCOPED_TRACE(c.label);
    // The brace list fills the document kind, end, record count and the empty last member.
    // RefusedRecord is assigned on the next line.
    TransferResult result{DocumentKind::CoordinateJob, c.end, c.records, ""};
    result.RefusedRecord = c.refusedRecord;
    EXPECT_EQ(
        TransferOutcomeText(EditionProfileFor(EditionId::Chinese), c.direction, result, c.retries),
        c.chinese);
    // Both English editions must produce the identical sentence, so one expected English string
    // serves both.
    for (EditionId id : {EditionId::English, EditionId::EarlyEnglish})
      EXPECT_EQ(TransferOutcomeText(EditionProfileFor(id), c.direction, result, c.retries),
                c.english);
  }
}

}  // namespace
