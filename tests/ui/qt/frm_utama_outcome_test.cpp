// The outcome line of the main window and Undo Last Scan: a pass with an entry that cannot be
// changed, its line and its failure list; a pass that cannot begin; the Edit menu's undo from
// Ctrl+Z, with its question, its outcome and its Stop; the warning of the decoys a pass found
// and their list. Journals go to a scratch state folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "tests/ui/qt/app_test_support.h"
#include "ui/qt/frm_utama.h"
#include "ui/qt/outcome_line_button.h"
#include "tests/platform/shortcut/shortcut_fixtures.h"

namespace lumaveil::qt {
namespace {

constexpr std::uint32_t kHidden = 0x2;

// Points the journals at a scratch folder for the life of a test.
class ScratchState {
 public:
  // Keeps any earlier XDG_STATE_HOME for the destructor, then points the variable at the scratch
  // folder, overwriting it.
  ScratchState() {
    const char* old = std::getenv("XDG_STATE_HOME");
    if (old) old_ = old;
    setenv("XDG_STATE_HOME", folder_.path().c_str(), 1);
  }
  // Restores the earlier value, or unsets the variable if there was none, so later tests in the
  // process see the environment as it was.
  ~ScratchState() {
    if (old_) {
      setenv("XDG_STATE_HOME", old_->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
  }

 private:
  fs::testing::ScratchFolder folder_;
  std::optional<std::string> old_;
};

// How many pixels of `line` drawn large and without smoothing are exactly `colour`.
int PixelsOf(OutcomeLineButton* line, const QColor& colour) {
  // A large bold font without antialiasing makes glyph pixels exactly the line's colour rather
  // than blends, so an exact count works. The line keeps this font and size afterwards.
  QFont font = line->font();
  font.setPixelSize(30);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  line->setFont(font);
  line->resize(600, 40);
  const QImage image = line->grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
  }
  return count;
}

// Reads the report box that the outcome line opens, copies it and closes it.
class ReportReader : public QObject {
 public:
  ReportReader() {
    // A zero-interval timer fires on each turn of the event loop, including the loop of the modal
    // box that click() opens. So Read runs while the click is still blocked.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Read(); });
    timer_.start();
  }
  QString title;
  QString text;
  QString copied;

