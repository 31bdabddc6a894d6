// The built lumaveil-cli on Linux alone: permission modes, a file that cannot be changed, names
// that are not text, and listings that fail part way.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/cli/cli_run.h"
#include "tests/platform/fs/attributes_of.h"
#include "platform/fs/native_folder.h"
#include "tests/platform/fs/posix_fs_test_support.h"
#include "tests/platform/fs/posix_slowfs_mount.h"
#include "tests/platform/shortcut/shortcut_fixtures.h"

namespace lumaveil::cli::testing {
namespace {

using fs::testing::SetImmutable;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class PosixCliProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = (scratch_.Root() / "target").string();
    std::filesystem::create_directories(target_);
  }
  void MakeFile(const std::string& name, mode_t mode) {
    std::ofstream(target_ + "/" + name) << "x";
    ASSERT_EQ(chmod((target_ + "/" + name).c_str(), mode), 0);
  }

  Scratch scratch_;
  std::string target_;
};

TEST_F(PosixCliProgramTest, UndoGivesBackModesExactly) {
  // Modes a Read-Only round trip through the umask would not give back by itself.
  MakeFile("group-writes", 0620);
  MakeFile("others-write", 0606);
  MakeFile("read-only", 0444);
  MakeFile("runs", 0751);
  ASSERT_EQ(scratch_.Cli("-R -q " + Scratch::Quote(target_)).status, 0);
  EXPECT_EQ(ModeOf(target_ + "/group-writes"), 0400u);
  EXPECT_EQ(ModeOf(target_ + "/runs"), 0551u);

  const CliRun undo = scratch_.Cli("--undo");

  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_NE(undo.out.find("restored 3, already as before 0"), std::string::npos) << undo.out;
  EXPECT_EQ(ModeOf(target_ + "/group-writes"), 0620u);
  EXPECT_EQ(ModeOf(target_ + "/others-write"), 0606u);
  EXPECT_EQ(ModeOf(target_ + "/read-only"), 0444u);
  EXPECT_EQ(ModeOf(target_ + "/runs"), 0751u);
}

TEST_F(PosixCliProgramTest, AFileThatCannotBeChangedIsNamedOnStderrWithStatusOne) {
  MakeFile("free", 0644);
  MakeFile("stuck", 0644);
  const std::string stuck = target_ + "/stuck";
  if (SetImmutable(stuck, true)) {
    const CliRun run = scratch_.Cli("-H " + Scratch::Quote(target_));
    SetImmutable(stuck, false);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot change " + stuck + ": operation not permitted"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("files: 1 changed, 0 already right, 1 failed"), std::string::npos)
        << run.out;
    return;
  }
  // Where the immutable flag cannot be set (not root, or a file system without it), an
  // ordinary user meets a folder it may not open.
  ASSERT_NE(geteuid(), 0u) << "root could not make " << stuck << " immutable";
  const std::string locked = target_ + "/locked";
  ASSERT_EQ(mkdir(locked.c_str(), 0), 0);
  const CliRun run = scratch_.Cli("-H " + Scratch::Quote(target_));
  chmod(locked.c_str(), 0755);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot list " + locked + ": permission denied"), std::string::npos)
      << run.err;
}

TEST_F(PosixCliProgramTest, OddNamesAreEscapedOnOneLineAndStillUndone) {
  MakeFile("new\nline", 0644);
  MakeFile("not\xffutf8", 0644);
  MakeFile("bell\a", 0644);

  const CliRun run = scratch_.Cli("-v -S " + Scratch::Quote(target_));

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("/new\\nline: ---- -> --S-\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("/not\\xffutf8: ---- -> --S-\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("/bell\\x07: ---- -> --S-\n"), std::string::npos) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);  // three changes, a summary

  EXPECT_EQ(scratch_.Cli("--undo").status, 0);
  auto folder = fs::OpenNativeFolder(target_).folder;
  ASSERT_TRUE(folder);
  for (const char* name : {"new\nline", "not\xffutf8", "bell\a"}) {
    EXPECT_EQ(fs::testing::AttributesOf(*folder, name).value_or(0) & fs::attr::kSystem, 0u) << name;
  }
}

