// The built lumaveil-cli on real folders: exit statuses, the dry run, the undo and the journal,
// on Linux and (through the mingw-w64 build) under Wine. Archive is left out of the checks: under
// Wine every file reads Archive and no folder does, and neither can be changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/cli/cli_run.h"
#include "tests/platform/fs/attributes_of.h"
#include "platform/fs/native_folder.h"
#include "tests/platform/shortcut/shortcut_fixtures.h"

namespace lumaveil::cli::testing {
namespace {

namespace attr = fs::attr;
using fs::testing::SetAttributes;
using std::filesystem::path;

// Bits masks with these three, so Archive never takes part in a comparison.
constexpr std::uint32_t kRHS = attr::kReadOnly | attr::kHidden | attr::kSystem;

class CliProgramTest : public ::testing::Test {
 protected:
  // Each test starts from target/a.txt, b.txt and sub/c.txt, one byte each, with whatever
  // attributes they are created with.
  void SetUp() override {
    target_ = scratch_.Root() / "target";
    std::filesystem::create_directories(target_ / "sub");
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt"}) std::ofstream(target_ / name) << "x";
  }

  // Opens the entry's parent, so that Give and Bits name the entry relative to it.
  std::unique_ptr<fs::Directory> FolderOf(const path& entry) {
    return fs::OpenNativeFolder(entry.parent_path().native()).folder;
  }
  void Give(const path& entry, std::uint32_t bits) {
    auto folder = FolderOf(entry);
    ASSERT_TRUE(folder && SetAttributes(*folder, entry.filename().native(), bits)) << entry;
  }
  // Read-Only, Hidden and System of `entry`.
  std::uint32_t Bits(const path& entry) {
    auto folder = FolderOf(entry);
    const auto bits =
        folder ? fs::testing::AttributesOf(*folder, entry.filename().native()) : std::nullopt;
    // An entry that cannot be read gives all three bits, which matches no expectation below but
    // kRHS itself.
    return bits.value_or(0xFFFFFFFF) & kRHS;
  }
  std::vector<path> Journals() {
    std::vector<path> journals;
    std::error_code error;
    // The error_code form ends the loop on a missing or unreadable journal folder, giving an empty
    // list rather than throwing.
    for (const auto& entry : std::filesystem::directory_iterator(scratch_.JournalFolder(), error)) {
      journals.push_back(entry.path());
    }
    return journals;
  }

  Scratch scratch_;
  path target_;
};

TEST_F(CliProgramTest, ExitStatusesSayWhatHappened) {
  // Status 2 marks a run that could not begin: no arguments, an unknown option or a missing
  // folder.
  EXPECT_EQ(scratch_.Cli("").status, 2);
  EXPECT_EQ(scratch_.Cli("--no-such-option " + Scratch::Quote(target_)).status, 2);

  const CliRun missing = scratch_.Cli(Scratch::Quote(scratch_.Root() / "missing"));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("no such folder"), std::string::npos) << missing.err;
  // An empty name is no folder either, whatever error an earlier call left behind.
  const CliRun empty = scratch_.Cli(Scratch::Quote(""));
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("cannot open : no such folder"), std::string::npos) << empty.err;

  // a.txt has System alone; -H leaves Hidden alone of the three on a.txt and sub, and all three
  // files are counted as changed.
  Give(target_ / "a.txt", attr::kSystem);
  const CliRun done = scratch_.Cli("-H " + Scratch::Quote(target_));
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(Bits(target_ / "a.txt"), attr::kHidden);
  EXPECT_EQ(Bits(target_ / "sub"), attr::kHidden);
  EXPECT_NE(done.out.find("files: 3 changed"), std::string::npos) << done.out;

  // The same mask again finds nothing to change: status 0, and --quiet leaves stdout empty.
  const CliRun again = scratch_.Cli("--hidden --quiet " + Scratch::Quote(target_));
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "");
}

TEST_F(CliProgramTest, JobsTakesAWholeNumberAndTheirVerboseLinesComeWhole) {
  // Zero, a non-number, 1000 and a negative count are all refused, as is --jobs with no value
  // after the target.
  for (const char* bad : {"--jobs 0 ", "--jobs x ", "-j 1000 ", "-j -3 "}) {
    EXPECT_EQ(scratch_.Cli(bad + Scratch::Quote(target_)).status, 2) << bad;
  }
  EXPECT_EQ(scratch_.Cli(Scratch::Quote(target_) + " --jobs").status, 2);
  for (int f = 0; f < 8; ++f) {
    const path folder = target_ / ("f" + std::to_string(f));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 20; ++i) std::ofstream(folder / ("n" + std::to_string(i))) << "x";
  }

  const CliRun run = scratch_.Cli("-v -H -j 8 " + Scratch::Quote(target_));

  EXPECT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  int changes = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("files:")) continue;
    // With eight workers each line must hold exactly one " -> ", so no two workers' lines are
    // joined into one, and every line ends in the Hidden-only display.
    EXPECT_EQ(line.find(" -> "), line.rfind(" -> ")) << line;
    EXPECT_TRUE(line.ends_with(" -> -H--")) << line;
    ++changes;
  }
  // The 3 starting files, sub, and each of the eight folders with its 20 files: 4 + 8 × 21 = 172
  // lines, of which 3 + 160 = 163 are files.
  EXPECT_EQ(changes, 3 + 1 + 8 * 21) << "every file and folder once";
  EXPECT_NE(run.out.find("files: 163 changed"), std::string::npos) << run.out;
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(Bits(target_ / ("f" + std::to_string(f)) / "n7"), attr::kHidden) << f;
  }
}

