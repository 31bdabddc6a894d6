/*
 * Tests the folder picker dialog over a standard fixture machine: how the tree's current node
 * fills the edit box, which typed paths OK accepts, and what Quick Scan's BrowseForFolder returns
 * from a modal run. Each test gets a freshly built dialog, already shown. The modal tests cannot
 * click before exec blocks, so a zero-delay timer acts from inside the dialog's own event loop and
 * finds the dialog through the active modal widget.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "tests/tree/tree_fixture.h"
#include "attrib/browse_for_folder.h"
#include "ui/qt/folder_picker_dialog.h"
#include "ui/qt/folder_tree_widget.h"
#include "tree_qt_application.h"

namespace lumaveil::testing {
namespace {

using qt::FolderPickerDialog;

class PickerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureApplication(); }
  // The dialog is shown here so that the isVisible checks after OK tell whether the dialog
  // accepted the path or stayed open.
  PickerTest() { dialog_.show(); }

  QPushButton* Ok() { return dialog_.Buttons().button(QDialogButtonBox::Ok); }
  void Choose(const std::string& key) {
    dialog_.Tree().setCurrentItem(ItemOf(dialog_.Tree(), key));
  }

  StandardMachine machine_;
  // Members are built in the order they are declared, so machine_ exists before the dialog that is
  // given it.
  FolderPickerDialog dialog_{machine_, attrib::kQuickScanPrompt};
};

TEST_F(PickerTest, StartsAtTheDrivesAndTheEditBoxFollowsTheChosenNode) {
  EXPECT_EQ(dialog_.findChildren<QLabel*>().first()->text(),
            "Select Driver or Folder to set Attribute");
  // The dialog opens with the eight drives of the standard machine at the top level and no node
  // chosen, so the edit box is empty and OK is disabled.
  EXPECT_EQ(dialog_.Tree().topLevelItemCount(), 8);
  EXPECT_TRUE(dialog_.EditBox().text().isEmpty());
  EXPECT_FALSE(Ok()->isEnabled());

  Choose("C:");
  EXPECT_EQ(dialog_.EditBox().text(), "C:\\");
  // The Right key expands C:, which is what makes its child C:\Windows findable by ItemOf.
  PressKey(dialog_.Tree(), ItemOf(dialog_.Tree(), "C:"), Qt::Key_Right);
  Choose("C:\\Windows");
  EXPECT_EQ(dialog_.EditBox().text(), "C:\\Windows");

  MessageBoxWatcher boxes;
  Click(dialog_.Tree(), ItemOf(dialog_.Tree(), "D:"));  // a picker shows no message
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(dialog_.EditBox().text(), "D:\\");
}

TEST_F(PickerTest, TypedPathIsTakenInTheFileSystemsSpellingOnlyWhenItOpens) {
  // Each refused path leaves the dialog open with no chosen folder and the note shown. The loop
  // ends on D:\, so the note's final text, "Disk not ready", is the one written for that drive.
  for (const char* refused : {"C:\\Nowhere", "\\\\server\\share", "D:\\"}) {
    dialog_.EditBox().setText(refused);
    Ok()->click();
    EXPECT_TRUE(dialog_.isVisible() && dialog_.ChosenFolder().isEmpty()) << refused;
    EXPECT_FALSE(dialog_.Note().isHidden()) << refused;
  }
  EXPECT_EQ(dialog_.Note().text(), "Disk not ready");

  dialog_.EditBox().setText("  C:\\Users\\ana\\ ");
  EXPECT_TRUE(dialog_.Note().isHidden());
  Ok()->click();
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(dialog_.ChosenFolder(), "C:\\Users\\ana");
}

// The modal picker as Quick Scan runs it: the user chooses the node `key` and presses `press`.
std::string RunPicker(FakeMachine& machine, const std::string& key,
                      QDialogButtonBox::StandardButton press) {
  // The timer fires only once BrowseForFolder's modal loop is running. Capturing by reference is
  // sound because BrowseForFolder returns only after the click. A failed ASSERT here leaves only
  // the lambda.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<FolderPickerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->Tree().setCurrentItem(ItemOf(dialog->Tree(), key));
    dialog->Buttons().button(press)->click();
  });
  qt::DialogFolderPicker picker(machine);
  return attrib::BrowseForFolder(picker, 0, attrib::kQuickScanPrompt);
}

TEST_F(PickerTest, QuickScanGetsTheChosenFolderOrNothingOnCancel) {
  // Cancel gives an empty string even though C: was chosen; a drive comes back as its root with
  // the separator, and a folder comes back without one.
  EXPECT_EQ(RunPicker(machine_, "C:", QDialogButtonBox::Cancel), "");
  EXPECT_EQ(RunPicker(machine_, "Z:", QDialogButtonBox::Ok), "Z:\\");
  EXPECT_EQ(RunPicker(machine_, "C:\\Program Files", QDialogButtonBox::Ok), "C:\\Program Files");
}

}  // namespace
}  // namespace lumaveil::testing