// A stick is its volume's root: there the check finds the program a shortcut starts and the
// drive's autorun.inf. The stick is made a mount point of its own by binding it onto itself in a
// private mount namespace, for the program's run alone.
TEST_F(PosixCliProgramTest, OnAStickOfItsOwnNamesTheProgramOnTheDriveAndTheAutorun) {
  const std::string bind = "unshare -rm sh -c 'mount --bind \"$1\" \"$1\" && shift && exec \"$@\"' sh " +
                           Scratch::Quote(target_) + " ";
  if (std::system((bind + "true 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no private mount namespace here (unshare -rm), so no folder can be made a "
                    "volume's root";
  }
  std::filesystem::create_directories(target_ + "/RECYCLER");
  std::filesystem::create_directories(target_ + "/Docs");
  MakeFile("RECYCLER/helper.exe", 0644);
  MakeFile("Docs/report.txt", 0644);
  std::ofstream(target_ + "/Report.lnk") << shortcut::testing::ShortcutFixture("hidden_exe.lnk");
  std::ofstream(target_ + "/report.lnk") << shortcut::testing::ShortcutFixture("document.lnk");
  std::ofstream(target_ + "/AutoRun.inf") << "[AutoRun]\r\nshell\\open\\command=RECYCLER\\helper.exe\r\n";

  const CliRun run = scratch_.Cli("--check-decoys " + Scratch::Quote(target_ + "/Docs/..") + " " +
                                      Scratch::Quote(target_ + "/Docs"),
                                  bind);

  EXPECT_EQ(run.status, 0) << run.err;
  // The autorun.inf is named once for the two folders of its drive.
  EXPECT_EQ(run.out, "looks like the virus left these:\n" + target_ +
                         "/Docs/../Report.lnk: starts a program on this drive\n" + target_ +
                         "/AutoRun.inf: starts a program whenever the drive is opened\n");
}

TEST_F(PosixCliProgramTest, WhatIsNotAJournalIsRefusedWithoutHangingOrCrashing) {
  const std::string fifo = (scratch_.Root() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Should the program wait or read without end, the limits end it, and the test fails. (The
  // address and thread sanitizers reserve more address space than any cap would leave them.)
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const std::string limits = "timeout -s KILL 30 ";
#else
  const std::string limits = "timeout -s KILL 30 prlimit --as=2000000000 ";
#endif
  for (const std::string& what : {fifo, std::string("/dev/zero"), target_}) {
    const CliRun run = scratch_.Cli("--undo " + Scratch::Quote(what), limits);
    EXPECT_EQ(run.status, 2) << what << ": " << run.err;
    EXPECT_NE(run.err.find("refusing to undo from"), std::string::npos) << run.err;
  }
}

TEST_F(PosixCliProgramTest, AJournalOfAnotherUserIsRefusedAndItsFileKeepsItsMode) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the journal to another user";
  // Root's file: the journal records it world-writable before the pass.
  MakeFile("passwd", 0666);
  ASSERT_EQ(scratch_.Cli("-R -q " + Scratch::Quote(target_)).status, 0);
  ASSERT_EQ(ModeOf(target_ + "/passwd"), 0444u);
  const std::filesystem::path journals = scratch_.JournalFolder();
  const std::filesystem::path journal = std::filesystem::directory_iterator(journals)->path();
  for (const std::filesystem::path& path : {journals, journal}) {
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
  }

  const CliRun undo = scratch_.Cli("--undo");

  EXPECT_EQ(undo.status, 2);
  EXPECT_NE(undo.err.find("belongs to another user"), std::string::npos) << undo.err;
  EXPECT_EQ(ModeOf(target_ + "/passwd"), 0444u);
}

TEST_F(PosixCliProgramTest, APassThroughALinkTheUserChoseIsUndone) {
  MakeFile("a", 0644);
  const std::string link = (scratch_.Root() / "link").string();
  ASSERT_EQ(symlink(target_.c_str(), link.c_str()), 0);
  ASSERT_EQ(scratch_.Cli("-R -q " + Scratch::Quote(link)).status, 0);
  ASSERT_EQ(ModeOf(target_ + "/a"), 0444u);

  const CliRun undo = scratch_.Cli("--undo");

  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(ModeOf(target_ + "/a"), 0644u);
}

TEST_F(PosixCliProgramTest, AnUndoRefusesATargetReplacedByALink) {
  MakeFile("a", 0644);
  ASSERT_EQ(scratch_.Cli("-H -q " + Scratch::Quote(target_)).status, 0);
  const std::string moved = target_ + ".moved", other = (scratch_.Root() / "other").string();
  ASSERT_EQ(rename(target_.c_str(), moved.c_str()), 0);
  std::filesystem::create_directories(other);
  ASSERT_EQ(symlink(other.c_str(), target_.c_str()), 0);

  const CliRun undo = scratch_.Cli("--undo");

  EXPECT_EQ(undo.status, 2);
  EXPECT_NE(undo.err.find(target_ + ": it is a link now"), std::string::npos) << undo.err;
}

TEST_F(PosixCliProgramTest, APassWhoseJournalFolderIsALinkSaysItCannotBeUndone) {
  const std::filesystem::path elsewhere = scratch_.Root() / "elsewhere";
  std::filesystem::create_directories(elsewhere);
  std::ofstream(elsewhere / "20200101T000000Z-0001.lmvj") << "someone's";
  std::filesystem::create_directories(scratch_.JournalFolder().parent_path());
  std::filesystem::create_directory_symlink(elsewhere, scratch_.JournalFolder());
  MakeFile("a", 0644);

  const CliRun run = scratch_.Cli("-H " + Scratch::Quote(target_));

  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("the journal could not be kept: this pass on"), std::string::npos)
      << run.err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere),
                          std::filesystem::directory_iterator()),
            1);
}

