// slowfs as the tests and benchmarks rely on it: its command line refuses what it cannot follow,
// and a mount shows the source as it is (contents, modes, extended attributes, links left
// unfollowed, inode numbers) except for the listings set to fail.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fs/posix_fs_type.h"
#include "tests/platform/fs/posix_slowfs_mount.h"
#include "slowfs_options.h"

namespace {

namespace stdfs = std::filesystem;
using lumaveil::fs::testing::SlowFsMount;
using lumaveil::fs::testing::SlowFsOptions;

// Returns the parser's usage error message, or an empty string when parsing produced Options
// instead, so each check below compares against "" to mean the command line was accepted.
std::string ErrorOf(const std::vector<std::string>& args) {
  const auto parsed = slowfs::ParseOptions(args);
  const auto* error = std::get_if<slowfs::UsageError>(&parsed);
  return error ? error->message : "";
}

TEST(SlowFsOptions, RefusesWhatItCannotFollow) {
  // The temporary folder exists, so every refusal below that names it as the source is caused by
  // something else on that command line.
  const std::string source = stdfs::temp_directory_path();
  // No --source at all.
  EXPECT_NE(ErrorOf({"/mnt"}), "");
  // A source but no mount point.
  EXPECT_NE(ErrorOf({"--source", source}), "");
  // Two mount points where one is taken.
  EXPECT_NE(ErrorOf({"--source", source, "/mnt", "/mnt2"}), "");
  EXPECT_NE(ErrorOf({"--source", source + "/no-such-folder-here", "/mnt"}), "");
  EXPECT_NE(ErrorOf({"--source", source, "--latency-ms", "-5", "/mnt"}), "");
  EXPECT_NE(ErrorOf({"--source", source, "--latency-ms", "5ms", "/mnt"}), "");
  // The latency option is last, with no value after it, so it consumes no mount point either.
  EXPECT_NE(ErrorOf({"--source", source, "--latency-ms"}), "");
  EXPECT_NE(ErrorOf({"--source", source, "--fail-listing", "folder", "/mnt"}), "");
  EXPECT_NE(ErrorOf({"--source", source, "--fail-listing", "folder:x", "/mnt"}), "");
  // A listing rule must name a folder inside the source: an absolute path is refused, and so is a
  // relative one that climbs above the source.
  EXPECT_NE(ErrorOf({"--source", source, "--fail-listing", "/etc:1", "/mnt"}), "");
  EXPECT_NE(ErrorOf({"--source", source, "--fail-listing", "a/../..:1", "/mnt"}), "");
  // The option name is refused even though it is followed by a plain number and the rest of the
  // line is valid.
  EXPECT_NE(ErrorOf({"--source", source, "--threads", "4", "/mnt"}), "");
}

TEST(SlowFsOptions, ListingRulesAreKeptByTheFolderInOneForm) {
  // The count is split off after the last colon, so "odd:name:0" keys "odd:name" with 0. "a//b/"
  // becomes "a/b", "." becomes "" for the source root, and -f sets foreground.
  const auto parsed = slowfs::ParseOptions(
      {"--source", stdfs::temp_directory_path(), "--latency-ms", "3", "--fail-listing",
       "a//b/:2", "--fail-listing", "odd:name:0", "--fail-listing", ".:7", "-f", "/mnt"});
  ASSERT_TRUE(std::holds_alternative<slowfs::Options>(parsed)) << ErrorOf({});
  const auto& options = std::get<slowfs::Options>(parsed);
  EXPECT_EQ(options.latency.count(), 3);
  EXPECT_TRUE(options.foreground);
  EXPECT_EQ(options.mountPoint, "/mnt");
  const std::map<std::string, std::size_t> expected = {{"a/b", 2}, {"odd:name", 0}, {"", 7}};
  EXPECT_EQ(options.failingListings, expected);
  // NormalFolder drops the leading slash, "." parts and repeated or trailing slashes: "/x/./y//"
  // gives "x/y".
  EXPECT_EQ(slowfs::NormalFolder("/x/./y//"), "x/y");
}

class SlowFsMountTest : public ::testing::Test {
 protected:
  // The source is named after the process id, so runs in separate processes get separate folders.
  // The sibling "-outside" folder holds a file that only the link can lead to, and "many" gets ten
  // empty files whose count the listing tests check.
  void SetUp() override {
    source_ = stdfs::temp_directory_path() / ("slowfs-test-" + std::to_string(getpid()));
    outside_ = source_.string() + "-outside";
    stdfs::create_directories(source_ / "many");
    stdfs::create_directories(outside_);
    std::ofstream(source_ / "file.txt") << "contents";
    std::ofstream(outside_ / "secret") << "not to be reached";
    for (int i = 0; i < 10; ++i) std::ofstream(source_ / "many" / std::to_string(i));
    // The link's target is absolute, and LeavesLinksUnfollowed compares what readlink returns
    // through the mount with outside_.string().
    stdfs::create_directory_symlink(outside_, source_ / "link");
  }
  void TearDown() override {
    // The mount object is dropped before the folders it was made over are removed.
    mount_.reset();
    stdfs::remove_all(source_);
    stdfs::remove_all(outside_);
  }
  // Mounts the source; false (with the test skipped or failed) when it cannot.
  bool Mount(const SlowFsOptions& options = {.latencyMs = 1, .failingListings = {}}) {
    // A non-empty SkipReason is kept in skip_ so MOUNT_OR_RETURN can skip the test. Otherwise a
    // mount that did not come up records a failure with Problem() and returns false.
    mount_ = std::make_unique<SlowFsMount>(source_, options);
    if (!mount_->SkipReason().empty()) {
      skip_ = mount_->SkipReason();
      return false;
    }
    EXPECT_TRUE(mount_->Mounted()) << mount_->Problem();
    return mount_->Mounted();
  }
  std::string At(const std::string& name) const { return mount_->MountPoint() + "/" + name; }
  // The names a listing gives before it ends, and the error it ends with (0 at its true end).
  std::pair<std::vector<std::string>, int> List(const std::string& name) const {
    std::vector<std::string> names;
    DIR* folder = opendir(At(name).c_str());
    if (!folder) return {names, errno};
    errno = 0;
    while (const dirent* entry = readdir(folder)) names.push_back(entry->d_name);
    const int error = errno;
    closedir(folder);
    return {names, error};
  }

