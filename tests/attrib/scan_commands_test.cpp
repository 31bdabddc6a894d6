// The Scan and Stop buttons: the path test, the locking and unlocking of the controls around a
// pass, StopFlag, and the pass's own copy of the target and count.
#include "attrib/scan_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/outcome_text.h"
#include "tests/attrib/scan_fixture.h"

namespace lumaveil::attrib {
namespace {

using Lines = std::vector<std::string>;

// Button indexes passed to Command1_Click; ScanPath presses index 0.
constexpr int kScan = 0;
constexpr int kStop = 1;

// The log when a pass begins, in order: Scan is disabled and StopFlag cleared before the four
// boxes; kUnlock below raises StopFlag before anything is enabled again.
const Lines kLock = {"disable Scan",  "clear StopFlag", "disable box 0",
                     "disable box 1", "disable box 2",  "disable box 3"};
const Lines kUnlock = {"raise StopFlag", "enable Scan",  "enable box 0",
                       "enable box 1",   "enable box 2", "enable box 3"};

Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ScanCommandsTest : public ::testing::Test, public testing::ScanFixture {};

// stopRequested starts raised and must stay so, and the shared log must stay empty: a refused path
// touches neither the controls nor the file system, yet TargetPath still takes the text. The
// escaped byte pair counts as one character, refused here before 'x' and accepted in the next test
// before ':'.
TEST_F(ScanCommandsTest, APathWithoutAColonSecondIsRefusedWithTheMessageOnly) {
  host_.stopRequested = true;
  for (const char* path : {"", "C", " C:\\", "\\\\server\\share", "\xC3\xA9x"}) {
    SCOPED_TRACE(path);
    host_.warnings.clear();
    ScanPath(path);
    EXPECT_EQ(host_.warnings, (Lines{"Path not found !|LMV "}));
    EXPECT_EQ(commands_.TargetPath, path) << "copied unchanged";
  }
  EXPECT_TRUE(fs_.Log().empty());
  EXPECT_TRUE(host_.stopRequested);
}

TEST_F(ScanCommandsTest, AnyCharacterThenAColonIsAcceptedEvenWithoutSuchAFolder) {
  for (const char* path : {"Q:\\Nothing", "\xC3\xA9:"}) {
    SCOPED_TRACE(path);
    fs_.Log().clear();
    ScanPath(path);
    // Even a target that cannot be opened gets the full lock, one event pump and the unlock, with
    // no warning and the count left at ": 0".
    EXPECT_EQ(fs_.Log(), Join({kLock, {"events"}, kUnlock}));
  }
  EXPECT_TRUE(host_.warnings.empty());
  EXPECT_EQ(host_.valueLabel, ": 0");
}

TEST_F(ScanCommandsTest, ScanLocksRunsThePassAndUnlocks) {
  fs_.AddFile("a.txt", 2);
  host_.ticked = {true, false, false, false};

  ScanPath("C:");

  // For each file the label and count come before the event pump and the write; with only Archive
  // ticked, a.txt goes from 2 to 32.
  EXPECT_EQ(fs_.Log(),
            Join({kLock,
                  {"list ", "label C:\\a.txt", "count : 1", "events", "set a.txt 32",
                   "events", "events"},
                  kUnlock}));
}

TEST_F(ScanCommandsTest, EveryPassCountsFromZeroAndLabelsKeepTheLastValues) {
  fs_.AddFolder("three");
  for (const char* file : {"three/a", "three/b", "three/c"}) fs_.AddFile(file);
  fs_.AddFolder("one");
  fs_.AddFile("one/x");
  fs_.AddFolder("empty");

  ScanPath("C:\\three");
  EXPECT_EQ(host_.valueLabel, ": 3");
  ScanPath("C:\\one");
  EXPECT_EQ(host_.valueLabel, ": 1");
  // The empty folder meets no file, so both labels keep the values the pass on C:\one left.
  ScanPath("C:\\empty");
  EXPECT_EQ(host_.valueLabel, ": 1");
  EXPECT_EQ(host_.fileNameLabel, "C:\\one\\x");
}

TEST_F(ScanCommandsTest, StopDuringAPassEndsItAndTheControlsComeBack) {
  fs_.AddFolder("T");
  fs_.AddFile("T/a", 2);
  fs_.AddFile("T/b", 2);
  // Stop is clicked inside the first pump, which comes after a's label and count but before its
  // write, so a keeps 2 and the count stays ": 1"; the unlock then raises StopFlag.
  host_.onEvents = [this] { commands_.Command1_Click(kStop); };

  ScanPath("C:\\T");

  EXPECT_EQ(host_.valueLabel, ": 1");
  EXPECT_EQ(fs_.Attributes("T/a"), 2u);
  EXPECT_TRUE(host_.stopRequested);
  EXPECT_TRUE(host_.scanEnabled);
  EXPECT_EQ(host_.boxEnabled, (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(ScanCommandsTest, StopWhileIdleOnlyRaisesTheFlagAndTheNextScanClearsIt) {
  fs_.AddFile("a", 2);

  // Stop while idle only logs the flag; the next pass's lock clears it, so that pass runs and,
  // with no box ticked, sets a to 0.
  commands_.Command1_Click(kStop);
  EXPECT_EQ(fs_.Log(), (Lines{"raise StopFlag"}));

  ScanPath("C:");
  EXPECT_EQ(fs_.Attributes("a"), 0u);
}

TEST_F(ScanCommandsTest, OtherButtonIndexesDoNothing) {
  for (int index : {-1, 2, 7}) commands_.Command1_Click(index);
  EXPECT_TRUE(fs_.Log().empty());
  EXPECT_TRUE(host_.warnings.empty());
}

TEST_F(ScanCommandsTest, AStepThatFailsDoesNotKeepTheControlsLocked) {
  fs_.AddFile("a", 2);
  // Both failing calls throw before they log, so their lines are missing, yet the boxes are still
  // disabled, the pass still runs and the boxes are enabled again afterwards.
  host_.failing = {"scan enabling", "stop flag"};

  ScanPath("C:");

  EXPECT_EQ(fs_.Attributes("a"), 0u);
  EXPECT_EQ(host_.boxEnabled, (std::array<bool, 4>{true, true, true, true}));
  EXPECT_EQ(fs_.Log(), Join({{"disable box 0", "disable box 1", "disable box 2",
                              "disable box 3", "list ", "label C:\\a", "count : 1", "events",
                              "set a 0", "events", "events", "enable box 0", "enable box 1",
                              "enable box 2", "enable box 3"}}));
}

TEST_F(ScanCommandsTest, ThePassKeepsToTheTargetItStartedWith) {
  fs_.AddFolder("T");
  fs_.AddFile("T/a", 2);
  fs_.AddFile("T/b", 2);
  fs_.AddFolder("Other");
  fs_.AddFile("Other/c", 2);
  // The box and TargetPath both change during the first pump; the pass goes on with C:\T and
  // leaves Other/c at 2.
  host_.onEvents = [this] {
    host_.pathBox = "C:\\Other";
    commands_.TargetPath = "C:\\Other";
  };

  ScanPath("C:\\T");

  EXPECT_EQ(fs_.Attributes("T/a"), 0u);
  EXPECT_EQ(fs_.Attributes("T/b"), 0u);
  EXPECT_EQ(fs_.Attributes("Other/c"), 2u);
  EXPECT_EQ(commands_.TargetPath, "C:\\Other") << "what the next pass will use";
}

// Every pass of the window is checked for decoys beside the target, and its drive's root is
// looked at for an autorun.inf; the next pass's findings replace them.
TEST_F(ScanCommandsTest, EveryPassNamesItsDecoysForTheWindow) {
  MakeStick();

  ScanPath("C:\\stick");
  ASSERT_TRUE(commands_.LastPass());
  const std::vector<DecoyFinding>& decoys = commands_.LastPass()->decoys;
  ASSERT_EQ(decoys.size(), 1u);
  EXPECT_EQ(decoys[0].name, testing::Native("Photos.lnk"));
  EXPECT_TRUE(decoys[0].Has(DecoyReason::kNamedLikeHidden));
  EXPECT_EQ(decoys[0].arguments, "/c start x.vbs");
  // No box is ticked, so the hidden Photos folder is set to 0 by the same pass that names its
  // decoy.
  EXPECT_EQ(fs_.Attributes("stick/Photos"), 0u);
  ASSERT_TRUE(commands_.LastAutorun() && commands_.LastAutorun()->Finding());
  EXPECT_EQ(commands_.LastAutorun()->Finding()->target, "x.exe");

  // With autorun.inf gone the look still happens, so LastAutorun is set but holds no finding.
  drive_.Remove("autorun.inf");
  ScanPath("C:\\clean");
  ASSERT_TRUE(commands_.LastPass());
  EXPECT_TRUE(commands_.LastPass()->decoys.empty());
  EXPECT_FALSE(commands_.LastAutorun()->Finding());

  // A target that cannot be opened is no pass: nothing to look at.
  ScanPath("Q:\\Nothing");
  // LastAutorun is null here, which is also how ScanPath knows not to wait for a look.
  EXPECT_FALSE(commands_.LastAutorun());
}

// Hears the entries of a pass, as the window's failure list does.
class CountingWatcher : public PassObserver {
 public:
  // Fails the test if called: a watcher given through SetWatcher is never asked before a write.
  bool BeforeWrite(const EntryPlace&, bool, const fs::EntryAttributes&, std::uint32_t) override {
    ADD_FAILURE() << "the journal alone holds writes back";
    return true;
  }
  // Counted for every entry, changed or not, so T's two files give 2.
  void EntryDone(const EntryPlace&, bool, const fs::AttributeChange&, std::uint32_t) override {
    ++entries;
  }
  void ListingFailed(const EntryPlace&, const fs::Error&) override { ++listings; }
  int entries = 0;
  int listings = 0;
};

TEST_F(ScanCommandsTest, TheLastPassSaysWhatItDidOrWhyItCouldNotBegin) {
  CountingWatcher watcher;
  commands_.SetWatcher(&watcher);
  fs_.AddFolder("T");
  fs_.AddFile("T/a", 2);
  fs_.AddFile("T/b", 0);
  // Only Hidden is ticked, so the mask is 2: b at 0 is changed and a at 2 is already right.
  host_.ticked = {false, false, true, false};

  ScanPath("C:\\T");
  ASSERT_TRUE(commands_.LastPass());
  EXPECT_EQ(commands_.LastPass()->target, "C:\\T");
  EXPECT_TRUE(commands_.LastPass()->outcome.targetOpened);
  EXPECT_EQ(commands_.LastPass()->outcome.files.changed, 1u);
  EXPECT_EQ(commands_.LastPass()->outcome.files.alreadyRight, 1u);
  EXPECT_EQ(commands_.LastPass()->journaled, 0u) << "no journal was asked for";
  EXPECT_EQ(watcher.entries, 2);

  // A target that cannot be opened still leaves a LastPass, holding the reason it could not begin.
  ScanPath("Q:\\Nothing");
  ASSERT_TRUE(commands_.LastPass());
  EXPECT_FALSE(commands_.LastPass()->outcome.targetOpened);
  EXPECT_EQ(FolderReasonText(commands_.LastPass()->openError), "no such folder");

  ScanPath("no colon");
  EXPECT_FALSE(commands_.LastPass()) << "a refused path runs no pass";
}

}  // namespace
}  // namespace lumaveil::attrib
