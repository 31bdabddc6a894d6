/*
 * Drives PosixFileSystem, built from a three-line mount table and the test data's sys tree,
 * against a scratch folder that the table names as its second mount point. The third mount point
 * is that folder's child "gone", which exists only where a test creates it. Each test gets a fresh
 * folder from SetUp, and TearDown gives every entry back its owner's rights so that locked folders
 * can still be deleted. Errors become "number description" strings through ErrorOf, so each
 * expectation is a plain string comparison. Listing expectations follow the real directory order,
 * and the unreadable-folder case runs in a forked child when the tests run as root.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/run_time_error.h"
#include "platform/fs/posix_file_system.h"

namespace lumaveil::fs {
namespace {

namespace stdfs = std::filesystem;

// Given as the second constructor argument to every PosixFileSystem the fixture builds.
const std::string kSys = std::string(LUMAVEIL_TEST_DATA) + "/sys";

// Applies the mount table's octal escapes, so a blank becomes \040 and a backslash becomes \134:
// "/tmp/lumaveil fs ab12" becomes "/tmp/lumaveil\040fs\040ab12". Without this, the blank in the
// scratch folder's name would split its mount-point field in two.
std::string Escaped(const std::string& path) {
  std::string out;
  for (char c : path) {
    out += c == ' ' ? std::string("\\040") : c == '\\' ? std::string("\\134") : std::string(1, c);
  }
  return out;
}

// "76 Path not found" for the error a call throws, "" when it does not throw.
std::string ErrorOf(const std::function<void()>& call) {
  // Only RunTimeError is caught, so any other exception escapes and fails the test instead of
  // reading as an empty result.
  try {
    call();
  } catch (const RunTimeError& e) {
    return std::to_string(e.Number()) + " " + e.Description();
  }
  return "";
}

// Whole strings are compared, so the number and the description must both match.
const std::string kNotFound = "76 Path not found";
const std::string kDenied = "70 Permission denied";
const std::string kNotReady = "71 Disk not ready";

// Joining Path and Name as "Path|Name" lets one vector comparison check both fields and their
// order.
std::vector<std::string> Paths(const std::vector<Folder>& folders) {
  std::vector<std::string> out;
  for (const Folder& f : folders) out.push_back(f.Path + "|" + f.Name);
  return out;
}

// The names of a folder as the file system lists them, without "." and "..".
std::vector<std::string> ListingOrder(const stdfs::path& folder) {
  std::vector<std::string> names;
  // directory_iterator already skips "." and "..", and it yields entries in the file system's own
  // order, which is not sorted.
  for (const auto& entry : stdfs::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

// The iterator holds a descriptor of its own while it counts, but every count is taken the same
// way, so that extra descriptor cancels out when two counts are compared.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(stdfs::directory_iterator("/proc/self/fd"),
                                                stdfs::directory_iterator()));
}

// D: is a temporary folder (its name has a blank, as mount points may), E: a mount point that
// has vanished, F: and G: the fixture's two optical drives with nothing mounted.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blank in the pattern makes the mount table need Escaped.
    std::string pattern = (stdfs::temp_directory_path() / "lumaveil fs XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // mkdtemp creates the folder as 0700; adding these rights gives 0715, so the child that gives
    // up root in RunUnprivileged can still pass through it and list it.
    stdfs::permissions(root_, stdfs::perms::owner_all | stdfs::perms::group_exec |
                                  stdfs::perms::others_exec | stdfs::perms::others_read);
    // At this point root_/gone does not exist, so the third entry is a mount point that is gone
    // unless a test creates that folder.
    fs_ = std::make_unique<PosixFileSystem>(
        "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "2 1 0:90 / " + Escaped(root_.string()) + " rw - nfs srv:/d rw\n"
        "3 1 0:91 / " + Escaped((root_ / "gone").string()) + " rw - nfs srv:/e rw\n",
        kSys);
  }
  void TearDown() override {
    std::error_code ec;
    // Each entry gets full owner rights before the iterator descends into it, so folders created
    // with no rights can be entered and removed. The error_code overloads keep TearDown from
    // throwing.
    for (const auto& entry : stdfs::recursive_directory_iterator(root_, ec)) {
      stdfs::permissions(entry.path(), stdfs::perms::owner_all, stdfs::perm_options::add, ec);
    }
    stdfs::remove_all(root_, ec);
  }

  void MakeFolders(std::initializer_list<const char*> names) {
    for (const char* name : names) stdfs::create_directories(root_ / name);
  }
  void MakeFile(const stdfs::path& relative) { std::ofstream(root_ / relative) << "x"; }

  stdfs::path root_;
  std::unique_ptr<PosixFileSystem> fs_;
};

// Drive letters match in either case, a trailing separator is dropped, forward slashes are
// accepted, and ".." and "." are resolved. A drive's root has an empty Name.
TEST_F(PosixFileSystemTest, GetFolderGivesTheTreesPathAndName) {
  MakeFolders({"Sub", "Sub/Inner", "Other"});
  auto folder = [&](const std::string& path) {
    const Folder f = fs_->GetFolder(path);
    return f.Path + "|" + f.Name;
  };
  // A bare "D:" resolves to the root, while "D:Sub" further down is not found.
  EXPECT_EQ(folder("D:"), "D:\\|");
  EXPECT_EQ(folder("d:\\"), "D:\\|");
  EXPECT_EQ(folder("D:\\Sub\\"), "D:\\Sub|Sub");
  EXPECT_EQ(folder("D:\\Sub\\Inner"), "D:\\Sub\\Inner|Inner");
  EXPECT_EQ(folder("D:/Sub/../Other/."), "D:\\Other|Other");
}

TEST_F(PosixFileSystemTest, FailuresCarryTheirNumbers) {
  MakeFolders({"Sub"});
  MakeFile("file.txt");
  auto get = [&](const std::string& path) { return ErrorOf([&] { fs_->GetFolder(path); }); };
  EXPECT_EQ(get("D:\\missing"), kNotFound);
  EXPECT_EQ(get("D:\\missing\\deeper"), kNotFound);
  // A plain file named as a folder gives "not found", the same as a missing path.
  EXPECT_EQ(get("D:\\file.txt"), kNotFound);
  EXPECT_EQ(get("D:\\file.txt\\x"), kNotFound);
  EXPECT_EQ(get("Q:\\"), kNotFound);  // no such drive
  EXPECT_EQ(get("/tmp"), kNotFound);  // not in drive form
  EXPECT_EQ(get("D:Sub"), kNotFound);
  EXPECT_EQ(get("E:\\"), kNotReady);  // mount point gone
  EXPECT_EQ(get("E:\\Sub"), kNotReady);
  EXPECT_EQ(get("F:\\"), kNotReady);  // optical drive without a disc
  // A Folder made as a {Path, Name} literal is enough for listing; GetFolder is not needed first.
  EXPECT_EQ(ErrorOf([&] { fs_->SubFolders({"F:\\", ""}); }), kNotReady);
  EXPECT_EQ(ErrorOf([&] { fs_->Files({"E:\\", ""}); }), kNotReady);
  EXPECT_EQ(ErrorOf([&] { fs_->Files({"D:\\missing", "missing"}); }), kNotFound);
}

// The same object reports index 2 first ready and then not ready, so readiness is looked up on
// each call rather than fixed when the object is built.
TEST_F(PosixFileSystemTest, ADriveWhoseMountPointGoesAwayBecomesNotReady) {
  MakeFolders({"gone/Sub"});
  EXPECT_TRUE(fs_->Drives()[2].IsReady);
  EXPECT_EQ(fs_->GetFolder("E:\\Sub").Path, "E:\\Sub");
  stdfs::remove_all(root_ / "gone");
  EXPECT_FALSE(fs_->Drives()[2].IsReady);
  EXPECT_EQ(ErrorOf([&] { fs_->GetFolder("E:\\Sub"); }), kNotReady);
  EXPECT_EQ(ErrorOf([&] { fs_->SubFolders({"E:\\Sub", "Sub"}); }), kNotReady);
}

// Links count as files whatever they point to, and so do dangling links and FIFOs. The backslash
// names and the "bad" names appear in neither list.
TEST_F(PosixFileSystemTest, ListingsSplitFoldersFromEverythingElseInListingOrder) {
  MakeFolders({"alpha", ".hidden", "beta/inner", "a\\b", "bad\xFF"});
  MakeFile("one.txt");
  MakeFile(".dotfile");
  MakeFile("c\\d.txt");
  MakeFile("bad\xFE.txt");
  stdfs::create_directory_symlink(root_ / "alpha", root_ / "link to folder");
  stdfs::create_symlink(root_ / "one.txt", root_ / "link to file");
  stdfs::create_symlink(root_ / "nowhere", root_ / "dangling");
  ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);

  const std::vector<std::string> folderNames = {"alpha", ".hidden", "beta"};
  const std::vector<std::string> fileNames = {"one.txt", ".dotfile", "link to folder",
                                              "link to file", "dangling", "pipe"};
  std::vector<std::string> expectedFolders, expectedFiles;
  // Expected lists are filtered from the real listing order, so the test does not depend on how
  // the file system orders entries.
  for (const std::string& name : ListingOrder(root_)) {
    if (std::count(folderNames.begin(), folderNames.end(), name)) {
      expectedFolders.push_back("D:\\" + name + "|" + name);
    }
    if (std::count(fileNames.begin(), fileNames.end(), name)) expectedFiles.push_back(name);
  }
  const Folder drive = fs_->GetFolder("D:\\");
  EXPECT_EQ(Paths(fs_->SubFolders(drive)), expectedFolders);
  EXPECT_EQ(fs_->Files(drive), expectedFiles);

  EXPECT_EQ(Paths(fs_->SubFolders(fs_->GetFolder("D:\\beta"))),
            std::vector<std::string>{"D:\\beta\\inner|inner"});
  EXPECT_TRUE(fs_->Files(fs_->GetFolder("D:\\beta\\inner")).empty());
}

// A Folder holds no handle: each listing resolves its path again and finds it gone.
TEST_F(PosixFileSystemTest, AFolderRemovedAfterItWasFoundIsNotFound) {
  MakeFolders({"Sub"});
  const Folder sub = fs_->GetFolder("D:\\Sub");
  stdfs::remove(root_ / "Sub");
  EXPECT_EQ(ErrorOf([&] { fs_->SubFolders(sub); }), kNotFound);
  EXPECT_EQ(ErrorOf([&] { fs_->Files(sub); }), kNotFound);
}

// Root reads any folder, so the unreadable case runs in a child that has given up root.
int RunUnprivileged(const std::function<bool()>& check) {
  // A process that is not root already meets the permission checks, so check runs in place.
  if (::geteuid() != 0) return check() ? 0 : 1;
  const pid_t child = ::fork();
  if (child == 0) {
    // The group is changed first, because after setuid the process no longer has the right to
    // change it. Exit code 77 means the privileges could not be dropped.
    const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(!dropped ? 77 : check() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child killed by a signal returns 2, which fails the caller's expectation of 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// A folder with no rights can still be found through its parent, but it cannot be listed or passed
// through. "shut" is owned by the test's user, so the unprivileged child cannot reach its "inner".
TEST_F(PosixFileSystemTest, AnUnreadableFolderIsFoundButNotListed) {
  MakeFolders({"locked/inner", "shut/inner"});
  stdfs::permissions(root_ / "locked", stdfs::perms::none);
  stdfs::permissions(root_ / "shut", stdfs::perms::owner_all);  // no way through for others
  const int result = RunUnprivileged([&] {
    return ErrorOf([&] { fs_->GetFolder("D:\\locked"); }).empty() &&
           ErrorOf([&] { fs_->SubFolders({"D:\\locked", "locked"}); }) == kDenied &&
           ErrorOf([&] { fs_->Files({"D:\\locked", "locked"}); }) == kDenied &&
           ErrorOf([&] { fs_->GetFolder("D:\\locked\\inner"); }) == kDenied &&
           ErrorOf([&] { fs_->GetFolder("D:\\shut\\inner"); }) == kDenied;
  });
  if (result == 77) GTEST_SKIP() << "cannot drop privileges";
  EXPECT_EQ(result, 0);
}

// Failures give a null folder instead of throwing, whether the path is missing, its drive is not
// ready, or it is not in drive form.
TEST_F(PosixFileSystemTest, OpenDirectoryReachesTheMappedFolder) {
  MakeFolders({"Sub/inner"});
  const std::unique_ptr<Directory> dir = fs_->OpenDirectory("d:\\Sub\\").folder;
  ASSERT_NE(dir, nullptr);
  const std::vector<DirEntry> entries = dir->List().entries;
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                          [](const DirEntry& e) { return e.name == "inner"; }));
  EXPECT_EQ(fs_->OpenDirectory("D:\\missing").folder, nullptr);
  EXPECT_EQ(fs_->OpenDirectory("E:\\").folder, nullptr);
  EXPECT_EQ(fs_->OpenDirectory("F:\\").folder, nullptr);
  EXPECT_EQ(fs_->OpenDirectory("no drive").folder, nullptr);
}

// Fifty rounds, failing calls included, make a descriptor leaked by any of these calls show up in
// the count.
TEST_F(PosixFileSystemTest, NoDescriptorIsLeftOpen) {
  MakeFolders({"Sub/inner", "locked"});
  MakeFile("Sub/f.txt");
  const std::size_t before = OpenDescriptors();
  for (int i = 0; i < 50; ++i) {
    fs_->Drives();
    const Folder sub = fs_->GetFolder("D:\\Sub");
    fs_->SubFolders(sub);
    fs_->Files(sub);
    // The returned unique_ptr is discarded at once, so its directory must close here.
    fs_->OpenDirectory("D:\\Sub").folder;
    ErrorOf([&] { fs_->GetFolder("D:\\missing"); });
    ErrorOf([&] { fs_->SubFolders({"D:\\missing", "missing"}); });
    ErrorOf([&] { fs_->Files({"E:\\", ""}); });
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace lumaveil::fs
