// The main window as a user meets it: its controls and menus, the keyboard order, the About
// window, Exit, and Quick Scan with the picker replaced.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <string>

#include "ui/common/main_window_layout.h"
#include "ui/qt/about_window.h"
#include "ui/qt/frm_utama.h"
#include "ui/qt/pass_label.h"
#include "tests/ui/qt/app_test_support.h"
#include "ui/qt/folder_tree_widget.h"
#include "ui/qt/window_measures.h"

namespace lumaveil::qt {
namespace {

// Each test gets a new window over a fixture machine with two folders, a scripted picker, and a
// counter that stands in for ending the program.
class FrmUtamaTest : public ::testing::Test {
 protected:
  // The application must exist before any widget is built. The folders go into the machine before
  // the window is made, because the window fills its tree from the file system as it is built, as
  // the first test's count of two drives shows.
  void SetUp() override {
    testing::EnsureApplication();
    machine_.Folder("Photos/2019");
    machine_.Folder("Music");
    // The end callback only counts, so the Exit test can read ends_ rather than quitting the
    // shared application.
    window_ = std::make_unique<FrmUtama>(machine_.FileSystem(), picker_, [this] { ++ends_; });
    // Its lookups are taken after construction, so they find the window's children.
    controls_ = testing::WindowControls(window_.get());
  }
  // About windows have no owner, so they outlive the window. Deleting whichever one is open keeps
  // one test's About from being found by the next; when none is open this deletes null, which does
  // nothing.
  void TearDown() override { delete testing::OpenAbout(); }

  // Each menu here must hold exactly one action. value(0) gives null on an empty menu, so the
  // EXPECT reports the fault instead of the lookup crashing.
  QAction* MenuItem(QMenu* menu) const {
    EXPECT_EQ(menu->actions().size(), 1);
    return menu->actions().value(0);
  }

