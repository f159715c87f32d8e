// Export and Import of GIS formats in the window: the coordinate-system chooser they ask through
// the dialog seam, what reaches the format's writer and reader, and what is kept for next time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "app/coordinate_system_dialog.h"
#include "app/exchange_commands.h"
#include "edition/text_catalogue.h"
#include "fake_gis.h"
#include "gui/fake_ui.h"
#include "gui/window_fixture.h"
#include "support/scratch_dir.h"
#include "text/files.h"

#ifdef VELTRAN_HAVE_GEO
#include "geo/geo_formats.h"
#endif

namespace {

namespace fs = std::filesystem;
using Way = ExchangeWay;

// Shorthands for the two editions for which the fake formats are registered.
const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

// A two-line job whose second name is Chinese, so the tests can see that a non-ASCII name reaches
// the writer and the file.
const std::vector<JobLine> kJob{MakeJobLine("A1", "ROAD", "3380000.000", "38500000.000", "50.000"),
                                MakeJobLine("测站", "", "3380100.000", "38500100.000", "51.000")};

// What the chooser showed when it opened.
struct Shown {
  QString title;
  std::vector<std::string> codes;  // the rows top down, "" for the entry for no system
  QStringList names;               // the same rows' names
  QString noneEntry;               // that entry's text, where there is one
  // What Chosen() returned before the test acted, or nullopt when nothing was selected on opening.
  std::optional<std::string> preselected;
  bool okEnabled = false;
  QString prompt;
};

// Reads the chooser's list model: column 0 holds a row's code and column 1 its name. The row with
// an empty code is the entry for no system.
Shown Look(CoordinateSystemDialog& dialog) {
  Shown shown;
  shown.title = dialog.windowTitle();
  const QAbstractItemModel* model = dialog.systemList()->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    shown.codes.push_back(model->index(row, 0).data().toString().toStdString());
    shown.names << model->index(row, 1).data().toString();
    if (shown.codes.back().empty()) shown.noneEntry = model->index(row, 1).data().toString();
  }
  shown.preselected = dialog.Chosen();
  shown.okEnabled = dialog.okButton()->isEnabled();
  // The prompt is taken to be the label that wraps its words; if several did, the last found would
  // be kept.
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (label->wordWrap()) shown.prompt = label->text();
  return shown;
}

// Plays the user in the chooser: notes what it showed, then does `act`, whose result the dialog
// returns.
std::function<int(QDialog&)> Play(Shown* shown, std::function<int(CoordinateSystemDialog&)> act) {
  // Any dialog other than the chooser fails the test and answers Rejected, so a command that opens
  // a different dialog stops there.
  return [shown, act](QDialog& dialog) {
    auto* chooser = qobject_cast<CoordinateSystemDialog*>(&dialog);
    if (!chooser) {
      ADD_FAILURE() << "not the chooser: " << dialog.metaObject()->className();
      return static_cast<int>(QDialog::Rejected);
    }
    // Look runs before the action, so shown holds the chooser's state on opening. A null pointer
    // skips the recording.
    if (shown) *shown = Look(*chooser);
    return act(*chooser);
  };
}

// Types as a user does, Chinese characters as an input method gives them (a key event with text
// and no key).
void TypeInto(QWidget* widget, const QString& typed) {
  // ASCII characters are sent as ordinary key clicks. Others are sent as a press and a release
  // with key 0 and only the text, the way an input method commits them.
  for (QChar ch : typed) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(ch));
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

// Types into the search box and presses OK.
std::function<int(CoordinateSystemDialog&)> TypeAndOk(const QString& typed) {
  // The result is whatever the dialog holds after the click. It stays 0 when OK is disabled and
  // the click does nothing.
  return [typed](CoordinateSystemDialog& dialog) {
    TypeInto(dialog.searchBox(), typed);
    dialog.okButton()->click();
    return dialog.result();
  };
}

std::function<int(CoordinateSystemDialog&)> SelectAndOk(const std::string& code) {
  // Select returns false when the code has no row, for example "" in a chooser that offers no
  // unknown entry.
  return [code](CoordinateSystemDialog& dialog) {
    EXPECT_TRUE(dialog.Select(code)) << code;
    dialog.okButton()->click();
    return dialog.result();
  };
}

