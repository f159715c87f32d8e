// A main window of any edition on the offscreen platform, driven through the scripted dialog seam,
// with a temporary folder for its files and helpers to type as a user does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "app/point_grid_view.h"
#include "edition/edition_profile.h"
#include "fake_ui.h"
#include "job/job_line.h"
#include "job/window_texts.h"
#include "main_window_probe.h"
#include "text/files.h"

inline std::string EditionName(EditionId id) {
  switch (id) {
    case EditionId::Chinese: return "Chinese";
    case EditionId::English: return "English";
    case EditionId::EarlyEnglish: break;
  }
  return "EarlyEnglish";
}
inline void PrintTo(EditionId id, std::ostream* os) { *os << EditionName(id); }

// The offscreen platform reports every change of a window's size limits; that says nothing here.
inline void QuietOffscreenSizeHints() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
        previous(type, context, message);
      });
}

// A menu caption as the edition writes it, without the Alt+letter the window gives it: "&New",
// "Save &as...", "新    建(&N) ".
inline QString PlainCaption(QString text) {
  const qsizetype bracket = text.indexOf(QLatin1String("(&"));
  if (bracket >= 0 && bracket + 3 < text.size() && text[bracket + 3] == QLatin1Char(')'))
    return text.remove(bracket, 4);
  const qsizetype at = text.indexOf(QLatin1Char('&'));
  if (at >= 0) text.remove(at, 1);
  return text;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { QuietOffscreenSizeHints(); }

  void Start(EditionId edition, const QStringList& arguments = {}) {
    // The window's own settings (recent files, dialog folders) in a folder of the test's: each
    // test starts without them, and a second window of the same test finds them.
    if (savedConfigHome.isNull()) savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
    // Commpara in the test's folder unless the test names another; transfers end without their
    // pauses.
    CommandEnvironment environment;
    environment.CommparaDir = commparaDir.empty() ? dir.path().toStdString() : commparaDir;
    environment.TransferClosingPauseMs = 0;
    environment.TransferMessagePauseMs = 0;
    form = std::make_unique<MainWindow>(EditionProfileFor(edition), ui, environment);
    form->LoadStartupArguments(arguments);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Probe().pointGrid()->setFocus();
    QApplication::processEvents();
  }

  void TearDown() override {
    if (form) {
      // A modified job is closed without saving.
      if (form->Document().Modified) ui.answers.push_front(UiServices::Answer::No);
      form->close();
      form.reset();
    }
    if (!savedConfigHome.isNull()) qputenv("XDG_CONFIG_HOME", savedConfigHome);
  }

  MainWindowProbe Probe() const { return MainWindowProbe(*form); }

  // A path in the test's folder, and a file written there.
  QString Path(const QString& name) const { return dir.filePath(name); }
  std::string PathBytes(const QString& name) const { return Path(name).toStdString(); }
  QString WriteFile(const QString& name, const std::string& bytes) {
    EXPECT_TRUE(WriteFileAtomically(PathBytes(name), bytes));
    return Path(name);
  }
  std::string ReadFile(const QString& name) const {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(PathBytes(name), &bytes));
    return bytes;
  }

  // Keys go where a user's keys go: the cell editor when one is open, else the focused widget.
  QWidget* KeyTarget() const {
    QWidget* w = QApplication::focusWidget();
    return w ? w : Probe().pointGrid();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(), key, modifiers);
    QApplication::processEvents();
  }
  void Type(const QString& text) {
    for (QChar ch : text) {
      const int key = ch.unicode() < 0x80 ? ch.toUpper().unicode() : 0;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
      QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
      QApplication::sendEvent(KeyTarget(), &press);
      QApplication::sendEvent(KeyTarget(), &release);
      QApplication::processEvents();
    }
  }
  // Types into a cell after moving there as a command would.
  void TypeAt(int col, int row, const QString& text) {
    ASSERT_TRUE(Probe().SelectCell(col, row));
    Probe().pointGrid()->setFocus();
    Type(text);
  }

  std::string Cell(int col, int row) const { return form->Table().Cell(col, row); }
  QString Panel(int i) const { return Probe().PanelText(i); }
  int Messages() const { return ui.Count(FakeUi::Kind::Ask); }

  static std::string Job(const std::vector<std::vector<std::string>>& rows) {
    std::string bytes;
    for (const auto& r : rows) bytes += MakeJobLine(r[0], r[1], r[2], r[3], r[4]) + "\r\n";
    return bytes;
  }
  static std::string NumberedJob(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i)
      bytes +=
          MakeJobLine("P" + std::to_string(i), "", std::to_string(i) + ".000", "2.000", "3.000") +
          "\r\n";
    return bytes;
  }

  // Opens a file through the Open command with the fake dialog.
  void OpenThroughMenu(const QString& path) {
    ui.files.push_back(path);
    form->OpenJob();
  }

  FakeUi ui;
  std::unique_ptr<MainWindow> form;
  QTemporaryDir dir;
  std::string commparaDir;  // where the window keeps Commpara; empty: `dir`
  QTemporaryDir configDir;  // XDG_CONFIG_HOME while the test runs
  QByteArray savedConfigHome;
};

// The same tests for each edition.
class EditionWindowTest : public WindowTest, public ::testing::WithParamInterface<EditionId> {
 protected:
  const EditionProfile& Profile() const { return EditionProfileFor(GetParam()); }
};

#define VELTRAN_ALL_EDITIONS(suite)                                                       \
  INSTANTIATE_TEST_SUITE_P(                                                               \
      Editions, suite,                                                                    \
      ::testing::Values(EditionId::Chinese, EditionId::English, EditionId::EarlyEnglish), \
      [](const auto& info) { return EditionName(info.param); })
