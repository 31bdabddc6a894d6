/*
 * Tests the POSIX directory layer on a scratch folder. It covers listing with entry kinds, opening
 * sub-folders by name from an open folder, reading whole files, and setting and reading attributes
 * through SetAttributes and AttributesOf, along with the reason each refusal carries. Several
 * tests change the tree between opening a folder and using it. They show that calls go through the
 * open folder's handle and do not follow a link that takes a name's place. One test counts open
 * descriptors around repeated calls, so none may stay open after use.
 */
#include "platform/fs/posix_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "platform/fs/native_folder.h"
#include "posix_fs_test_support.h"

namespace lumaveil::fs {
namespace {

using testing::AttributesOf;
using testing::SetAttributes;
using testing::CountOpenFds;
using testing::InUnprivilegedChild;
using testing::ScratchFolder;
using testing::WriteFile;

// Keys entries by name, so duplicate names would collapse into one. Tests that need the count
// check the listing's size directly.
std::map<NativeName, EntryKind> AsMap(const std::vector<DirEntry>& entries) {
  std::map<NativeName, EntryKind> map;
  for (const DirEntry& entry : entries) map[entry.name] = entry.kind;
  return map;
}

class PosixDirectoryTest : public ::testing::Test {
 protected:
  // Makes one entry of each kind, six in all: two folders, two files (one with a leading dot), a
  // link to a folder and a FIFO.
  void SetUp() override {
    ASSERT_FALSE(root_.path().empty());
    ASSERT_EQ(mkdir((root_ / "folder").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((root_ / ".hidden folder").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(root_ / "file.txt", "data"));
    ASSERT_TRUE(WriteFile(root_ / ".dotfile", ""));
    ASSERT_EQ(symlink("folder", (root_ / "link to folder").c_str()), 0);
    ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0644), 0);
  }

