/*
 * Tests the Qt folder tree against a scripted machine: expanding and collapsing by mouse and keys,
 * the pictures that switch with them, large folders filled in turns after the event under a busy
 * cursor, collapse and reopen or destruction in the middle of a fill, the expand-all key, the
 * error box, and the key rules of QtTreeView's Add. The fixture builds the widget with a callback
 * that appends each path-box text to path_box_, so tests can check every text the widget reported
 * and its order. Tests call FinishExpanding before reading nodes that arrive after the event.
 */
#include <gtest/gtest.h>


#include "tests/tree/tree_fixture.h"
#include "tests/common/error_number_of.h"
#include "common/run_time_error.h"
#include "ui/qt/folder_tree_widget.h"
#include "tree_qt_application.h"

namespace lumaveil::testing {
namespace {

using qt::QtErrorBox;

class TreeWidgetTest : public ::testing::Test {
 protected:
  // Runs once, before any test of the suite builds its tree_, because a Qt widget needs an
  // application object to exist first.
  static void SetUpTestSuite() { EnsureApplication(); }

  // Form_Load fills the drive nodes the tests read first; the first test finds eight of them right
  // after construction.
  TreeWidgetTest() {
    tree_.resize(320, 480);
    tree_.show();
    tree_.Form_Load();
  }

  // Tests compare this with nullptr for keys that have no node, so a missing key gives null rather
  // than a failure.
  QTreeWidgetItem* Item(const std::string& key) { return ItemOf(tree_, key); }
  // QIcon has no equality by content, so both pictures are rendered at 16x16 and their images are
  // compared.
  bool ShowsPicture(const std::string& key, const char* image) {
    return Item(key)->icon(0).pixmap(16, 16).toImage() ==
           images_.Icon(image).pixmap(16, 16).toImage();
  }
  // Stands for the expand button: asks the model whether the item's index has children. C:\Windows
  // answers false until C: is expanded and true afterwards.
  bool HasExpandButton(const std::string& key) {
    return tree_.model()->hasChildren(tree_.indexFromItem(Item(key)));
  }