  testing::FixtureMachine machine_;
  testing::ScriptedPicker picker_;
  int ends_ = 0;
  std::unique_ptr<FrmUtama> window_;
  testing::WindowControls controls_;
};

TEST_F(FrmUtamaTest, StartsWithItsCaptionsAndEmptyState) {
  EXPECT_EQ(window_->windowTitle(), "Lumaveil V.1.0");
  EXPECT_FALSE(window_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Check1(i) is paired with boxes[i], so the boxes run Archive, Read-Only, Hidden, System by
  // index.
  const char* boxes[] = {"Archive", "Read-Only", "Hidden", "System"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(controls_.Check1(i)->text(), boxes[i]);
    EXPECT_FALSE(controls_.Check1(i)->isChecked());
    EXPECT_TRUE(controls_.Check1(i)->isEnabled());
  }
  EXPECT_EQ(controls_.Command1(0)->text(), "Scan");
  EXPECT_EQ(controls_.Command1(1)->text(), "Stop");
  EXPECT_FALSE(controls_.Command1(0)->autoDefault());
  EXPECT_EQ(controls_.txtDirPath()->text(), "");
  EXPECT_EQ(controls_.lblvalue1()->text(), ": 0");
  EXPECT_EQ(controls_.lblFileName()->text(), "");
  EXPECT_EQ(controls_.lblinfo3()->text(), "Fle(s)");
  EXPECT_EQ(controls_.lblDir()->text(), "");
  EXPECT_EQ(window_->findChild<QLabel*>("Label1")->text(), "Set Attribute For File / Folder");
  EXPECT_EQ(window_->findChild<QLabel*>("Label2")->text(), "Lumaveil");
  EXPECT_FALSE(window_->StopRequested());
  // Form_Load ran before the window was shown: both fixture drives are in the tree.
  EXPECT_EQ(controls_.tvFolders()->topLevelItemCount(), 2);
}

// The expected rectangles are pixel values at 96 dpi, so other screens skip the test rather than
// fail it. At 96 dpi one pixel is 15 twips (1440 per inch); for example, 5910 twips is 394 pixels,
// the central widget's width.
TEST_F(FrmUtamaTest, ControlsStandAtTheirTwipPositionsAtNinetySixDpi) {
  if (window_->logicalDpiX() != 96) GTEST_SKIP() << "screen is not at 96 dpi";
  // ShowCentred lays out and shows the window; the geometries are read after it.
  window_->ShowCentred();
  EXPECT_EQ(controls_.Command1(1)->geometry(), QRect(296, 288, 89, 25));
  EXPECT_EQ(controls_.Command1(0)->geometry(), QRect(216, 288, 81, 25));
  EXPECT_EQ(controls_.Check1(3)->geometry(), QRect(98, 307, 85, 13));
  EXPECT_EQ(controls_.txtDirPath()->geometry(), QRect(8, 216, 375, 19));
  EXPECT_EQ(controls_.tvFolders()->geometry(), QRect(0, 128, 392, 84));
  // Tree bottom 128 + 84 - 1 = 211 sits above the path box top at 216, so the two never overlap.
  EXPECT_LT(controls_.tvFolders()->geometry().bottom(), controls_.txtDirPath()->geometry().top());
  EXPECT_EQ(controls_.lblFileName()->geometry(), QRect(0, 352, 393, 41));
  EXPECT_EQ(controls_.lblvalue1()->geometry(), QRect(300, 328, 89, 13));
  EXPECT_EQ(controls_.lblinfo3()->geometry(), QRect(265, 328, 28, 13));
  // The window grew by the rows of the outcome line and the warning, below everything else.
  EXPECT_EQ(window_->findChild<QWidget*>("cmdOutcome")->geometry(), QRect(8, 396, 378, 22));
  EXPECT_EQ(window_->findChild<QWidget*>("cmdDecoys")->geometry(), QRect(8, 418, 378, 22));
  EXPECT_EQ(window_->centralWidget()->size(), QSize(394, 446));
}

// The screen's dpi can't be changed, so each dpi is imitated with a 1x1 image whose dots per metre
// give font metrics at that dpi.
TEST_F(FrmUtamaTest, TheLargestCountShowsWholeAtNinetySixDpiAndAbove) {
  const QFont font = controls_.lblvalue1()->font();
  for (double dpi : {96.0, 120.0, 144.0, 192.0}) {
    SCOPED_TRACE(dpi);
    QImage device(1, 1, QImage::Format_RGB32);
    // The dots per inch are turned into dots per metre: 96 / 0.0254 rounds to 3780.
    device.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    device.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    const QFontMetricsF metrics(font, &device);
    const TwipScale scale(dpi);
    const QRect count = scale.Rect(ui::main_window::kCount);
    const QRect caption = scale.Rect(ui::main_window::kCountCaption);
    // The widest count text must fit inside the count's box, scaled from twips at this dpi.
    EXPECT_LE(metrics.horizontalAdvance(QString::fromUtf8(ui::main_window::kWidestCountText)),
              count.width());
    // The caption grows to the right as far as its text needs, and still ends before the count.
    EXPECT_LT(caption.left() + std::ceil(metrics.horizontalAdvance("Fle(s)")), count.left());
    // The count must end before 5910 twips, 394 pixels at 96 dpi and the window's width there.
    EXPECT_LT(count.right(), scale.Pixels(5910));
  }
  // The window itself, at its screen's dpi: the count fits on its one line.
  window_->ShowFileCount(std::string(ui::main_window::kWidestCountText));
  const PassLabel* label = controls_.lblvalue1();
  EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
}

// The four top-level menus come in this order, and each holds a single item.
TEST_F(FrmUtamaTest, MenusHoldOneItemEach) {
  const QList<QAction*> menus = window_->menuBar()->actions();
  ASSERT_EQ(menus.size(), 4);
  EXPECT_EQ(menus[0]->text(), "File");
  EXPECT_EQ(menus[1]->text(), "Edit");
  EXPECT_EQ(menus[2]->text(), "Help");
  EXPECT_EQ(menus[3]->text(), "Exit");
  EXPECT_EQ(MenuItem(controls_.MnuFile())->text(), "Quick Scan");
  const QAction* undo = MenuItem(window_->findChild<QMenu*>("MnEdit"));
  EXPECT_EQ(undo->text(), "Undo Last Scan");
  EXPECT_EQ(undo->shortcut(), QKeySequence("Ctrl+Z"));
  EXPECT_EQ(MenuItem(controls_.MnHelp())->text(), "About");
  EXPECT_EQ(MenuItem(controls_.MnExit())->text(), "Exit");
  // None of the top-level menus has a shortcut of its own; Ctrl+Z belongs only to Undo Last Scan.
  for (QAction* menu : menus) EXPECT_TRUE(menu->shortcut().isEmpty());
}

// The window must be active to take keyboard focus; the tree is where focus starts.
TEST_F(FrmUtamaTest, TabGoesFromTheTreeThroughBoxesToStop) {
  window_->ShowCentred();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  EXPECT_EQ(QApplication::focusWidget(), controls_.tvFolders());
  const std::vector<QWidget*> expected = {
      controls_.txtDirPath(), controls_.Check1(0), controls_.Check1(1), controls_.Check1(2),
      controls_.Check1(3),    controls_.Command1(0), controls_.Command1(1)};
  // Each Tab is sent to whatever holds focus at that moment, so a wrong order fails at the first
  // misplaced widget and names the widget expected.
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

// MnAbout_Click and the Help menu's item must both reach the same About window.
TEST_F(FrmUtamaTest, AboutTwiceIsOneWindowWithItsContents) {
  window_->MnAbout_Click();
  About* first = testing::OpenAbout();
  ASSERT_NE(first, nullptr);
  MenuItem(controls_.MnHelp())->trigger();
  EXPECT_EQ(testing::OpenAbout(), first);
  int visibleAbouts = 0;
  // Every visible About among the application's top-level windows is counted, so a second copy
  // would show even though About has no parent.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (qobject_cast<About*>(top) != nullptr && top->isVisible()) ++visibleAbouts;
  }
  EXPECT_EQ(visibleAbouts, 1);
  EXPECT_TRUE(first->parent() == nullptr) << "no owner window";
  EXPECT_EQ(first->windowTitle(), "About");

  QListWidget* list = first->List1();
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(0)->text(), "Aplikasi ini bertujuan untuk Mencari File-file Hidden virus");
  EXPECT_EQ(list->item(1)->text(),
            "Program ini tersedia 4 checklist yang memiliki Fungsi masing-masing ");
  EXPECT_EQ(list->item(2)->text(),
            "untuk mengatur File-file yang ada di dalam folder menjadi Hidden , Read only ,");
  EXPECT_EQ(list->item(3)->text(), "Archive , System");
  EXPECT_EQ(first->findChild<QLabel*>("Label6")->text(), "V . 1 . 0");
  EXPECT_EQ(first->findChild<QLabel*>("Label9")->text(), "Tandrel Technologie ");

  // Closed, it is gone; the next About is a new window.
  first->close();
  // Pending deferred deletions are run here, so the closed About is destroyed before OpenAbout is
  // asked again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(testing::OpenAbout(), nullptr);
  window_->MnAbout_Click();
  EXPECT_NE(testing::OpenAbout(), nullptr);
}

// One Exit, even with an ownerless About open, calls the end callback exactly once.
TEST_F(FrmUtamaTest, ExitEndsTheProgramEvenWithAboutOpen) {
  window_->MnAbout_Click();
  MenuItem(controls_.MnExit())->trigger();
  EXPECT_EQ(ends_, 1);
}

// An empty answer is what the picker gives on cancel. The prompt is still recorded, while the path
// box keeps its text and the File menu stays enabled.
TEST_F(FrmUtamaTest, QuickScanCancelledChangesNothing) {
  controls_.txtDirPath()->setText("D:\\Music");
  picker_.answer = "";
  MenuItem(controls_.MnuFile())->trigger();
  ASSERT_EQ(picker_.prompts.size(), 1u);
  EXPECT_EQ(picker_.prompts[0], "Select Driver or Folder to set Attribute");
  EXPECT_EQ(controls_.txtDirPath()->text(), "D:\\Music");
  EXPECT_TRUE(controls_.MnuFile()->menuAction()->isEnabled());
}

// A picked folder fills the path box and disables the File menu, and no scan starts.
TEST_F(FrmUtamaTest, QuickScanPickFillsThePathBoxAndDisablesFileForGood) {
  picker_.answer = "D:\\Photos\\2019";
  window_->MnQScan_Click();
  EXPECT_EQ(controls_.txtDirPath()->text(), "D:\\Photos\\2019");
  EXPECT_FALSE(controls_.MnuFile()->menuAction()->isEnabled());
  // Nothing starts: no pass ran, the controls are as they were.
  EXPECT_EQ(controls_.lblvalue1()->text(), ": 0");
  EXPECT_TRUE(controls_.Command1(0)->isEnabled());
  // The tree and the path box still work.
  controls_.tvFolders()->expandItem(controls_.tvFolders()->topLevelItem(1));
  EXPECT_EQ(controls_.txtDirPath()->text(), "D:\\");
}

// The drive's caption carries a leading space, " D:". Expanding the drive writes its root with a
// trailing separator, while a folder below it is written without one.
TEST_F(FrmUtamaTest, ExpandingADriveWritesItsRootWithTheSeparator) {
  QTreeWidgetItem* drive = controls_.tvFolders()->topLevelItem(1);
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(drive->text(0), " D:");
  controls_.tvFolders()->expandItem(drive);
  EXPECT_EQ(controls_.txtDirPath()->text(), "D:\\");
  QTreeWidgetItem* photos = nullptr;
  // Photos is found among the drive's children by its caption.
  for (int i = 0; i < drive->childCount(); ++i) {
    if (drive->child(i)->text(0) == "Photos") photos = drive->child(i);
  }
  ASSERT_NE(photos, nullptr);
  controls_.tvFolders()->expandItem(photos);
  EXPECT_EQ(controls_.txtDirPath()->text(), "D:\\Photos");
}

}  // namespace
}  // namespace lumaveil::qt