int Cancel(CoordinateSystemDialog& dialog) {
  dialog.cancelButton()->click();
  return dialog.result();
}

// The seam with the dialogs of one command, and what the command keeps of its choices.
struct Seam : FakeUi {
  // These three fields are what Dialogs hands to the command by reference or pointer. The
  // command's remembered path, format and system therefore carry over between calls made on the
  // same Seam.
  QString lastPath;
  std::optional<ExchangeFormat> lastFormat;
  std::optional<std::string> lastSystem;

  ExchangeDialogs Dialogs() {
    return ExchangeDialogs{*this, nullptr, lastPath, QString(), &lastFormat, &lastSystem};
  }
  // Queues the path and the filter index that the next file dialog will answer with.
  void ChooseFile(const QString& path, int entry) {
    files.push_back(path);
    filterIndexes.push_back(entry);
  }
  QStringList Errors() const {
    QStringList out;
    for (const Call& c : Of(Kind::Error)) out << c.text;
    return out;
  }
  // A warning reaches the user as an Ask call, so those calls' texts are the warnings.
  QStringList Warnings() const {
    QStringList out;
    for (const Call& c : Of(Kind::Ask)) out << c.text;
    return out;
  }
  // The kinds of all calls made, in order. The tests use this to check that the file dialog comes
  // before the chooser.
  std::vector<Kind> Kinds() const {
    std::vector<Kind> out;
    for (const Call& c : calls) out.push_back(c.kind);
    return out;
  }
};

class GisExchange : public ::testing::Test {
 protected:
  // Registers the fakes (this happens once), lends the hand-made catalogue, zeroes the writer and
  // reader record and makes a fresh scratch folder, so each test starts with no writes or reads
  // counted.
  void SetUp() override {
    fake_gis::RegisterFormats();
    fake_gis::LendCatalogue(fake_gis::HandMadeSystems());
    fake_gis::Record() = {};
    dir_ = ScratchDir();
  }
  // Takes the catalogue away again, so later tests do not inherit it.
  void TearDown() override { fake_gis::LendNoCatalogue(); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  QString QPath(const std::string& name) const { return QString::fromStdString(Path(name)); }
  std::string Get(const std::string& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), &bytes));
    return bytes;
  }
  // The index of the format in the edition's export list, which is the filter the fake file dialog
  // reports as chosen.
  static int ExportEntry(const EditionProfile& profile, const char* name) {
    return fake_gis::FilterEntry(ExportFilters(profile, UserFormat()), name);
  }
  static int ImportEntry(const EditionProfile& profile, const char* name) {
    return fake_gis::FilterEntry(ImportFilters(profile), name);
  }
  bool Export(const EditionProfile& profile, Seam& ui) {
    return ExportJobToFile(profile, dir_.string(), kJob, ui.Dialogs());
  }

  fs::path dir_;
};