 private:
  void Read() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // Until the report box is the active modal widget, each tick returns and waits for the next.
    if (box == nullptr || box->objectName() != "OutcomeReport") return;
    title = box->windowTitle();
    text = box->findChild<QPlainTextEdit*>("report")->toPlainText();
    // Copy is clicked before the clipboard is read, so copied is what the box itself put there.
    // reject then ends the box's loop and lets click() return.
    box->findChild<QPushButton*>("copy")->click();
    copied = QApplication::clipboard()->text();
    box->reject();
  }
  QTimer timer_;
};

class FrmUtamaOutcomeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApplication();
    window_ = std::make_unique<FrmUtama>(machine_.FileSystem(), picker_, [] {});
    controls_ = testing::WindowControls(window_.get());
    outcome_ = window_->findChild<OutcomeLineButton*>("cmdOutcome");
    undo_ = window_->findChild<QAction*>("MnUndo");
    // A fatal failure in SetUp skips the test body, so the tests may use both pointers freely.
    ASSERT_TRUE(outcome_ && undo_);
  }
  void ScanHidden(const char* path) {
    controls_.txtDirPath()->setText(path);
    controls_.Check1(2)->setChecked(true);
    controls_.Command1(0)->click();
  }
  // Ctrl+Z as the keyboard gives it: to the widget with the focus in the active window.
  void PressCtrlZ() {
    window_->show();
    window_->activateWindow();
    // Waits for activation because the key goes to the focus widget of the active window, and the
    // shortcut is resolved from there.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    controls_.Command1(0)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  }

  // Declared first, so the variable points at the scratch folder before the window is built and is
  // restored only after the window is destroyed.
  ScratchState state_;
  testing::FixtureMachine machine_;
  testing::ScriptedPicker picker_;
  std::unique_ptr<FrmUtama> window_;
  testing::WindowControls controls_;
  OutcomeLineButton* outcome_ = nullptr;
  QAction* undo_ = nullptr;
};

TEST_F(FrmUtamaOutcomeTest, AnEntryThatCannotBeChangedShowsInTheLineAndItsList) {
  machine_.Folder("target/sub");
  machine_.File("target/a.txt");
  machine_.File("target/sub/b.txt");
  machine_.File("target/stuck");
  // Where the immutable flag can be set, stuck is the entry that fails. Otherwise a mode-0 folder
  // fails to list, which needs a non-root user, since root ignores the mode.
  const bool frozen = fs::testing::SetImmutable(machine_.Native("target/stuck"), true);
  // Where nothing can be made immutable, an ordinary user meets a folder it may not open.
  if (!frozen) {
    ASSERT_NE(geteuid(), 0u) << "root could not make an entry immutable";
    machine_.Folder("target/locked");
    ASSERT_EQ(chmod(machine_.Native("target/locked").c_str(), 0), 0);
  }
  EXPECT_FALSE(outcome_->isEnabled()) << "nothing to say before the first pass";

  ScanHidden("D:\\target");
  // The flag is cleared right after the pass so the scratch folder can be removed later.
  if (frozen) fs::testing::SetImmutable(machine_.Native("target/stuck"), false);

  EXPECT_EQ(outcome_->Line().tone, ui::OutcomeTone::kFailed);
  EXPECT_GT(PixelsOf(outcome_, QColor(176, 0, 0)), 50);
  const QString failed = frozen ? "D:\\target\\stuck: cannot change: operation not permitted"
                                : "D:\\target\\locked: cannot list: permission denied";
  // If frozen, a.txt and b.txt change, sub is the one folder, and stuck fails. Otherwise stuck
  // changes too, and locked is the second folder, changed but not listed. Both cases count 3
  // files.
  EXPECT_EQ(outcome_->text(),
            frozen ? "2 files and 1 folder changed, 1 could not be changed. Ctrl+Z undoes it."
                   : "3 files and 2 folders changed, 1 folder could not be read. Ctrl+Z undoes "
                     "it.");
  EXPECT_EQ(controls_.lblvalue1()->text(), frozen ? ": 3" : ": 3") << "the count as before";

  // The reader must exist before the click, because click() blocks until the reader's timer closes
  // the box.
  ReportReader reader;
  outcome_->click();
  EXPECT_TRUE(reader.text.startsWith(outcome_->text() + "\n")) << reader.text.toStdString();
  EXPECT_TRUE(reader.text.contains("\n" + failed + "\n")) << reader.text.toStdString();
  EXPECT_EQ(reader.copied, reader.text);
  if (!frozen) chmod(machine_.Native("target/locked").c_str(), 0755);
}

TEST_F(FrmUtamaOutcomeTest, APassThatCannotBeginSaysWhyAndLeavesTheCounterAsItWas) {
  machine_.File("file.txt");
  // A counter set beforehand shows whether the refused pass touched it.
  window_->ShowFileCount(": 7");
  ScanHidden("Q:\\nonexistent");
  EXPECT_EQ(outcome_->text(), "Nothing scanned: cannot open Q:\\nonexistent: no such folder");
  EXPECT_EQ(outcome_->Line().tone, ui::OutcomeTone::kFailed);
  EXPECT_EQ(controls_.lblvalue1()->text(), ": 7") << "a pass that counted nothing leaves it";

  // A file given as the target is refused before the pass begins in the same way. As nothing
  // changed, no undo is offered.
  ScanHidden("D:\\file.txt");
  EXPECT_EQ(outcome_->text(), "Nothing scanned: cannot open D:\\file.txt: not a folder");
  EXPECT_FALSE(undo_->isEnabled()) << "nothing changed, nothing to undo";
}

// A stick as a virus leaves it, with shortcuts the shell itself wrote: after the pass's outcome
// the warning names the decoys, and the drive's autorun.inf once it is known, and opens their
// list; the user's own shortcut to a document is not among them.
TEST_F(FrmUtamaOutcomeTest, TheDecoysAPassFoundAreNamedBelowItsOutcomeAndListed) {
  auto* decoys = window_->findChild<OutcomeLineButton*>("cmdDecoys");
  ASSERT_TRUE(decoys);
  machine_.Folder("stick/Photos");
  machine_.Folder("RECYCLER");
  machine_.File("RECYCLER/helper.exe");
  // Four shell-written shortcut fixtures are saved under stick names. notes.lnk, from the document
  // fixture, is the user's own and must stay off the list.
  for (const auto& [fixture, name] : {std::pair{"cmd_start_vbs.lnk", "Photos.lnk"},
                                      std::pair{"hidden_exe.lnk", "helper.lnk"},
                                      std::pair{"damaged.lnk", "old.lnk"},
                                      std::pair{"document.lnk", "notes.lnk"}}) {
    std::ofstream(machine_.Native("stick/") + name, std::ios::binary)
        << shortcut::testing::ShortcutFixture(fixture);
  }
  std::ofstream(machine_.Native("autorun.inf")) << "[autorun]\r\nopen=RECYCLER\\helper.exe\r\n";
  auto stick = fs::OpenNativeDirectory(machine_.Native("stick")).folder;
  // Photos is hidden so that Photos.lnk sits beside a hidden folder of the same name.
  ASSERT_TRUE(stick && fs::testing::SetAttributes(*stick, "Photos", kHidden));
  EXPECT_FALSE(decoys->isEnabled()) << "nothing to say before the first pass";

  controls_.txtDirPath()->setText("D:\\stick");
  controls_.Command1(0)->click();
  // No box is ticked in this fresh window, so the pass clears Photos' hidden bit.
  EXPECT_EQ(machine_.Attributes("stick/Photos"), 0u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return decoys->text().startsWith("4 "); }))
      << "the autorun.inf joins once it is known: " << decoys->text().toStdString();
  EXPECT_EQ(decoys->text(), "4 files look like the virus left them. Do not open them.");
  EXPECT_GT(PixelsOf(decoys, QColor(176, 0, 0)), 50);
  ReportReader reader;
  decoys->click();
  EXPECT_EQ(reader.title, "Left by the virus");
  // The report lists the three shortcuts in order, each with its reason and, where readable, its
  // command. The autorun.inf follows, and notes.lnk is absent.
  EXPECT_EQ(reader.text,
            "4 files look like the virus left them.\n"
            "Do not open them; delete them once the real files are safe.\n\n"
            "D:\\stick\\Photos.lnk: starts cmd.exe; named like a hidden file or folder beside it\n"
            "    runs C:\\windows\\system32\\cmd.exe /c start ..\\x.vbs\n"
            "D:\\stick\\helper.lnk: starts a program on this drive\n"
            "    runs E:\\RECYCLER\\helper.exe\n"
            "D:\\stick\\old.lnk: a shortcut that cannot be read, so it may start anything\n"
            "D:\\autorun.inf: starts a program whenever the drive is opened\n"
            "    runs RECYCLER\\helper.exe\n");

  std::filesystem::remove(machine_.Native("autorun.inf"));
  machine_.Folder("clean");
  controls_.txtDirPath()->setText("D:\\clean");
  controls_.Command1(0)->click();
  // With the autorun.inf gone and a clean folder scanned, the new pass finds nothing, and the old
  // warning is cleared and disabled.
  EXPECT_TRUE(decoys->text().isEmpty()) << "the next pass's findings replace them";
  EXPECT_FALSE(decoys->isEnabled());
}

