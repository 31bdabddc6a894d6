// Files of the program's own state on Linux: read only when they are regular files of the
// user's, in a folder of the user's, that nobody else may write; never waiting on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/fs/own_files.h"
#include "tests/platform/fs/posix_fs_test_support.h"

namespace lumaveil::fs {
namespace {

using testing::ScratchFolder;
using testing::WriteFile;

// Each test starts with a fresh ScratchFolder holding "file", seven bytes at mode 0600. Tests that
// change a mode or owner set it back before they end.
class PosixOwnFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    ASSERT_TRUE(WriteFile(scratch_ / "file", "journal", 0600));
  }
  // Only the problem is compared; the default limit of 1000 bytes is far above the seven bytes
  // written in SetUp.
  OwnFileProblem ProblemOf(const std::string& path, std::uint64_t largest = 1000) {
    return ReadOwnFile(path, largest).problem;
  }
  ScratchFolder scratch_;
};

TEST_F(PosixOwnFilesTest, AFileOfTheUsersOwnIsReadWhole) {
  const OwnFileRead read = ReadOwnFile(scratch_ / "file", 1000);
  EXPECT_EQ(read.problem, OwnFileProblem::kNone);
  EXPECT_EQ(read.bytes, "journal");
  // A limit of 6 is one byte short of "journal", so the read is refused rather than cut short.
  EXPECT_EQ(ProblemOf(scratch_ / "file", 6), OwnFileProblem::kTooLarge);
  EXPECT_EQ(ProblemOf(scratch_ / "missing"), OwnFileProblem::kUnreadable);
}

TEST_F(PosixOwnFilesTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo((scratch_ / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((scratch_ / "folder").c_str(), 0700), 0);
  // The link points at a file that passes every check, so kNotAFile here shows the link itself is
  // refused, not followed.
  ASSERT_EQ(symlink((scratch_ / "file").c_str(), (scratch_ / "link").c_str()), 0);
  EXPECT_EQ(ProblemOf(scratch_ / "fifo"), OwnFileProblem::kNotAFile);
  EXPECT_EQ(ProblemOf(scratch_ / "folder"), OwnFileProblem::kNotAFile);
  EXPECT_EQ(ProblemOf(scratch_ / "link"), OwnFileProblem::kNotAFile);
  // A device (in /dev, which is root's folder: for others that is the first reason).
  EXPECT_NE(ProblemOf("/dev/zero"), OwnFileProblem::kNone);
  // "." names the scratch folder itself, a directory, so it is refused like "folder".
  EXPECT_EQ(ProblemOf(scratch_ / "."), OwnFileProblem::kNotAFile);
}

TEST_F(PosixOwnFilesTest, WhatOthersMayWriteIsRefused) {
  // Group write access alone is enough for kOthersCanWrite.
  ASSERT_EQ(chmod((scratch_ / "file").c_str(), 0620), 0);
  EXPECT_EQ(ProblemOf(scratch_ / "file"), OwnFileProblem::kOthersCanWrite);
  ASSERT_EQ(chmod((scratch_ / "file").c_str(), 0600), 0);
  // The file is back at 0600, so only the folder can be the reason; 01777 lets everyone write to
  // it, even with the sticky bit set.
  ASSERT_EQ(chmod(scratch_.path().c_str(), 01777), 0);
  EXPECT_EQ(ProblemOf(scratch_ / "file"), OwnFileProblem::kOthersCanWriteFolder);
  ASSERT_EQ(chmod(scratch_.path().c_str(), 0700), 0);
}

TEST_F(PosixOwnFilesTest, WhatAnotherUserOwnsIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give files to another user";
  ASSERT_EQ(chown((scratch_ / "file").c_str(), testing::kNobody, testing::kNobody), 0);
  EXPECT_EQ(ProblemOf(scratch_ / "file"), OwnFileProblem::kNotYours);
  // The file belongs to root, the test's own user, again, so the next refusal can only come from
  // the folder's owner.
  ASSERT_EQ(chown((scratch_ / "file").c_str(), 0, 0), 0);
  ASSERT_EQ(chown(scratch_.path().c_str(), testing::kNobody, testing::kNobody), 0);
  EXPECT_EQ(ProblemOf(scratch_ / "file"), OwnFileProblem::kFolderNotYours);
  EXPECT_EQ(MakeOwnFolder(scratch_.path()).problem, OwnFileProblem::kFolderNotYours);
  ASSERT_EQ(chown(scratch_.path().c_str(), 0, 0), 0);
}

TEST_F(PosixOwnFilesTest, AFolderIsMadeForTheUserAloneAndALinkIsNone) {
  // Three levels are made in one call; the mode is checked on the deepest.
  const std::string folder = scratch_ / "a/b/journal";
  EXPECT_EQ(MakeOwnFolder(folder).problem, OwnFileProblem::kNone);
  EXPECT_EQ(testing::ModeOf(folder), 0700u);
  EXPECT_EQ(MakeOwnFolder(folder).problem, OwnFileProblem::kNone) << "made already";
  ASSERT_EQ(symlink(folder.c_str(), (scratch_ / "link").c_str()), 0);
  // A link to a folder that passes the checks is still refused, by what it is rather than where it
  // points.
  EXPECT_EQ(MakeOwnFolder(scratch_ / "link").problem, OwnFileProblem::kFolderIsALink);
}

}  // namespace
}  // namespace lumaveil::fs