// On export the file dialog comes first and the chooser second. The Chinese edition lists the
// unknown entry, then the CGCS2000 3-degree zones, then the 6-degree zone, then the rest. The code
// picked by typing is what reaches the writer and is remembered.
TEST_F(GisExchange, ExportAsksTheSystemAfterTheFileAndWritesTheChosenCode) {
  Seam ui;
  ui.ChooseFile(QPath("测量.gpkg"), ExportEntry(Chinese(), fake_gis::kCarrying));
  Shown shown;
  // Found by the Chinese words for it.
  ui.dialogs.push_back(Play(&shown, TypeAndOk(QStringLiteral("3度带 114"))));
  ASSERT_TRUE(Export(Chinese(), ui));

  EXPECT_EQ(ui.Kinds(), (std::vector<FakeUi::Kind>{FakeUi::Kind::Save, FakeUi::Kind::Dialog}));
  EXPECT_EQ(ui.Last().caption, QStringLiteral("CoordinateSystemDialog"));
  EXPECT_EQ(shown.title, QStringLiteral("坐标系"));
  EXPECT_EQ(shown.prompt, QStringLiteral("作业坐标所属的坐标系（写入 测量.gpkg）："));
  // The entry for an unknown system, then the CGCS2000 3-degree and 6-degree zones first.
  EXPECT_EQ(shown.codes,
            (std::vector<std::string>{"", "EPSG:4513", "EPSG:4547", "EPSG:4548", "EPSG:4491",
                                      "EPSG:2000", "EPSG:27700", "EPSG:32650"}));
  EXPECT_EQ(shown.noneEntry, QStringLiteral("（未知坐标系）"));
  EXPECT_EQ(shown.names[2], QStringLiteral("CGCS2000 / 3-degree Gauss-Kruger CM 114E"
                                           "（3度带，中央经线114°E，东坐标不含带号）"));
  EXPECT_EQ(shown.names.back(), QStringLiteral("WGS 84 / UTM zone 50N"));
  // Nothing chosen before: nothing selected, and OK waits for a choice.
  EXPECT_EQ(shown.preselected, std::nullopt);
  EXPECT_FALSE(shown.okEnabled);

  EXPECT_EQ(fake_gis::Record().Writes, 1);
  EXPECT_EQ(fake_gis::Record().WrittenSystem, "EPSG:4547");
  EXPECT_EQ(fake_gis::Record().WrittenLines, kJob);
  // The fake file holds the system on its first line, then one point name per line.
  EXPECT_EQ(Get("测量.gpkg"), "EPSG:4547\nA1\n" + JobLineName(kJob[1]) + "\n");
  EXPECT_EQ(ui.lastSystem, std::optional<std::string>("EPSG:4547"));
  EXPECT_TRUE(ui.Errors().isEmpty());
}

// In the English edition, a remembered system is preselected, which enables OK. Choosing the
// unknown entry writes an empty system and remembers "" as a choice distinct from nullopt.
TEST_F(GisExchange, ExportMayWriteAnUnknownSystemWhereTheFormatAllowsIt) {
  Seam ui;
  ui.lastSystem = "EPSG:4548";  // offered first, and the user takes "unknown" instead
  ui.ChooseFile(QPath("out.gpkg"), ExportEntry(English(), fake_gis::kCarrying));
  Shown shown;
  ui.dialogs.push_back(Play(&shown, SelectAndOk("")));
  ASSERT_TRUE(Export(English(), ui));
  EXPECT_EQ(shown.title, QStringLiteral("Coordinate System"));
  // The English edition lists by authority and number.
  EXPECT_EQ(shown.codes,
            (std::vector<std::string>{"", "EPSG:2000", "EPSG:4491", "EPSG:4513", "EPSG:4547",
                                      "EPSG:4548", "EPSG:27700", "EPSG:32650"}));
  EXPECT_EQ(shown.noneEntry, QStringLiteral("(unknown system)"));
  // Index 4 because the unknown entry holds row 0; the English name carries no added note.
  EXPECT_EQ(shown.names[4], QStringLiteral("CGCS2000 / 3-degree Gauss-Kruger CM 114E"));
  EXPECT_EQ(shown.preselected, std::optional<std::string>("EPSG:4548"));
  EXPECT_TRUE(shown.okEnabled);
  EXPECT_EQ(fake_gis::Record().WrittenSystem, "");
  // The empty system leaves the file's first line blank.
  EXPECT_EQ(Get("out.gpkg").substr(0, 4), "\nA1\n");
  EXPECT_EQ(ui.lastSystem, std::optional<std::string>(""));
}