// The pass sets Hidden on a.txt, sub and sub/b.txt, so the journal holds 3 changes.
TEST_F(FrmUtamaOutcomeTest, CtrlZAsksThenUndoesTheLastScanAndIsThenDisabled) {
  machine_.Folder("target/sub");
  machine_.File("target/a.txt");
  machine_.File("target/sub/b.txt");
  ASSERT_EQ(window_->findChild<QMenu*>("MnEdit")->menuAction()->text(), "Edit");
  EXPECT_EQ(undo_->text(), "Undo Last Scan");
  EXPECT_FALSE(undo_->isEnabled()) << "no journal yet";

  ScanHidden("D:\\target");
  ASSERT_EQ(machine_.Attributes("target/sub/b.txt"), kHidden);
  EXPECT_TRUE(undo_->isEnabled());

  // The watcher records the question box and dismisses it; the restored attributes read back below
  // show the undo went ahead.
  testing::MessageBoxWatcher boxes;
  PressCtrlZ();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].title, "Undo Last Scan");
  EXPECT_EQ(boxes.Seen()[0].buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(boxes.Seen()[0].defaultButton, QMessageBox::Yes);
  EXPECT_TRUE(boxes.Seen()[0].text.startsWith("Undo the scan of D:\\target of "));
  EXPECT_TRUE(boxes.Seen()[0].text.contains("Its journal holds 3 changes"));
  for (const char* entry : {"target/a.txt", "target/sub", "target/sub/b.txt"}) {
    EXPECT_EQ(machine_.Attributes(entry), 0u) << entry;
  }
  EXPECT_EQ(outcome_->text(), "Undone: 3 restored.");
  EXPECT_EQ(outcome_->Line().tone, ui::OutcomeTone::kAllRight);
  // The pass counted 2 files; the undo's own count of 3 replaces it, with the folder sub included.
  EXPECT_EQ(controls_.lblvalue1()->text(), ": 3");
  EXPECT_FALSE(undo_->isEnabled()) << "the pass is undone";
  EXPECT_TRUE(controls_.Command1(0)->isEnabled());

  PressCtrlZ();
  EXPECT_EQ(boxes.Seen().size(), 1u) << "nothing asked when there is nothing to undo";
}

