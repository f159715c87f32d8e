// The main window's texts where the editions differ: one row per edition.
#include <gtest/gtest.h>

#include "edition/edition_profile.h"
#include "job/window_texts.h"

namespace {

// Expected texts of one edition. Empty strings mean no shortcut or no search hint.
struct EditionTexts {
  EditionId id;
  const char* caption;
  const char* saveQuestion;
  const char* saveCaption;
  const char* notFound;
  const char* deleteCaption;
  bool asksBeforeClearing;
  const char* saveAsMenu;
  const char* listingFilter;
  bool tools;
  const char* defineShortcut;
  const char* searchHint;
};
// Name used in failure output and in the generated test names. EarlyEnglish falls out of the
// switch to the final return.
std::string EditionLabel(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return "Chinese";
    case EditionId::English: return "English";
    case EditionId::EarlyEnglish: break;
  }
  return "EarlyEnglish";
}
// Prints only the edition name, so a failing row is identified by its edition.
void PrintTo(const EditionTexts& c, std::ostream* os) { *os << EditionLabel(c.id); }

class WindowTexts : public ::testing::TestWithParam<EditionTexts> {};

TEST_P(WindowTexts, PerEdition) {
  const EditionTexts& c = GetParam();
  // The profile every lookup below is asked with. Each result is compared with the row's
  // expectation.
  const EditionProfile& p = EditionProfileFor(c.id);
  EXPECT_EQ(CoordinateJobCaption(p, "Job1"), c.caption);
  EXPECT_EQ(SaveChangesQuestion(p).Text, c.saveQuestion);
  EXPECT_EQ(SaveChangesQuestion(p).Caption, c.saveCaption);
  EXPECT_EQ(NotFoundMessage(p).Text, c.notFound);
  EXPECT_EQ(DeleteQuestion(p).Caption, c.deleteCaption);
  EXPECT_EQ(AsksBeforeClearing(p), c.asksBeforeClearing);
  EXPECT_EQ(MenuItemFor(p, MenuItemId::JobSaveAs).Caption, c.saveAsMenu);
  // The true argument selects the filter checked here as the listing filter.
  EXPECT_EQ(SaveDialogFilter(p, true), c.listingFilter);
  EXPECT_EQ(MenuItemFor(p, MenuItemId::Tools).Present, c.tools);
  EXPECT_EQ(MenuItemFor(p, MenuItemId::DefDataForm).Shortcut, c.defineShortcut);
  EXPECT_EQ(SearchBoxHint(p), c.searchHint);
}

// The rows show where editions part ways. Only EarlyEnglish asks before clearing and lacks a Tools
// menu, and it shares the Chinese search hint. English alone has the Ctrl+D shortcut and no hint.
INSTANTIATE_TEST_SUITE_P(
    Editions, WindowTexts,
    ::testing::Values(
        EditionTexts{EditionId::Chinese, "Job1--全站仪坐标记录文件",
                     "您要保存对工作文件所作的更改吗？", "提示", "当前文件中无此点号。", "确认",
                     false, "另 存 为", "文本文件(*.TXT)|*.TXT", true, "", "键入点号名搜索"},
        EditionTexts{EditionId::English, "Job1--TS Coord. data file",
                     "The document has been changed.\nDo you want to save the changes？", "Message",
                     "No matched record found.", "Message", false, "Save as...",
                     "Text file(*.TXT)|*.TXT", true, "Ctrl+D", ""},
        EditionTexts{EditionId::EarlyEnglish, "Job1--TS Coord. data file",
                     "The document has been changed.\nDo you want to save the changes？", "Dromik",
                     "No Found.", "Dromik", true, "Save as", "Text(*.TXT)|*.TXT", false, "",
                     "键入点号名搜索"}),
    [](const auto& info) { return EditionLabel(info.param.id); });

// A coordinate job's caption adds the edition's suffix after the file name. An observation listing
// shows the bare name.
TEST(WindowTexts, CaptionOfAJobFileByItsKind) {
  const EditionProfile& zh = EditionProfileFor(EditionId::Chinese);
  EXPECT_EQ(JobFileCaption(zh, DocumentKind::CoordinateJob, "测量.BDT"),
            "测量.BDT--全站仪坐标记录文件");
  EXPECT_EQ(JobFileCaption(zh, DocumentKind::ObservationListing, "a.TXT"), "a.TXT");
  EXPECT_EQ(JobFileCaption(EditionProfileFor(EditionId::EarlyEnglish), DocumentKind::CoordinateJob,
                           "A.bdt"),
            "A.bdt--TS Coord. data file");
}

// The short hint is the text before the bar and the long hint the text after it. Text without a
// bar is returned whole by both.
TEST(WindowTexts, HintsSplitAtTheBar) {
  EXPECT_EQ(ShortHint("New|Creat a new job file"), "New");
  EXPECT_EQ(LongHint("New|Creat a new job file"), "Creat a new job file");
  EXPECT_EQ(ShortHint("键入点号名搜索"), "键入点号名搜索");
  EXPECT_EQ(LongHint("键入点号名搜索"), "键入点号名搜索");
}

// The expected text spells the mark as its UTF-8 bytes, followed by a newline before the second
// sentence.
TEST(WindowTexts, OverRangeUsesTheFullWidthExclamationMark) {
  EXPECT_EQ(OutOfRangeMessage(EditionProfileFor(EditionId::English)).Text,
            "Over range\xEF\xBC\x81\nPlease input again.");
}

}  // namespace