// A format that needs a system lists only the seven systems and no unknown entry. The remembered
// "" is not preselected, and the command itself refuses an acceptance that carries no choice.
TEST_F(GisExchange, AFormatThatNeedsASystemOffersNoUnknownAndRefusesWithoutOne) {
  Seam ui;
  ui.lastSystem = "";  // "unknown" chosen last time for another format: nothing to offer here
  ui.ChooseFile(QPath("out.kml"), ExportEntry(English(), fake_gis::kNeeding));
  Shown shown;
  ui.dialogs.push_back(Play(&shown, [](CoordinateSystemDialog& dialog) {
    EXPECT_FALSE(dialog.Select(""));
    dialog.okButton()->click();  // disabled: nothing happens
    EXPECT_EQ(dialog.result(), 0);
    // Reporting Accepted with nothing chosen checks that the command refuses, not only that the OK
    // button is disabled.
    return static_cast<int>(QDialog::Accepted);  // as if accepted some other way
  }));
  EXPECT_FALSE(Export(English(), ui));
  EXPECT_EQ(shown.codes.front(), "EPSG:2000");
  EXPECT_EQ(shown.codes.size(), 7u);
  EXPECT_EQ(shown.preselected, std::nullopt);
  EXPECT_FALSE(shown.okEnabled);
  EXPECT_EQ(fake_gis::Record().Writes, 0);
  EXPECT_FALSE(fs::exists(Path("out.kml")));
  EXPECT_EQ(ui.Errors(), QStringList{QString::fromStdString(
                             NeedsCoordinateSystemText(ExchangeFormat("fake-kml")) + ".")});

  // With a system chosen it writes.
  ui.calls.clear();
  ui.ChooseFile(QPath("out.kml"), ExportEntry(English(), fake_gis::kNeeding));
  // Lower-case "utm 50n" still finds "WGS 84 / UTM zone 50N".
  ui.dialogs.push_back(Play(nullptr, TypeAndOk(QStringLiteral("utm 50n"))));
  ASSERT_TRUE(Export(English(), ui));
  EXPECT_EQ(fake_gis::Record().WrittenSystem, "EPSG:32650");
  EXPECT_TRUE(ui.Errors().isEmpty());
}

// For both fake formats, cancelling the chooser writes nothing, leaves the folder empty, reports
// no error and keeps the earlier remembered system.
TEST_F(GisExchange, CancelInTheChooserWritesNothing) {
  for (const char* format : {fake_gis::kCarrying, fake_gis::kNeeding}) {
    Seam ui;
    ui.lastSystem = "EPSG:4547";
    ui.ChooseFile(QPath("out"), ExportEntry(Chinese(), format));
    ui.dialogs.push_back(Play(nullptr, Cancel));
    EXPECT_FALSE(Export(Chinese(), ui)) << format;
    EXPECT_EQ(fake_gis::Record().Writes, 0) << format;
    EXPECT_TRUE(fs::is_empty(dir_)) << format;
    EXPECT_TRUE(ui.Errors().isEmpty()) << format;
    EXPECT_EQ(ui.lastSystem, std::optional<std::string>("EPSG:4547")) << format;
  }
}

// Without a usable catalogue no chooser opens. The carrying format writes with an empty system,
// and the needing format is refused with a reason in the edition's words. Only a catalogue that
// exists but fails to list warns before writing. The library's own message is shown unchanged in
// both editions.
TEST_F(GisExchange, WithoutCatalogueAnUnknownSystemIsWrittenAndANeededOneIsRefused) {
  struct Case {
    const char* what;
    std::function<void()> lend;
    QString english;  // why no system can be chosen, as the edition says it
    QString chinese;
    bool warns;  // a program with systems that cannot list them says so before writing
  };
  const Case cases[] = {
      {"built without systems", fake_gis::LendNoCatalogue,
       QStringLiteral("this program was built without coordinate systems"),
       QStringLiteral("本程序未带坐标系支持"), false},
      {"library not loaded", [] { fake_gis::LendFailingCatalogue("proj.db cannot be opened"); },
       QStringLiteral("proj.db cannot be opened"), QStringLiteral("proj.db cannot be opened"),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.lend();
    // The record is zeroed per case, so the single write counted at the end comes from the gpkg
    // export and none from the refused kml ones.
    fake_gis::Record() = {};
    Seam ui;
    ui.ChooseFile(QPath("out.gpkg"), ExportEntry(English(), fake_gis::kCarrying));
    ASSERT_TRUE(Export(English(), ui));
    EXPECT_EQ(fake_gis::Record().WrittenSystem, "");
    EXPECT_TRUE(fs::exists(Path("out.gpkg")));
    EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 0);
    EXPECT_TRUE(ui.Errors().isEmpty());
    EXPECT_EQ(ui.Warnings(), c.warns
                                 ? QStringList{"Coordinate systems cannot be listed (" + c.english +
                                               "): the file is written without one."}
                                 : QStringList{});

    for (const EditionProfile* profile : {&English(), &Chinese()}) {
      ui.calls.clear();
      ui.ChooseFile(QPath("out.kml"), ExportEntry(*profile, fake_gis::kNeeding));
      EXPECT_FALSE(Export(*profile, ui));
      EXPECT_FALSE(fs::exists(Path("out.kml")));
      EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 0);
      EXPECT_EQ(
          ui.Errors(),
          QStringList{profile == &English()
                          ? "The format fake-kml needs the job's coordinate system, and "
                            "none can be chosen: " +
                                c.english + "."
                          : "fake-kml格式需要作业的坐标系，但无法选择坐标系：" + c.chinese + "."});
    }
    EXPECT_EQ(fake_gis::Record().Writes, 1);
    // The gpkg file is removed so the next case's existence check sees only its own write.
    fs::remove(Path("out.gpkg"));
  }
}