// A medium that dies while a folder is read: the listing stops with EIO part way, or at once.
// What was listed before still gets the attributes; the folder is named with the reason, and
// the pass does not end as if it had reached everything.
TEST_F(PosixCliProgramTest, AListingThatFailsPartWayOrAtOnceIsNamedAndEndsWithStatusOne) {
  std::filesystem::create_directories(target_ + "/big");
  for (int i = 0; i < 2000; ++i) std::ofstream(target_ + "/big/" + std::to_string(i)) << "x";
  std::filesystem::create_directories(target_ + "/dying");
  for (const char* name : {"a", "b", "c"}) std::ofstream(target_ + "/dying/" + name) << "x";
  const fs::testing::SlowFsMount mount(target_, {0, {{"big", 200}, {"dying", 0}}});
  if (!mount.SkipReason().empty()) GTEST_SKIP() << mount.SkipReason();
  ASSERT_TRUE(mount.Mounted()) << mount.Problem();
  const std::string shown = mount.MountPoint();

  const CliRun run = scratch_.Cli("-H " + Scratch::Quote(shown));

  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("cannot list " + shown + "/big: input/output error"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("cannot list " + shown + "/dying: input/output error"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("files: 200 changed"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 folders could not be listed"), std::string::npos) << run.out;
}

TEST_F(PosixCliProgramTest, ATargetWhoseListingFailsAtOnceIsNamedAndEndsWithStatusOne) {
  MakeFile("unreached", 0644);
  const fs::testing::SlowFsMount mount(target_, {0, {{"", 0}}});
  if (!mount.SkipReason().empty()) GTEST_SKIP() << mount.SkipReason();
  ASSERT_TRUE(mount.Mounted()) << mount.Problem();

  const CliRun run = scratch_.Cli("-H " + Scratch::Quote(mount.MountPoint()));

  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("cannot list " + mount.MountPoint() + "/: input/output error"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("; 1 folder could not be listed; "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace lumaveil::cli::testing