TEST_F(FrmUtamaOutcomeTest, StopEndsAnUndoWhichCanThenBeFinished) {
  machine_.Folder("target");
  for (int i = 0; i < 4; ++i) machine_.File("target/f" + std::to_string(i));
  ScanHidden("D:\\target");
  bool stopped = false;
  bool undoEnabled = true;
  testing::MessageBoxWatcher boxes;
  // Stop at the undo's first chance to let the window's events run: Scan is locked then.
  QTimer stopper;
  // With a zero interval, the check runs on each event-loop turn, both inside the question box's
  // loop and at the undo's events turns.
  stopper.setInterval(0);
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    // Before the question is seen, or while Scan is still enabled, the undo has not begun, so Stop
    // would come too early.
    if (boxes.Seen().empty() || controls_.Command1(0)->isEnabled()) return;
    stopped = true;
    undoEnabled = undo_->isEnabled();
    // Command1(1) is Stop. The timer stops itself so Stop is pressed only once.
    controls_.Command1(1)->click();
    stopper.stop();
  });
  stopper.start();
  PressCtrlZ();
  stopper.stop();
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(undoEnabled);
  EXPECT_EQ(outcome_->text(), "Undo stopped: 0 restored. Ctrl+Z undoes the rest.");
  EXPECT_EQ(outcome_->Line().tone, ui::OutcomeTone::kStopped);
  EXPECT_TRUE(undo_->isEnabled()) << "the rest can still be undone";

  // The same watcher answers the second question, and this undo restores all 4 files.
  PressCtrlZ();
  EXPECT_EQ(outcome_->text(), "Undone: 4 restored.");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(machine_.Attributes("target/f" + std::to_string(i)), 0u);
}

}  // namespace
}  // namespace lumaveil::qt