// On import, the open dialog comes first and then the chooser. The chosen code becomes the target
// system, while the source system is left empty because the file states its own. Choosing the
// unknown entry reads without transforming, and cancelling reads nothing.
TEST_F(GisExchange, ImportTransformsIntoTheChosenSystemOrReadsAsTheFileHasIt) {
  // The fake reader ignores the bytes; the file is there only to be chosen.
  ASSERT_TRUE(WriteFileAtomically(Path("design.gpkg"), "any"));
  Seam ui;
  ui.ChooseFile(QPath("design.gpkg"), ImportEntry(Chinese(), fake_gis::kCarrying));
  Shown shown;
  // "117E" matches only "CGCS2000 / 3-degree Gauss-Kruger CM 117E", which is EPSG:4548.
  ui.dialogs.push_back(Play(&shown, TypeAndOk(QStringLiteral("117E"))));
  std::optional<ImportedJob> job = ImportJobFromFile(Chinese(), ui.Dialogs());
  ASSERT_TRUE(job);
  EXPECT_EQ(ui.Kinds(), (std::vector<FakeUi::Kind>{FakeUi::Kind::Open, FakeUi::Kind::Dialog}));
  EXPECT_EQ(shown.prompt, QStringLiteral("将 design.gpkg 中的点转换到作业的坐标系："));
  EXPECT_EQ(shown.noneEntry, QStringLiteral("（按文件中的坐标系，不转换）"));
  // Seven systems plus the "as in the file" entry, which import offers.
  EXPECT_EQ(shown.codes.size(), 8u);
  EXPECT_EQ(fake_gis::Record().Reads, 1);
  EXPECT_EQ(fake_gis::Record().ReadOptions.CoordinateSystem, "EPSG:4548");
  // The file says its own system; nothing else is asked.
  EXPECT_EQ(fake_gis::Record().ReadOptions.FromCoordinateSystem, "");
  EXPECT_EQ(fake_gis::Record().ReadOptions.NameField, "");
  ASSERT_EQ(job->Lines.size(), 2u);
  EXPECT_EQ(JobLineName(job->Lines[0]), "G1");
  EXPECT_EQ(job->StatusText, "点号总数:2");

  // Next time the same system is offered; "as in the file" transforms nothing.
  ui.calls.clear();
  ui.ChooseFile(QPath("design.gpkg"), ImportEntry(Chinese(), fake_gis::kCarrying));
  ui.dialogs.push_back(Play(&shown, SelectAndOk("")));
  ASSERT_TRUE(ImportJobFromFile(Chinese(), ui.Dialogs()));
  EXPECT_EQ(shown.preselected, std::optional<std::string>("EPSG:4548"));
  EXPECT_EQ(fake_gis::Record().ReadOptions.CoordinateSystem, "");
  EXPECT_EQ(ui.lastSystem, std::optional<std::string>(""));

  // Cancelled in the chooser, nothing is read.
  ui.calls.clear();
  ui.ChooseFile(QPath("design.gpkg"), ImportEntry(Chinese(), fake_gis::kCarrying));
  ui.dialogs.push_back(Play(nullptr, Cancel));
  EXPECT_FALSE(ImportJobFromFile(Chinese(), ui.Dialogs()));
  // The read count stays at 2 from the two accepted imports: the cancelled import reads nothing.
  EXPECT_EQ(fake_gis::Record().Reads, 2);
  EXPECT_TRUE(ui.Errors().isEmpty());
}