  stdfs::path source_;
  stdfs::path outside_;
  std::unique_ptr<SlowFsMount> mount_;
  std::string skip_;
};

// GTEST_SKIP returns from the enclosing function, so this belongs at the top of a test body. When
// there is no skip reason the failure is already recorded and the test just returns.
#define MOUNT_OR_RETURN(...)                   \
  if (!Mount(__VA_ARGS__)) {                   \
    if (!skip_.empty()) GTEST_SKIP() << skip_; \
    return;                                    \
  }

TEST_F(SlowFsMountTest, ShowsTheSourceAsItIs) {
  MOUNT_OR_RETURN();
  struct statfs fsInfo {};
  ASSERT_EQ(statfs(mount_->MountPoint().c_str(), &fsInfo), 0);
  // The mount point reports the FUSE type, so the reads and writes below go through slowfs and not
  // straight to the source.
  EXPECT_EQ(fsInfo.f_type, lumaveil::fs::kFuseMagic);

  std::string text;
  std::getline(std::ifstream(At("file.txt")), text);
  EXPECT_EQ(text, "contents");
  std::ofstream(At("made.txt")) << "through the mount";
  std::getline(std::ifstream(source_ / "made.txt"), text);
  EXPECT_EQ(text, "through the mount");

  struct stat inSource {}, inMount {};
  ASSERT_EQ(stat((source_ / "file.txt").c_str(), &inSource), 0);
  ASSERT_EQ(stat(At("file.txt").c_str(), &inMount), 0);
  // Inode numbers are passed through from the source, not generated by the mount.
  EXPECT_EQ(inMount.st_ino, inSource.st_ino);

  ASSERT_EQ(chmod(At("file.txt").c_str(), 0400), 0);
  ASSERT_EQ(stat((source_ / "file.txt").c_str(), &inSource), 0);
  // The 07777 mask keeps the permission and special bits and drops the file-type bits.
  EXPECT_EQ(inSource.st_mode & 07777, 0400u);

  ASSERT_EQ(link(At("file.txt").c_str(), At("hard.txt").c_str()), 0);
  ASSERT_EQ(stat((source_ / "hard.txt").c_str(), &inSource), 0);
  // A hard link made through the mount reaches the source, where the file now has two names.
  EXPECT_EQ(inSource.st_nlink, 2u);

  auto [names, error] = List("many");
  // Exactly ten names, so this listing gives only the files, with no "." or ".." entries.
  EXPECT_EQ(names.size(), 10u);
  EXPECT_EQ(error, 0);
}

TEST_F(SlowFsMountTest, PassesExtendedAttributesBothWays) {
  MOUNT_OR_RETURN();
  const char written[] = "0x21";
  // The probe is set directly on the source. If the underlying file system refuses user
  // attributes, the test skips instead of failing.
  if (lsetxattr((source_ / "file.txt").c_str(), "user.probe", "1", 1, 0) != 0) {
    GTEST_SKIP() << "the source's file system keeps no user extended attributes";
  }
  // Four bytes are written without the terminator. The read buffer is zero-filled, so STREQ still
  // compares whole strings.
  ASSERT_EQ(setxattr(At("file.txt").c_str(), "user.DOSATTRIB", written, 4, 0), 0);
  char read[16] = {};
  EXPECT_EQ(lgetxattr((source_ / "file.txt").c_str(), "user.DOSATTRIB", read, sizeof read), 4);
  EXPECT_STREQ(read, written);

  // The other direction: set on the source, then read and removed through the mount. After that
  // the source has no such attribute and lgetxattr returns -1.
  ASSERT_EQ(lsetxattr((source_ / "many" / "1").c_str(), "user.DOSATTRIB", "0x2", 3, 0), 0);
  char back[16] = {};
  EXPECT_EQ(getxattr(At("many/1").c_str(), "user.DOSATTRIB", back, sizeof back), 3);
  EXPECT_STREQ(back, "0x2");
  EXPECT_EQ(removexattr(At("many/1").c_str(), "user.DOSATTRIB"), 0);
  EXPECT_EQ(lgetxattr((source_ / "many" / "1").c_str(), "user.DOSATTRIB", back, sizeof back),
            -1);
}

TEST_F(SlowFsMountTest, LeavesLinksUnfollowed) {
  MOUNT_OR_RETURN();
  struct stat st {};
  ASSERT_EQ(lstat(At("link").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  char target[512] = {};
  // One byte is held back because readlink does not add a terminator; the zero-filled buffer
  // supplies it.
  ASSERT_GT(readlink(At("link").c_str(), target, sizeof target - 1), 0);
  EXPECT_EQ(target, outside_.string());
  errno = 0;
  EXPECT_LT(open(At("link").c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW), 0);
  // Either error is accepted for opening a link as a directory without following it.
  EXPECT_TRUE(errno == ELOOP || errno == ENOTDIR) << errno;
  auto [names, error] = List("");
  EXPECT_EQ(error, 0);
  EXPECT_NE(std::find(names.begin(), names.end(), "link"), names.end());
}

TEST_F(SlowFsMountTest, AFailingListingBreaksAfterItsEntriesAndNowhereElse) {
  stdfs::create_directories(source_ / "gone");
  std::ofstream(source_ / "gone" / "unseen");
  // The rule for "gone/" is stored under "gone", just as in the parsing test, and latency 0 keeps
  // the listings quick.
  MOUNT_OR_RETURN({.latencyMs = 0, .failingListings = {{"many", 3}, {"gone/", 0}}});
  auto [some, dying] = List("many");
  // A count of 3 lets three of the ten names through, then the listing ends with EIO.
  EXPECT_EQ(some.size(), 3u);
  EXPECT_EQ(dying, EIO);
  auto [none, gone] = List("gone");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(gone, EIO);
  auto [all, healthy] = List("");
  EXPECT_EQ(healthy, 0);
  // The root lists normally, holding at least file.txt, many, link and gone.
  EXPECT_GE(all.size(), 4u);
}

}  // namespace