  const qt::ImageList images_ = qt::CreateMainImageList();
  StandardMachine machine_;
  QStringList path_box_;
  MessageBoxWatcher boxes_;
  // Declared after images_, machine_, path_box_ and boxes_ so that all four exist before the
  // widget is built with machine_ and a callback writing path_box_; moving it above them would
  // hand it unbuilt members.
  qt::FolderTreeWidget tree_{machine_, [this](const QString& text) { path_box_.append(text); }};
};

TEST_F(TreeWidgetTest, UserExpandingAndCollapsingRunsTheHandlersAndSwitchesPictures) {
  ASSERT_EQ(tree_.topLevelItemCount(), 8);
  // Drive texts carry a leading space before the letter.
  EXPECT_EQ(tree_.topLevelItem(6)->text(0), " X:");
  EXPECT_TRUE(ShowsPicture("C:", "harddrive"));
  EXPECT_FALSE(HasExpandButton("A:"));
  EXPECT_TRUE(HasExpandButton("C:"));
  EXPECT_FALSE(HasExpandButton("C:\\Windows"));

  Click(tree_, Item("C:"), /*twice=*/true);
  ASSERT_TRUE(Item("C:")->isExpanded());
  FinishExpanding(tree_);
  EXPECT_TRUE(HasExpandButton("C:\\Windows"));
  EXPECT_FALSE(HasExpandButton("C:\\Empty"));

  PressKey(tree_, Item("C:\\Windows"), Qt::Key_Right);
  EXPECT_TRUE(ShowsPicture("C:\\Windows", "openfolder"));
  FinishExpanding(tree_);
  EXPECT_TRUE(HasExpandButton("C:\\Windows\\System32"));
  PressKey(tree_, Item("C:\\Windows"), Qt::Key_Left);
  EXPECT_FALSE(Item("C:\\Windows")->isExpanded());
  EXPECT_TRUE(ShowsPicture("C:\\Windows", "closedfolder"));

  // Taken before C: is closed and reopened, so the later check shows that reopening adds no second
  // copy of C:\Windows's nodes.
  const int children = Item("C:\\Windows")->childCount();
  PressKey(tree_, Item("C:"), Qt::Key_Left);
  PressKey(tree_, Item("C:"), Qt::Key_Right);
  FinishExpanding(tree_);
  EXPECT_EQ(Item("C:\\Windows")->childCount(), children);
  EXPECT_TRUE(ShowsPicture("C:", "harddrive"));
  // One entry per expansion: C: first, C:\Windows, then C: again after reopening; the collapses
  // add none.
  EXPECT_EQ(path_box_, (QStringList{"C:\\", "C:\\Windows", "C:\\"}));
  EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(TreeWidgetTest, ExpansionAddsItsNodesInTurnsAfterItsEventUnderABusyCursor) {
  for (int i = 0; i < 2000; ++i) machine_.AddFolder("C:\\Users\\u" + std::to_string(i));
  Click(tree_, Item("C:"), /*twice=*/true);
  // The path box changes inside the event, while the nodes below come only in later turns.
  EXPECT_EQ(path_box_, QStringList{"C:\\"}) << "the path box at once";
  EXPECT_TRUE(TreeBusy(tree_));
  EXPECT_EQ(Item("C:\\Users")->childCount(), 0) << "nothing added inside the event";

  FinishExpanding(tree_);
  EXPECT_FALSE(TreeBusy(tree_));
  // 2002 is the two user folders the machine already holds plus the 2000 added; ana comes first
  // and u1999 last, in the order the folders were added.
  ASSERT_EQ(Item("C:\\Users")->childCount(), 2002);
  EXPECT_EQ(Item("C:\\Users")->child(0)->text(0), "ana");
  EXPECT_EQ(Item("C:\\Users")->child(2001)->text(0), "u1999");
  EXPECT_TRUE(HasExpandButton("C:\\Windows"));
}

TEST_F(TreeWidgetTest, CollapsingAndReopeningDuringAFillInAddsEveryNodeOnceInItsPlace) {
  for (int i = 0; i < 2000; ++i) machine_.AddFolder("C:\\Users\\u" + std::to_string(i));
  Click(tree_, Item("C:"), /*twice=*/true);
  QApplication::processEvents();  // a turn, or a wait for the lister: either way part way
  PressKey(tree_, Item("C:"), Qt::Key_Left);
  QApplication::processEvents();
  PressKey(tree_, Item("C:"), Qt::Key_Right);
  EXPECT_TRUE(TreeBusy(tree_));
  FinishExpanding(tree_);

  QTreeWidgetItem* users = Item("C:\\Users");
  ASSERT_EQ(users->childCount(), 2002);
  EXPECT_EQ(users->child(0)->text(0), "ana");
  for (int i = 0; i < 2000; ++i) {
    // Each added folder sits exactly at index 2 plus its number, so the fill was neither repeated
    // nor reordered by the collapse and reopen.
    ASSERT_EQ(users->child(2 + i), Item("C:\\Users\\u" + std::to_string(i))) << i;
  }
  // C:\Windows's own level, added during C:'s fill, still holds two nodes, so it was added once.
  EXPECT_EQ(Item("C:\\Windows")->childCount(), 2);
  EXPECT_EQ(tree_.cursor().shape(), Qt::ArrowCursor);
  // Two texts, one for each expansion; the collapse in between adds none.
  EXPECT_EQ(path_box_, (QStringList{"C:\\", "C:\\"}));
}

// Builds its own widget rather than the fixture's, because the test must destroy it while the fill
// is still running.
TEST(TreeWidgetEndTest, ATreeClosedDuringAFillInEndsCleanly) {
  EnsureApplication();
  StandardMachine machine;
  for (int i = 0; i < 2000; ++i) machine.AddFolder("C:\\Users\\u" + std::to_string(i));
  auto tree = std::make_unique<qt::FolderTreeWidget>(machine, [](const QString&) {});
  tree->show();
  tree->Form_Load();
  // Expanding from code starts a fill just as the user's double click does.
  ItemOf(*tree, "C:")->setExpanded(true);
  ASSERT_TRUE(TreeBusy(*tree));
  tree.reset();
  // No turn may come for the tree that is gone.
  QApplication::processEvents();
  QApplication::processEvents();
}

TEST_F(TreeWidgetTest, ExpandAllKeyOpensOnlyTheCurrentNodeInsteadOfWalkingTheDrive) {
  // QTreeView's asterisk key normally expands every node below the current one; here only C:
  // opens, and nothing deeper is read.
  PressKey(tree_, Item("C:"), Qt::Key_Asterisk);
  FinishExpanding(tree_);

  EXPECT_TRUE(Item("C:")->isExpanded());
  EXPECT_FALSE(Item("C:\\Windows")->isExpanded());
  EXPECT_EQ(Item("C:\\Windows\\System32\\drivers"), nullptr);
  EXPECT_EQ(path_box_, QStringList{"C:\\"});
}

TEST_F(TreeWidgetTest, ClickOnAnUnreadableNodeShowsTheErrorBoxAndChangesNothingElse) {
  Click(tree_, Item("C:"));
  // The single click on C: writes nothing to the path box; the click on the unreadable D: brings
  // the only error box.
  Click(tree_, Item("D:"));

  ASSERT_EQ(boxes_.Seen().size(), 1u);
  const SeenBox& box = boxes_.Seen()[0];
  EXPECT_EQ(box.title, "Error Number: 71");
  EXPECT_EQ(box.text, "Disk not ready");
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(box.modality, Qt::ApplicationModal);
  EXPECT_TRUE(path_box_.isEmpty());
  EXPECT_TRUE(ShowsPicture("D:", "cdrom"));
  // The failed read leaves D:'s picture as it was, yet the current item still moves to D:.
  EXPECT_EQ(tree_.currentItem(), Item("D:"));
}

TEST_F(TreeWidgetTest, ErrorBoxIsReallyShownAndReturnsOnceDismissed) {
  QtErrorBox(&tree_).Report(76, "Path not found");

  ASSERT_EQ(boxes_.Seen().size(), 1u);
  EXPECT_TRUE(boxes_.Seen()[0].visible);
  EXPECT_EQ(boxes_.Seen()[0].title, "Error Number: 76");
  // No modal widget remains once Report returns, so Report waited until the shown box was
  // dismissed.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(QtTreeViewTest, NodesRefuseDuplicateKeysAndMissingRelativesWithoutAddingAnything) {
  EnsureApplication();
  QTreeWidget tree;
  const qt::ImageList images = qt::CreateMainImageList();
  qt::QtTreeView nodes(tree, images);
  nodes.Add(std::nullopt, tree::Relationship::First, "C:", " C:", "harddrive");
  nodes.Add("C:", tree::Relationship::Child, "C:\\Windows", "Windows", "closedfolder");
  const auto Item = [&](const std::string& key) { return ItemOf(tree, key); };
  // Counted before the failing Adds, so the later check shows that none of them added a child.
  const int count = Item("C:")->childCount();
  auto number_of = [&](const std::optional<std::string>& relative, tree::Relationship how,
                       const std::string& key) {
    // ErrorNumberOf gives the error number the call threw, and 0 when it threw none, as the two
    // successful Adds below show.
    return ErrorNumberOf([&] { nodes.Add(relative, how, key, "text", "closedfolder"); });
  };
  EXPECT_EQ(number_of("C:", tree::Relationship::Child, "C:\\Windows"), tree::error::kKeyNotUnique);
  EXPECT_EQ(number_of("Q:", tree::Relationship::Child, "Q:\\x"), tree::error::kElementNotFound);
  // First with a relative given is refused; First goes only with no relative.
  EXPECT_EQ(number_of("C:", tree::Relationship::First, "C:\\New"),
            tree::error::kInvalidRelationship);
  EXPECT_THROW(nodes.Image("Q:"), RunTimeError);
  EXPECT_EQ(Item("C:")->childCount(), count);
  EXPECT_FALSE(nodes.Contains("Q:\\x") || nodes.Contains("C:\\New"));

  EXPECT_EQ(number_of(std::nullopt, tree::Relationship::First, "Y:"), 0);
  EXPECT_EQ(number_of("C:", tree::Relationship::Child, "C:\\Last"), 0);
  // A First with no relative adds a top-level node after C:, at index 1.
  EXPECT_EQ(tree.topLevelItem(1), Item("Y:"));
  EXPECT_EQ(Item("C:")->child(count), Item("C:\\Last"));
}

}  // namespace
}  // namespace lumaveil::testing