// A format with its own byte layout, here pts, opens no chooser on import or export and leaves the
// remembered system unset.
TEST_F(GisExchange, FormatsOfTheirOwnBytesAskNoSystem) {
  ASSERT_TRUE(WriteFileAtomically(Path("in.pts"), "A1,2000.000,1000.000,50.000,ROAD\r\n"));
  Seam ui;
  ui.ChooseFile(QPath("in.pts"), ImportEntry(Chinese(), "pts"));
  ASSERT_TRUE(ImportJobFromFile(Chinese(), ui.Dialogs()));
  ui.ChooseFile(QPath("out.pts"), ExportEntry(Chinese(), "pts"));
  ASSERT_TRUE(Export(Chinese(), ui));
  EXPECT_EQ(ui.Count(FakeUi::Kind::Dialog), 0);
  EXPECT_EQ(ui.lastSystem, std::nullopt);
}

#ifdef VELTRAN_HAVE_GEO
// LandXML records the system where one is known.
TEST_F(GisExchange, LandXmlRecordsTheChosenSystem) {
  // The LandXML export writes the typed code both as the name and, without the "EPSG:" prefix, as
  // epsgCode. With the unknown entry chosen it writes no CoordinateSystem element.
  RegisterGeoFormats();
  Seam ui;
  ui.ChooseFile(QPath("out.xml"), ExportEntry(English(), "landxml"));
  ui.dialogs.push_back(Play(nullptr, TypeAndOk(QStringLiteral("epsg:4547"))));
  ASSERT_TRUE(Export(English(), ui));
  const std::string xml = Get("out.xml");
  EXPECT_NE(xml.find("<CoordinateSystem name=\"EPSG:4547\" epsgCode=\"4547\""), std::string::npos)
      << xml;

  ui.ChooseFile(QPath("unknown.xml"), ExportEntry(English(), "landxml"));
  ui.dialogs.push_back(Play(nullptr, SelectAndOk("")));
  ASSERT_TRUE(Export(English(), ui));
  EXPECT_EQ(Get("unknown.xml").find("<CoordinateSystem"), std::string::npos);
}
#endif

// ---- The chooser as a user types in it.

class SystemChooser : public ::testing::Test {
 protected:
  void SetUp() override { QuietOffscreenSizeHints(); }
  // Builds the chooser from the list as OrderCoordinateSystems orders it for the edition. The
  // dialog is shown and the test waits until it is exposed, because the tests check focus and send
  // keys to it.
  std::unique_ptr<CoordinateSystemDialog> Open(const EditionProfile& profile, bool offersNone,
                                               std::optional<std::string> preselected) {
    CoordinateSystemDialog::Question question;
    question.FileName = QStringLiteral("out.gpkg");
    question.OffersNone = offersNone;
    question.Preselected = std::move(preselected);
    auto dialog = std::make_unique<CoordinateSystemDialog>(
        profile, OrderCoordinateSystems(profile, fake_gis::HandMadeSystems()), question);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }
};

// The count label leaves out the unknown entry. Typing keeps the choice while its row is still
// shown, moves the choice to the best match when the row is hidden, and clears it, disabling OK,
// when nothing matches.
TEST_F(SystemChooser, TheListNarrowsAsOneTypesAndKeepsTheChoice) {
  auto dialog = Open(English(), true, "EPSG:4547");
  EXPECT_EQ(dialog->countLabel()->text(), QStringLiteral("7 of 7 systems shown"));
  EXPECT_EQ(QApplication::focusWidget(), dialog->searchBox());

  QTest::keyClicks(dialog->searchBox(), QStringLiteral("cgcs2000 3-deg"));
  EXPECT_EQ(Look(*dialog).codes, (std::vector<std::string>{"EPSG:4513", "EPSG:4547", "EPSG:4548"}));
  EXPECT_EQ(dialog->countLabel()->text(), QStringLiteral("3 of 7 systems shown"));
  EXPECT_EQ(dialog->Chosen(), std::optional<std::string>("EPSG:4547"));  // still shown: kept

  QTest::keyClicks(dialog->searchBox(), QStringLiteral(" zone"));
  EXPECT_EQ(Look(*dialog).codes, (std::vector<std::string>{"EPSG:4513"}));
  // EPSG:4547's name has "CM 114E" and no "zone", so " zone" hides it and the choice moves to
  // EPSG:4513, the only row left.
  EXPECT_EQ(dialog->Chosen(), std::optional<std::string>("EPSG:4513"));  // the best match

  QTest::keyClicks(dialog->searchBox(), QStringLiteral("x"));
  EXPECT_TRUE(Look(*dialog).codes.empty());
  EXPECT_EQ(dialog->Chosen(), std::nullopt);
  EXPECT_FALSE(dialog->okButton()->isEnabled());

  // Cleared, the whole list is back with the entry for no system on top.
  dialog->searchBox()->clear();
  EXPECT_EQ(Look(*dialog).codes.size(), 8u);
  EXPECT_EQ(Look(*dialog).codes.front(), "");
}