TEST_F(CliProgramTest, TheRootOfTheSystemVolumeIsRefusedWithoutForce) {
#ifdef _WIN32
  const std::string root = "C:\\";
#else
  const std::string root = "/";
#endif
  // The root is refused even on a quiet dry run; --help names --force, and --force with --undo is
  // refused since it belongs to a pass.
  const CliRun run = scratch_.Cli("-q -n " + root);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("root of the system volume"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--force"), std::string::npos) << run.err;
  EXPECT_NE(scratch_.Cli("--help").out.find("--force"), std::string::npos);
  EXPECT_EQ(scratch_.Cli("--undo --force").status, 2) << "--force is for a pass";
}

TEST_F(CliProgramTest, AnUndoOfAFolderIsRefused) {
  // --undo takes a journal file; a folder given to it is refused with status 2.
  const CliRun run = scratch_.Cli("--undo " + Scratch::Quote(target_));
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

TEST_F(CliProgramTest, ADryRunListsWhatWouldChangeAndChangesNothing) {
  Give(target_ / "a.txt", attr::kHidden | attr::kSystem);
  Give(target_ / "sub", attr::kHidden);

  // With -n and -R the output shows a.txt's bits now and the Read-Only-only bits it would get, yet
  // no entry changes, b.txt does not become Read-Only and no journal is written.
  const CliRun run = scratch_.Cli("-n -R " + Scratch::Quote(target_));

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bits(target_ / "a.txt"), attr::kHidden | attr::kSystem);
  EXPECT_EQ(Bits(target_ / "sub"), attr::kHidden);
  EXPECT_EQ(Bits(target_ / "b.txt") & attr::kReadOnly, 0u);
  EXPECT_NE(run.out.find("a.txt: -HS"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" -> R---\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("files: 3 would change"), std::string::npos) << run.out;
  EXPECT_TRUE(Journals().empty());
}

TEST_F(CliProgramTest, UndoRestoresEveryEntryLeavesOneChangedSinceAndIsNotRepeated) {
  Give(target_ / "a.txt", attr::kReadOnly | attr::kHidden);
  Give(target_ / "b.txt", attr::kHidden | attr::kSystem);
  Give(target_ / "sub", attr::kHidden);
  // -S gives every entry System alone and writes one journal, which --undo with no path then uses.
  ASSERT_EQ(scratch_.Cli("-S " + Scratch::Quote(target_)).status, 0);
  ASSERT_EQ(Journals().size(), 1u);
  // Someone else changes one entry after the pass.
  Give(target_ / "sub" / "c.txt", attr::kHidden);

  // sub/c.txt now holds Hidden instead of the System the pass gave it, so the undo leaves it and
  // exits 1, while a.txt, b.txt and sub get their bits from before the pass back.
  const CliRun undo = scratch_.Cli("--undo");

  EXPECT_EQ(undo.status, 1) << undo.err;
  EXPECT_EQ(Bits(target_ / "a.txt"), attr::kReadOnly | attr::kHidden);
  EXPECT_EQ(Bits(target_ / "b.txt"), attr::kHidden | attr::kSystem);
  EXPECT_EQ(Bits(target_ / "sub"), attr::kHidden);
  EXPECT_EQ(Bits(target_ / "sub" / "c.txt"), attr::kHidden);
  EXPECT_NE(undo.err.find("changed since the pass"), std::string::npos) << undo.err;
  EXPECT_NE(undo.err.find("c.txt"), std::string::npos) << undo.err;

  // The journal is marked once undone: undoing it again exits 2, and the list shows it as undone.
  const CliRun second = scratch_.Cli("--undo " + Scratch::Quote(Journals().front()));
  EXPECT_EQ(second.status, 2);
  EXPECT_NE(second.err.find("undone already"), std::string::npos) << second.err;
  EXPECT_NE(scratch_.Cli("--list-journals").out.find("undone"), std::string::npos);
}

TEST_F(CliProgramTest, AJournalCutShortIsUndoneUpToItsLastCompleteRecord) {
  constexpr std::uint32_t kHS = attr::kHidden | attr::kSystem;
  for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub"}) Give(target_ / name, kHS);
  ASSERT_EQ(scratch_.Cli("-q " + Scratch::Quote(target_)).status, 0);
  ASSERT_EQ(Journals().size(), 1u);
  const path journal = Journals().front();
  // As if the program had ended in the middle of writing its last record.
  std::filesystem::resize_file(journal, std::filesystem::file_size(journal) - 3);

  // Cutting three bytes left the last record incomplete; the undo warns on stderr, restores the
  // three whole records and still exits 0.
  const CliRun undo = scratch_.Cli("--undo");

  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_NE(undo.err.find("middle of a record"), std::string::npos) << undo.err;
  EXPECT_NE(undo.out.find("restored 3"), std::string::npos) << undo.out;
  // The restored entries are counted, not named, so the check does not depend on which entry was
  // journaled last.
  int restored = 0;
  for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub"}) {
    restored += Bits(target_ / name) == kHS;
  }
  EXPECT_EQ(restored, 3);
}

// A stick as a virus leaves it, with shortcuts the shell itself wrote: a decoy beside the folder
// it hid, a damaged shortcut, and a user's shortcut to a document, which is no decoy.
class CliDecoyTest : public CliProgramTest {
 protected:
  void SetUp() override {
    CliProgramTest::SetUp();
    stick_ = scratch_.Root() / "stick";
    std::filesystem::create_directories(stick_ / "Photos");
    std::ofstream(stick_ / "Photos" / "cat.jpg") << "x";
    std::ofstream(stick_ / "notes.txt") << "x";
    // Each shortcut fixture is copied under the name the stick gives it; only Photos.lnk has a
    // folder of the same name beside it.
    for (const auto& [fixture, name] : {std::pair{"cmd_start_vbs.lnk", "Photos.lnk"},
                                        std::pair{"damaged.lnk", "old.lnk"},
                                        std::pair{"document.lnk", "notes.lnk"}}) {
      std::ofstream(stick_ / name, std::ios::binary) << shortcut::testing::ShortcutFixture(fixture);
    }
    Give(stick_ / "Photos", attr::kHidden | attr::kSystem);
  }
  // One expected report line: the shortcut's full path, a colon and its reasons.
  std::string Line(const char* name, const char* reason) const {
    return (stick_ / name).string() + ": " + reason + "\n";
  }

  path stick_;
};

TEST_F(CliDecoyTest, APassNamesTheDecoysAfterItsSummaryWithItsExitStatusUnchanged) {
  // --archive sets Archive alone, so Photos loses its Read-Only, Hidden and System bits while the
  // decoys are still reported.
  const CliRun run = scratch_.Cli("--archive " + Scratch::Quote(stick_));

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bits(stick_ / "Photos"), 0u);
  const std::size_t section = run.out.find("\nlooks like the virus left these:\n");
  ASSERT_NE(section, std::string::npos) << run.out;
  // The section comes last, in this order; the shortcut to a document is no decoy and appears
  // nowhere in the output.
  EXPECT_EQ(run.out.substr(section + 1),
            "looks like the virus left these:\n" +
                Line("Photos.lnk", "starts cmd.exe; named like a hidden file or folder beside it") +
                Line("old.lnk", "a shortcut that cannot be read, so it may start anything"));
  EXPECT_EQ(run.out.find("notes.lnk"), std::string::npos);
}

TEST_F(CliDecoyTest, TheCheckAloneNamesThemAndChangesNothing) {
  // --check-decoys only reads: Photos keeps Hidden and System, stdout is the section alone and no
  // journal is written.
  const CliRun run = scratch_.Cli("--check-decoys " + Scratch::Quote(stick_));

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Bits(stick_ / "Photos"), attr::kHidden | attr::kSystem);
  EXPECT_EQ(run.out,
            "looks like the virus left these:\n" +
                Line("Photos.lnk", "starts cmd.exe; named like a hidden file or folder beside it") +
                Line("old.lnk", "a shortcut that cannot be read, so it may start anything"));
  EXPECT_TRUE(Journals().empty());

  const CliRun clean = scratch_.Cli("--check-decoys " + Scratch::Quote(target_));
  EXPECT_EQ(clean.status, 0) << clean.err;
  // A target with no shortcuts gives this single line.
  EXPECT_EQ(clean.out, "nothing looks like the virus left it\n");
  // --check-decoys refuses a mask option or --force beside it, and a missing folder, all with
  // status 2.
  EXPECT_EQ(scratch_.Cli("--check-decoys -H " + Scratch::Quote(target_)).status, 2);
  EXPECT_EQ(scratch_.Cli("--check-decoys --force " + Scratch::Quote(target_)).status, 2);
  EXPECT_EQ(scratch_.Cli("--check-decoys " + Scratch::Quote(scratch_.Root() / "missing")).status, 2);
}

}  // namespace
}  // namespace lumaveil::cli::testing