  ScratchFolder root_;
};

TEST_F(PosixDirectoryTest, AListingHasEveryEntryButTheDotsWithItsKind) {
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  const Listing listing = dir->List();
  EXPECT_FALSE(listing.error.Failed());
  const auto& all = listing.entries;
  // The dot entries are left out, but names that begin with a dot are kept, so the six made in
  // SetUp come back.
  EXPECT_EQ(all.size(), 6u);
  std::map<NativeName, EntryKind> expected = {
      {"folder", EntryKind::Folder},     {".hidden folder", EntryKind::Folder},
      {"file.txt", EntryKind::File},     {".dotfile", EntryKind::File},
      {"link to folder", EntryKind::Link}, {"fifo", EntryKind::Special}};
  EXPECT_EQ(AsMap(all), expected);
}

TEST_F(PosixDirectoryTest, ListingsRepeatInTheFileSystemsOrder) {
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  auto first = dir->List().entries;
  // A second listing starts from the beginning again, in the same order.
  auto second = dir->List().entries;
  std::vector<NativeName> names, namesAgain;
  for (const DirEntry& e : first) names.push_back(e.name);
  for (const DirEntry& e : second) namesAgain.push_back(e.name);
  EXPECT_EQ(namesAgain, names);
}

TEST_F(PosixDirectoryTest, AFolderRenamedIntoAnothersPlaceHasAnotherIdentity) {
  ASSERT_EQ(mkdir((root_ / "other").c_str(), 0755), 0);
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  auto first = dir->OpenFolder("folder").folder;
  auto again = dir->OpenFolder("folder").folder;
  ASSERT_TRUE(first && again);
  ASSERT_TRUE(first->Identity().has_value());
  // Two opens of the same folder give equal identities, and the root's identity differs from both.
  EXPECT_EQ(first->Identity(), again->Identity());
  EXPECT_NE(first->Identity(), dir->Identity());

  // After the swap, the name "folder" belongs to the former "other", so its identity must differ.
  // "moved" must still give the identity `first` had. Identity follows the folder, not its name.
  ASSERT_EQ(rename((root_ / "folder").c_str(), (root_ / "moved").c_str()), 0);
  ASSERT_EQ(rename((root_ / "other").c_str(), (root_ / "folder").c_str()), 0);
  auto swapped = dir->OpenFolder("folder").folder;
  ASSERT_NE(swapped, nullptr);
  EXPECT_NE(swapped->Identity(), first->Identity());
  EXPECT_EQ(dir->OpenFolder("moved").folder->Identity(), first->Identity());
}

TEST_F(PosixDirectoryTest, OpenFolderReachesOnlyRealSubFoldersAndSaysWhyNot) {
  ASSERT_TRUE(WriteFile(root_ / "folder/inner.txt", "x"));
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  const OpenedDirectory sub = dir->OpenFolder("folder");
  ASSERT_NE(sub.folder, nullptr);
  EXPECT_FALSE(sub.error.Failed());
  EXPECT_EQ(AsMap(sub.folder->List().entries).count("inner.txt"), 1u);

  // A link is refused even when it points to a folder. Empty names, dot entries and names holding
  // a slash are refused as bad names.
  const std::pair<const char*, Failure> refused[] = {
      {"link to folder", Failure::kLink}, {"file.txt", Failure::kNotAFolder},
      {"fifo", Failure::kNotAFolder},     {"missing", Failure::kNotFound},
      {"", Failure::kBadName},            {".", Failure::kBadName},
      {"..", Failure::kBadName},          {"folder/..", Failure::kBadName},
      {"../", Failure::kBadName}};
  for (const auto& [name, reason] : refused) {
    // A stale error number from an earlier call must not become the reason.
    errno = ENOTTY;
    const OpenedDirectory opened = dir->OpenFolder(name);
    EXPECT_EQ(opened.folder, nullptr) << name;
    EXPECT_EQ(opened.error.reason, reason) << name;
    // The reason's text must come from the failure itself, not from the stale ENOTTY.
    EXPECT_NE(ErrorText(opened.error), ErrorText(SystemError(ENOTTY))) << name;
  }
}

TEST_F(PosixDirectoryTest, OpenNativeDirectoryRefusesWhatCannotBeListedAndSaysWhy) {
  errno = ENOTTY;
  const OpenedDirectory empty = OpenNativeDirectory("");
  EXPECT_EQ(empty.folder, nullptr);
  // Only the empty path reports a plain system error; the cases below carry a Failure reason.
  EXPECT_EQ(empty.error, SystemError(ENOENT)) << "an empty path names nothing";
  EXPECT_EQ(OpenNativeDirectory("relative/path").error.reason, Failure::kBadName);
  EXPECT_EQ(OpenNativeDirectory(root_ / "missing").error.reason, Failure::kNotFound);
  EXPECT_EQ(OpenNativeDirectory(root_ / "file.txt").error.reason, Failure::kNotAFolder);
  EXPECT_EQ(OpenNativeDirectory(root_ / "fifo").error.reason, Failure::kNotAFolder);
  // Appending "\0x" puts a NUL inside the path, which as a C string would be cut short there. It
  // is refused as a bad name instead.
  EXPECT_EQ(OpenNativeDirectory(std::string(root_.path()) + std::string("\0x", 2)).error.reason,
            Failure::kBadName);
  // The user chose this path: a link on the way is followed.
  EXPECT_NE(OpenNativeDirectory(root_ / "link to folder").folder, nullptr);
}

TEST_F(PosixDirectoryTest, NamesAreRawBytes) {
  // Bytes invalid as UTF-8 and a backslash get no special treatment: each name is created, listed,
  // reopened and given attributes exactly as given.
  const NativeName invalidUtf8 = "bad \xff\xfe name";
  const NativeName backslash = "back\\slash";
  ASSERT_TRUE(WriteFile(root_ / invalidUtf8, "x"));
  ASSERT_EQ(mkdir((root_ / backslash).c_str(), 0755), 0);
  ASSERT_TRUE(WriteFile(root_ / (backslash + "/inside"), "x"));
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  auto all = AsMap(dir->List().entries);
  EXPECT_EQ(all[invalidUtf8], EntryKind::File);
  EXPECT_EQ(all[backslash], EntryKind::Folder);

  auto sub = dir->OpenFolder(backslash).folder;
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(AsMap(sub->List().entries).count("inside"), 1u);
  EXPECT_TRUE(SetAttributes(*dir, invalidUtf8, attr::kHidden));
  EXPECT_EQ(AttributesOf(*dir, invalidUtf8), attr::kHidden);
}

TEST_F(PosixDirectoryTest, UnreadableFolderIsNotOpened) {
  // Mode 0 gives nobody read or search permission. The check runs in an unprivileged child because
  // a superuser bypasses file permission checks.
  ASSERT_EQ(mkdir((root_ / "locked").c_str(), 0), 0);
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  EXPECT_TRUE(InUnprivilegedChild([&] {
    return dir->OpenFolder("locked").error.reason == Failure::kDenied &&
           OpenNativeDirectory(root_ / "locked").error.reason == Failure::kDenied;
  }));
  // It still gets attributes, as Windows sets them on a folder it may not list.
  EXPECT_TRUE(SetAttributes(*dir, "locked", attr::kHidden));
  // The folder's directory bit is reported along with the Hidden just set.
  EXPECT_EQ(AttributesOf(*dir, "locked"), attr::kHidden | attr::kDirectory);
}

TEST_F(PosixDirectoryTest, PathsLongerThanPathMaxWork) {
  // Each level adds 201 bytes to deepPath: a slash and 200 'd's. Levels are made relative to the
  // previous folder's descriptor, so no single call is given a path over PATH_MAX.
  const std::string component(200, 'd');
  int fd = open(root_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string deepPath = root_.path();
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  // The loop stops once deepPath is longer than twice PATH_MAX.
  while (deepPath.size() <= 2 * PATH_MAX) {
    ASSERT_EQ(mkdirat(fd, component.c_str(), 0755), 0);
    int next = openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The parent descriptor is closed before the check, so a failed open leaves nothing open.
    close(fd);
    ASSERT_GE(next, 0);
    fd = next;
    deepPath += "/" + component;
    // `dir` follows the same chain through OpenFolder, reaching the deepest level without ever
    // using the full path.
    dir = dir->OpenFolder(component).folder;
    ASSERT_NE(dir, nullptr);
  }
  int file = openat(fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(file, 0);
  close(file);
  close(fd);

  EXPECT_TRUE(SetAttributes(*dir, "deep.txt", attr::kHidden | attr::kSystem));
  // The full path, longer than PATH_MAX, must still open and show the file with the attributes
  // just set.
  auto byPath = OpenNativeDirectory(deepPath).folder;
  ASSERT_NE(byPath, nullptr);
  EXPECT_EQ(AsMap(byPath->List().entries).count("deep.txt"), 1u);
  EXPECT_EQ(AttributesOf(*byPath, "deep.txt"), attr::kHidden | attr::kSystem);
}

TEST_F(PosixDirectoryTest, NoDescriptorOutlivesItsUse) {
  ASSERT_TRUE(WriteFile(root_ / "folder/inner.txt", "x"));
  {
    // The one descriptor the process keeps for its pinned writes, from their first use on.
    auto folder = OpenNativeDirectory(root_ / "folder").folder;
    ASSERT_NE(folder, nullptr);
    SetAttributes(*folder, "inner.txt", attr::kHidden);
  }
  // The count is taken after that kept descriptor exists, so after the calls it must match
  // exactly.
  const int before = CountOpenFds();
  {
    auto dir = OpenNativeDirectory(root_.path()).folder;
    ASSERT_NE(dir, nullptr);
    for (int round = 0; round < 3; ++round) {
      // The results are not kept, so each temporary is destroyed at the end of its statement and
      // must close any descriptor it held then.
      dir->List().entries;
      auto sub = dir->OpenFolder("folder").folder;
      ASSERT_NE(sub, nullptr);
      sub->List().entries;
      SetAttributes(*sub, "inner.txt", attr::kReadOnly | attr::kArchive);
      SetAttributes(*sub, "inner.txt", 0);
      AttributesOf(*sub, "inner.txt");
      // Refused opens, and attribute calls on a link, a FIFO and a missing name, must leave no
      // descriptor either.
      dir->OpenFolder("link to folder").folder;
      dir->OpenFolder("missing").folder;
      SetAttributes(*dir, "link to folder", 0);
      SetAttributes(*dir, "fifo", 0);
      AttributesOf(*dir, "fifo");
      SetAttributes(*dir, "missing", 0);
      AttributesOf(*dir, "missing");
    }
    EXPECT_EQ(OpenNativeDirectory(root_ / "missing").folder, nullptr);
  }
  EXPECT_EQ(CountOpenFds(), before);
}

// Between the listing and the calls that use it, a folder is swapped for a link to somewhere
// outside: nothing out there may change.
TEST_F(PosixDirectoryTest, FolderSwappedForLinkChangesNothingOutside) {
  ScratchFolder outside;
  ASSERT_TRUE(WriteFile(outside / "victim.txt", "keep", 0644));
  ASSERT_EQ(mkdir((root_ / "folder/sub").c_str(), 0755), 0);
  ASSERT_TRUE(WriteFile(root_ / "folder/file", "x", 0644));

  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  auto sub = dir->OpenFolder("folder").folder;
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(AsMap(dir->List().entries).at("folder"), EntryKind::Folder);
  auto listed = AsMap(sub->List().entries);
  ASSERT_EQ(listed.at("file"), EntryKind::File);

  // The folder is moved away and a link to the outside takes its name and its entries' names.
  ASSERT_EQ(rename((root_ / "folder").c_str(), (root_ / "moved").c_str()), 0);
  ASSERT_EQ(symlink(outside.path().c_str(), (root_ / "folder").c_str()), 0);
  ASSERT_EQ(unlink((root_ / "moved/file").c_str()), 0);
  ASSERT_EQ(symlink((outside / "victim.txt").c_str(), (root_ / "moved/file").c_str()), 0);

  // Opening "folder" now meets the link and is refused.
  EXPECT_EQ(dir->OpenFolder("folder").folder, nullptr);
  EXPECT_FALSE(SetAttributes(*dir, "folder", attr::kReadOnly | attr::kHidden));
  // The open handle still means the moved folder, never the link's target.
  EXPECT_FALSE(SetAttributes(*sub, "file", attr::kReadOnly | attr::kHidden));
  // Through `sub`, which is now the folder named "moved", its own sub-folder still takes
  // attributes.
  EXPECT_TRUE(SetAttributes(*sub, "sub", attr::kHidden));
  // The stored value is 0x12, the directory bit 0x10 with Hidden. It is read back as five bytes:
  // the four characters and a terminating NUL.
  EXPECT_EQ(testing::DosAttribValue(root_ / "moved/sub"), std::string("0x12", 5));

  // Outside, the modes are as made and no attribute value exists, so nothing was written through
  // either link.
  EXPECT_EQ(testing::ModeOf(outside / "victim.txt"), 0644u);
  EXPECT_EQ(testing::ModeOf(outside.path()), 0700u);
  EXPECT_EQ(testing::DosAttribValue(outside / "victim.txt"), std::nullopt);
  EXPECT_EQ(testing::DosAttribValue(outside.path()), std::nullopt);
}

// A file is read whole through the folder's handle; a link, a FIFO (which would block an open),
// a folder or a file past the limit is refused rather than half-read, each with its reason.
TEST_F(PosixDirectoryTest, ReadFileReadsOnlyWholeRegularFilesAndFollowsNoLink) {
  ASSERT_EQ(symlink("file.txt", (root_ / "link to file").c_str()), 0);
  auto dir = OpenNativeDirectory(root_.path()).folder;
  ASSERT_NE(dir, nullptr);
  // A limit of 4 exactly fits the four-byte file.
  const FileContent data = dir->ReadFile("file.txt", 4);
  EXPECT_EQ(data.bytes, "data");
  EXPECT_FALSE(data.error.Failed());
  // An empty file reads without error under a limit of 0.
  EXPECT_FALSE(dir->ReadFile(".dotfile", 0).error.Failed());
  const std::pair<const char*, Failure> refused[] = {
      {"link to file", Failure::kLink}, {"fifo", Failure::kNotAFile},
      {"folder", Failure::kNotAFile},   {"missing", Failure::kNotFound},
      {"../file.txt", Failure::kBadName}, {"", Failure::kBadName}};
  for (const auto& [name, reason] : refused) {
    const FileContent content = dir->ReadFile(name, 1 << 20);
    EXPECT_EQ(content.error.reason, reason) << name;
    EXPECT_EQ(content.bytes, "") << name;
  }
  // A file one byte over the limit is refused as too large and gives back no bytes at all.
  EXPECT_EQ(dir->ReadFile("file.txt", 3).error.reason, Failure::kTooLarge);
  EXPECT_EQ(dir->ReadFile("file.txt", 3).bytes, "");
}

TEST(VolumeRootOf, IsTheMountPointAboveThePathThroughItsLinks) {
  EXPECT_EQ(VolumeRootOf("/"), "/");
  // "/proc/self" is a link, so the path is resolved through it and the answer is the mount point
  // above where it leads, here /proc.
  EXPECT_EQ(VolumeRootOf("/proc/self/fd"), "/proc");  // through the link /proc/self
  // A path that does not exist gives an empty string.
  EXPECT_EQ(VolumeRootOf("/no/such/folder"), "");
}
}  // namespace
}  // namespace lumaveil::fs