// With no unknown entry and nothing chosen, the first Down selects EPSG:4513, the top row in
// Chinese order. Focus stays in the search box throughout.
TEST_F(SystemChooser, KeysInTheSearchBoxMoveInTheListAndEnterTakesTheChoice) {
  auto dialog = Open(Chinese(), false, std::nullopt);
  EXPECT_FALSE(dialog->okButton()->isEnabled());
  QTest::keyClick(dialog->searchBox(), Qt::Key_Down);
  EXPECT_EQ(dialog->Chosen(), std::optional<std::string>("EPSG:4513"));
  QTest::keyClick(dialog->searchBox(), Qt::Key_Down);
  EXPECT_EQ(dialog->Chosen(), std::optional<std::string>("EPSG:4547"));
  EXPECT_EQ(QApplication::focusWidget(), dialog->searchBox());
  QTest::keyClicks(dialog->searchBox(), QStringLiteral("2000"));
  // EPSG:2000 is the code typed: it comes first, though every CGCS2000 name holds "2000".
  EXPECT_EQ(Look(*dialog).codes.front(), "EPSG:2000");
  // EPSG:4547's name contains "2000", so its row stays in the list and the choice is kept although
  // EPSG:2000 now ranks first.
  EXPECT_EQ(dialog->Chosen(), std::optional<std::string>("EPSG:4547"));
  QTest::keyClick(dialog->searchBox(), Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->Chosen(), std::optional<std::string>("EPSG:4547"));
}

// ---- What the window keeps from run to run.

class GisWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fake_gis::RegisterFormats();
    fake_gis::LendCatalogue(fake_gis::HandMadeSystems());
  }
  // The window is torn down before the catalogue is taken away.
  void TearDown() override {
    WindowTest::TearDown();
    fake_gis::LendNoCatalogue();
  }
  // If the job was modified, a No is queued at the front for the unsaved-changes question that
  // closing may ask. The window is then restarted in the given edition with the same one-point
  // job.
  void Restart(EditionId edition) {
    if (form->Document().Modified) ui.answers.push_front(UiServices::Answer::No);
    form->close();
    form.reset();
    Start(edition, {WriteFile("job.BDT", Job({{"A1", "ROAD", "1.000", "2.000", "3.000"}}))});
  }
  // Export of the job to a fake GeoPackage; the chooser is played by `play`.
  Shown ExportWith(EditionId edition, std::function<int(CoordinateSystemDialog&)> play) {
    ui.files.push_back(Path("out.gpkg"));
    ui.filterIndexes.push_back(fake_gis::FilterEntry(
        ExportFilters(EditionProfileFor(edition), UserFormat()), fake_gis::kCarrying));
    Shown shown;
    ui.dialogs.push_back(Play(&shown, std::move(play)));
    form->ExportJob();
    return shown;
  }
};

// The chosen system outlives a restart, but separately for each edition. Chinese keeps EPSG:4547,
// English keeps its "" (unknown), and neither edition's choice replaces the other's.
TEST_F(GisWindow, TheSystemChosenIsOfferedAgainAfterARestartInTheSameEditionOnly) {
  Start(EditionId::Chinese,
        {WriteFile("job.BDT", Job({{"A1", "ROAD", "1.000", "2.000", "3.000"}}))});
  EXPECT_EQ(ExportWith(EditionId::Chinese, TypeAndOk(QStringLiteral("4547"))).preselected,
            std::nullopt);
  EXPECT_EQ(fake_gis::Record().WrittenSystem, "EPSG:4547");

  Restart(EditionId::Chinese);
  EXPECT_EQ(ExportWith(EditionId::Chinese, Cancel).preselected,
            std::optional<std::string>("EPSG:4547"));

  Restart(EditionId::English);
  EXPECT_EQ(ExportWith(EditionId::English, SelectAndOk("")).preselected, std::nullopt);
  Restart(EditionId::English);
  EXPECT_EQ(ExportWith(EditionId::English, Cancel).preselected, std::optional<std::string>(""));

  // The Chinese edition's choice stands beside the English one.
  Restart(EditionId::Chinese);
  EXPECT_EQ(ExportWith(EditionId::Chinese, Cancel).preselected,
            std::optional<std::string>("EPSG:4547"));
  EXPECT_TRUE(ui.Of(FakeUi::Kind::Error).empty());
}

// ---- Pictures of the chooser for the README, taken when VELTRAN_SCREENSHOT_DIR names a folder;
// VELTRAN_SYSTEM_LIST may name a list of systems in the form `projinfo --list-crs` prints
// (`EPSG:4547 "CGCS2000 / ..."`, a line each) to show a real catalogue instead of the hand-made.

std::vector<CoordinateSystemInfo> ListedSystems() {
  // Reads the system list named by VELTRAN_SYSTEM_LIST, a line per system. It falls back to the
  // hand-made catalogue when the variable is unset, the file cannot be read or no line parses.
  const QByteArray file = qgetenv("VELTRAN_SYSTEM_LIST");
  std::string bytes;
  if (file.isEmpty() || !ReadFileBytes(file.toStdString(), &bytes))
    return fake_gis::HandMadeSystems();
  std::vector<CoordinateSystemInfo> systems;
  for (const std::string& line : SplitLines(bytes)) {
    // For the line EPSG:4547 "CGCS2000 / X", blank is 9, the code is the first 9 characters, and
    // the name runs from position 11 up to the final quote, which it leaves out.
    const std::size_t blank = line.find(" \"");
    if (blank == std::string::npos || line.size() < blank + 3 || line.back() != '"') continue;
    systems.push_back({line.substr(0, blank), line.substr(blank + 2, line.size() - blank - 3)});
  }
  return systems.empty() ? fake_gis::HandMadeSystems() : systems;
}

// Runs only when VELTRAN_SCREENSHOT_DIR is set. It saves one picture per edition: the Chinese one
// with EPSG:4513 selected by hand, and the English one with EPSG:32650 preselected and "utm 50"
// typed.
TEST_F(SystemChooser, Screenshots) {
  const QString out = qEnvironmentVariable("VELTRAN_SCREENSHOT_DIR");
  if (out.isEmpty()) GTEST_SKIP() << "VELTRAN_SCREENSHOT_DIR names no folder";
  struct Picture {
    const EditionProfile* profile;
    const char* file;
    std::optional<std::string> preselected;
    QString typed;
  };
  const Picture pictures[] = {
      {&Chinese(), "system-chooser-chinese.png", std::nullopt, QString()},
      {&English(), "system-chooser-english.png", "EPSG:32650", QStringLiteral("utm 50")},
  };
  for (const Picture& p : pictures) {
    CoordinateSystemDialog::Question question;
    question.FileName = QStringLiteral("测量.gpkg");
    question.OffersNone = true;
    question.Preselected = p.preselected;
    CoordinateSystemDialog dialog(*p.profile, OrderCoordinateSystems(*p.profile, ListedSystems()),
                                  question);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(dialog.searchBox(), p.typed);
    if (!p.preselected) dialog.Select("EPSG:4513");
    // Pending events are handled before grab, so the picture shows the list after the typing.
    QApplication::processEvents();
    EXPECT_TRUE(dialog.grab().save(out + QLatin1Char('/') + QLatin1String(p.file)));
  }
}

}  // namespace
