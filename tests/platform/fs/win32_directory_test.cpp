/*
 * Tests the Windows Directory made by CreateFileSystem: listing, opening sub-folders one name at a
 * time, reading and changing attributes, and reading whole files. Each test works in a fresh
 * ScratchFolder whose MakeFolder, MakeFile, SetRaw and Raw reach the system directly, so results
 * can be checked past the layer under test. KindsOf and FileKindsOf turn listings into
 * name-to-kind maps for exact comparison. The cases cover paths past 260 characters, names outside
 * the code page, names with trailing dots or spaces, a folder swapped while held open, handle
 * leaks, and links that must be neither entered nor changed.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/run_time_error.h"
#include "platform/fs/file_system.h"
#include "win32_fs_test_support.h"

namespace lumaveil::fs {
namespace {

using testing::AttributesOf;
using testing::SetAttributes;
using testing::ExpectedFileAttributes;
using testing::ExpectedFolderAttributes;
using testing::ScratchFolder;

// Builds a name-to-kind map; a name listed twice fails the test instead of quietly replacing the
// first entry.
std::map<std::wstring, EntryKind> KindsOf(const std::vector<DirEntry>& entries) {
  std::map<std::wstring, EntryKind> kinds;
  for (const DirEntry& e : entries) EXPECT_TRUE(kinds.emplace(e.name, e.kind).second) << DisplayText(e.name);
  return kinds;
}

// The entries of a listing that are not folders.
std::map<std::wstring, EntryKind> FileKindsOf(const std::vector<DirEntry>& entries) {
  std::map<std::wstring, EntryKind> kinds = KindsOf(entries);
  // Folders are dropped so a listing can be compared by its files alone.
  std::erase_if(kinds, [](const auto& entry) { return entry.second == EntryKind::Folder; });
  return kinds;
}

class Win32DirectoryTest : public ::testing::Test {
 protected:
  // An empty relative path opens the scratch folder itself; a failed open yields nullptr, which
  // each test checks before use.
  std::unique_ptr<Directory> Open(const std::wstring& relative = L"") {
    return fs_->OpenDirectory(scratch_.Path(relative)).folder;
  }

  ScratchFolder scratch_;
  // Declared after scratch_, so it is destroyed first and no file system object outlives the
  // scratch folder.
  std::unique_ptr<FileSystem> fs_ = CreateFileSystem();
};

TEST_F(Win32DirectoryTest, ListsEveryEntryButTheDots) {
  ASSERT_TRUE(scratch_.MakeFolder(L"sub"));
  ASSERT_TRUE(scratch_.MakeFolder(L"hidden folder"));
  ASSERT_TRUE(scratch_.MakeFile(L"plain.txt"));
  ASSERT_TRUE(scratch_.MakeFile(L"hidden.txt"));
  ASSERT_TRUE(scratch_.MakeFile(L"system.sys"));
  // A name that starts with a dot must still be listed; only the dot entries are left out.
  ASSERT_TRUE(scratch_.MakeFile(L".profile"));
  // The bits are set around the layer under test; hidden and system entries must still appear in
  // the listing.
  ASSERT_TRUE(scratch_.SetRaw(L"hidden folder", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  ASSERT_TRUE(scratch_.SetRaw(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(scratch_.SetRaw(L"system.sys", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY));

  auto dir = Open();
  ASSERT_NE(dir, nullptr);
  const Listing listing = dir->List();
  EXPECT_FALSE(listing.error.Failed());
  const std::map<std::wstring, EntryKind> all = KindsOf(listing.entries);
  const std::map<std::wstring, EntryKind> expectedAll = {
      {L"sub", EntryKind::Folder},       {L"hidden folder", EntryKind::Folder},
      {L"plain.txt", EntryKind::File},   {L"hidden.txt", EntryKind::File},
      {L"system.sys", EntryKind::File},  {L".profile", EntryKind::File}};
  EXPECT_EQ(all, expectedAll);

  // Each listing starts over from the folder's first entry.
  EXPECT_EQ(KindsOf(dir->List().entries), expectedAll);
}

TEST_F(Win32DirectoryTest, AnEmptyFolderListsNothingAndThatIsNoFailure) {
  auto dir = Open();
  ASSERT_NE(dir, nullptr);
  const Listing listing = dir->List();
  EXPECT_TRUE(listing.entries.empty());
  EXPECT_FALSE(listing.error.Failed()) << ErrorText(listing.error);
}

TEST_F(Win32DirectoryTest, OpensOnlyRealSubFolders) {
  ASSERT_TRUE(scratch_.MakeFolder(L"sub"));
  ASSERT_TRUE(scratch_.MakeFile(L"sub\\inner.txt"));
  ASSERT_TRUE(scratch_.MakeFile(L"file.txt"));
  auto dir = Open();
  ASSERT_NE(dir, nullptr);

  auto sub = dir->OpenFolder(L"sub").folder;
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(FileKindsOf(sub->List().entries),
            (std::map<std::wstring, EntryKind>{{L"inner.txt", EntryKind::File}}));
  // A file and a missing name fail for different reasons, and each reason is checked.
  EXPECT_EQ(dir->OpenFolder(L"file.txt").error.reason, Failure::kNotAFolder);
  EXPECT_EQ(dir->OpenFolder(L"missing").error.reason, Failure::kNotFound);
  // Nothing but one entry of this folder is reachable by name.
  for (const wchar_t* name : {L".", L"..", L"", L"sub\\inner.txt", L"sub\\..",
                              L"sub/inner.txt", L"file.txt:stream"}) {
    SCOPED_TRACE(DisplayText(name));
    EXPECT_EQ(dir->OpenFolder(name).error.reason, Failure::kBadName);
    EXPECT_FALSE(AttributesOf(*dir, name).has_value());
    EXPECT_FALSE(SetAttributes(*dir, name, attr::kHidden));
  }
  // The nested file still has its untouched attributes, so no call above went through the
  // separator.
  EXPECT_EQ(scratch_.Raw(L"sub\\inner.txt"), testing::ExpectedFileAttributes(0));
}

TEST_F(Win32DirectoryTest, OpenDirectoryNeedsAnExistingFolder) {
  ASSERT_TRUE(scratch_.MakeFile(L"file.txt"));
  EXPECT_EQ(fs_->OpenDirectory(scratch_.Path(L"missing")).error.reason, Failure::kNotFound);
  EXPECT_EQ(fs_->OpenDirectory(scratch_.Path(L"file.txt")).error.reason, Failure::kNotAFolder);
  // A relative path is refused as not found rather than resolved against the current folder.
  EXPECT_EQ(fs_->OpenDirectory("not\\absolute").error.reason, Failure::kNotFound);
  EXPECT_NE(Open(), nullptr);
  // A trailing backslash on an existing folder's path is still accepted.
  EXPECT_NE(fs_->OpenDirectory(scratch_.Path() + "\\").folder, nullptr);
}

TEST_F(Win32DirectoryTest, EveryMaskRoundTripsOnFilesAndFolders) {
  ASSERT_TRUE(scratch_.MakeFile(L"file.txt"));
  ASSERT_TRUE(scratch_.MakeFolder(L"folder"));
  auto dir = Open();
  ASSERT_NE(dir, nullptr);
  // Upwards through every mask, then from all four bits back to none: each mask replaces the
  // one before it, Read-Only included.
  std::vector<std::uint32_t> masks;
  // Every value from 0 to 0x27, forty masks, including ones with bits besides the four; the
  // Expected helpers give what each one should read back as.
  for (std::uint32_t mask = 0; mask <= 0x27; ++mask) masks.push_back(mask);
  // The closing 0 takes every bit away at once after 0x27, Read-Only included.
  masks.push_back(0);
  for (std::uint32_t mask : masks) {
    SCOPED_TRACE(::testing::Message() << "mask 0x" << std::hex << mask);
    ASSERT_TRUE(SetAttributes(*dir, L"file.txt", mask));
    ASSERT_TRUE(SetAttributes(*dir, L"folder", mask));
    // Each mask is checked twice, through this layer and through Raw, so a layer that only
    // remembered what it set would still fail.
    EXPECT_EQ(AttributesOf(*dir, L"file.txt"), ExpectedFileAttributes(mask));
    EXPECT_EQ(AttributesOf(*dir, L"folder"), ExpectedFolderAttributes(mask));
    // What the system itself reports, past this layer.
    EXPECT_EQ(scratch_.Raw(L"file.txt"), ExpectedFileAttributes(mask));
    EXPECT_EQ(scratch_.Raw(L"folder"), ExpectedFolderAttributes(mask));
  }
}

TEST_F(Win32DirectoryTest, WorksPastThe260CharacterLimit) {
  std::wstring relative;
  // Twelve names of 30 characters joined by 11 backslashes give a relative path of 371 characters
  // before the scratch folder's own path is added.
  for (int i = 0; i < 12; ++i) {
    relative += (i ? L"\\" : L"") + std::wstring(30, static_cast<wchar_t>(L'k' + i));
    ASSERT_TRUE(scratch_.MakeFolder(relative));
  }
  ASSERT_TRUE(scratch_.MakeFile(relative + L"\\deep.txt"));
  // Display shows the full path, so this confirms the limit is really passed.
  ASSERT_GT(scratch_.Display(relative).size(), 300u);

  // Down through the handles, one name at a time...
  auto dir = Open();
  ASSERT_NE(dir, nullptr);
  // Each step opens the next level relative to the handle before it; the `&& dir` stops at the
  // first failure, which the ASSERT after the loop then reports.
  for (int i = 0; i < 12 && dir; ++i) {
    dir = dir->OpenFolder(std::wstring(30, static_cast<wchar_t>(L'k' + i))).folder;
  }
  ASSERT_NE(dir, nullptr);
  ASSERT_TRUE(SetAttributes(*dir, L"deep.txt", attr::kHidden | attr::kSystem));
  EXPECT_EQ(scratch_.Raw(relative + L"\\deep.txt"),
            ExpectedFileAttributes(attr::kHidden | attr::kSystem));

  // ...and straight to the deep folder by its path.
  auto direct = Open(relative);
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(FileKindsOf(direct->List().entries),
            (std::map<std::wstring, EntryKind>{{L"deep.txt", EntryKind::File}}));
}

TEST_F(Win32DirectoryTest, NamesOutsideTheCodePageAreListedAndChanged) {
  const std::wstring cyrillic = L"\u0424\u0430\u0439\u043B";
  const std::wstring cjk = L"\u6587\u4EF6.txt";
  ASSERT_TRUE(scratch_.MakeFolder(cyrillic));
  ASSERT_TRUE(scratch_.MakeFile(cyrillic + L"\\" + cjk));
  auto dir = Open();
  ASSERT_NE(dir, nullptr);
  auto sub = dir->OpenFolder(cyrillic).folder;
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(FileKindsOf(sub->List().entries),
            (std::map<std::wstring, EntryKind>{{cjk, EntryKind::File}}));
  // Both the nested file and the folder holding it are changed, through the handles of their own
  // parents.
  ASSERT_TRUE(SetAttributes(*sub, cjk, attr::kHidden));
  ASSERT_TRUE(SetAttributes(*dir, cyrillic, attr::kSystem));
  EXPECT_EQ(scratch_.Raw(cyrillic + L"\\" + cjk), ExpectedFileAttributes(attr::kHidden));
  EXPECT_EQ(scratch_.Raw(cyrillic), ExpectedFolderAttributes(attr::kSystem));
}

TEST_F(Win32DirectoryTest, NamesThatPathCallsWouldAlterAreReachedExactly) {
  // "hidden." and "hidden" exist side by side; Win32 path calls drop a trailing dot or space, so a
  // path-based call would reach "hidden" instead.
  ASSERT_TRUE(scratch_.MakeFolder(L"hidden."));
  ASSERT_TRUE(scratch_.MakeFolder(L"hidden"));
  ASSERT_TRUE(scratch_.MakeFile(L"hidden.\\inner.txt"));
  ASSERT_TRUE(scratch_.MakeFile(L"spaced "));
  auto dir = Open();
  ASSERT_NE(dir, nullptr);
  const auto kinds = KindsOf(dir->List().entries);
  EXPECT_EQ(kinds.count(L"hidden."), 1u);
  EXPECT_EQ(kinds.count(L"spaced "), 1u);

  auto dotted = dir->OpenFolder(L"hidden.").folder;
  ASSERT_NE(dotted, nullptr);
  EXPECT_EQ(FileKindsOf(dotted->List().entries),
            (std::map<std::wstring, EntryKind>{{L"inner.txt", EntryKind::File}}));
  ASSERT_TRUE(SetAttributes(*dir, L"hidden.", attr::kSystem));
  ASSERT_TRUE(SetAttributes(*dir, L"spaced ", attr::kHidden));
  EXPECT_EQ(scratch_.Raw(L"hidden."), ExpectedFolderAttributes(attr::kSystem));
  // "hidden" keeps no bits, which shows the change reached "hidden." and only it.
  EXPECT_EQ(scratch_.Raw(L"hidden"), ExpectedFolderAttributes(0));
  EXPECT_EQ(AttributesOf(*dir, L"spaced "), ExpectedFileAttributes(attr::kHidden));
}

// The pass holds its folders open: renaming one and putting another in its place must not
// move the pass over to the newcomer.
TEST_F(Win32DirectoryTest, AnOpenFolderStaysTheSameFolderWhenItIsSwapped) {
  ASSERT_TRUE(scratch_.MakeFolder(L"target"));
  ASSERT_TRUE(scratch_.MakeFile(L"target\\mine.txt"));
  auto dir = Open();
  ASSERT_NE(dir, nullptr);
  auto target = dir->OpenFolder(L"target").folder;
  ASSERT_NE(target, nullptr);

  // The held folder is renamed away and a new "target" with a file of the same name takes its
  // place.
  ASSERT_TRUE(MoveFileW(scratch_.Extended(L"target").c_str(), scratch_.Extended(L"moved").c_str()));
  ASSERT_TRUE(scratch_.MakeFolder(L"target"));
  ASSERT_TRUE(scratch_.MakeFile(L"target\\mine.txt"));

  // The handle in `target` still refers to the renamed folder, so the change lands in
  // moved\mine.txt and the newcomer's file is untouched.
  ASSERT_TRUE(SetAttributes(*target, L"mine.txt", attr::kHidden));
  EXPECT_EQ(scratch_.Raw(L"moved\\mine.txt"), ExpectedFileAttributes(attr::kHidden));
  EXPECT_EQ(scratch_.Raw(L"target\\mine.txt"), ExpectedFileAttributes(0));
}

// Where a process's handles show: their count on Windows; on Wine, which counts none, the slot
// a new handle lands in, since it takes the lowest free one.
struct HandleProbe {
  DWORD count = 0;
  HANDLE next = nullptr;
  bool operator==(const HandleProbe&) const = default;
};

HandleProbe ProbeHandles() {
  HandleProbe probe;
  // The count stays 0 where the system reports none, and the comparison then rests on `next`.
  GetProcessHandleCount(GetCurrentProcess(), &probe.count);
  // The event is closed at once; only the value it was given is kept, as a sign of the lowest free
  // slot.
  probe.next = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(probe.next);
  return probe;
}

TEST_F(Win32DirectoryTest, HandlesAreClosedOnEveryPath) {
  ASSERT_TRUE(scratch_.MakeFolder(L"sub"));
  ASSERT_TRUE(scratch_.MakeFile(L"file.txt"));
  // Goes through the success and failure paths of each call, including GetFolder and SubFolders
  // throwing RunTimeError for a missing folder.
  const auto exercise = [&] {
    auto dir = Open();
    ASSERT_NE(dir, nullptr);
    // Called only for its effect on handles; the entries are discarded.
    dir->List().entries;
    EXPECT_NE(dir->OpenFolder(L"sub").folder, nullptr);
    EXPECT_EQ(dir->OpenFolder(L"file.txt").folder, nullptr);
    EXPECT_EQ(dir->OpenFolder(L"missing").folder, nullptr);
    EXPECT_TRUE(SetAttributes(*dir, L"file.txt", attr::kArchive));
    EXPECT_FALSE(SetAttributes(*dir, L"missing", attr::kArchive));
    EXPECT_TRUE(AttributesOf(*dir, L"sub").has_value());
    EXPECT_FALSE(AttributesOf(*dir, L"missing").has_value());
    EXPECT_EQ(Open(L"file.txt"), nullptr);
    fs_->SubFolders(fs_->GetFolder(scratch_.Path()));
    fs_->Files(fs_->GetFolder(scratch_.Path()));
    EXPECT_THROW(fs_->GetFolder(scratch_.Path(L"missing")), RunTimeError);
    EXPECT_THROW(fs_->SubFolders(Folder{scratch_.Path(L"missing"), "missing"}), RunTimeError);
  };
  exercise();  // whatever the runtime opens once for good is open before the count

  const HandleProbe before = ProbeHandles();
  {
    // The probe must see a handle that is left open, or it proves nothing.
    HANDLE held = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // If one extra open handle changes neither the count nor the next slot, the probe cannot see
    // leaks and the test is skipped instead of passing by default.
    const bool seen = !(ProbeHandles() == before);
    CloseHandle(held);
    if (!seen) GTEST_SKIP() << "this system shows no trace of an open handle";
  }
  // Twenty rounds make even one leaked handle per round show as a difference of at least twenty in
  // the count.
  for (int round = 0; round < 20; ++round) exercise();
  const HandleProbe after = ProbeHandles();
  EXPECT_EQ(after.count, before.count);
  EXPECT_EQ(after.next, before.next);
}

// A file is read whole through the folder's handle; a folder, a missing name or a file past the
// limit is refused rather than half-read.
TEST_F(Win32DirectoryTest, ReadFileReadsOnlyWholeFiles) {
  ASSERT_TRUE(scratch_.MakeFolder(L"sub"));
  {
    // Written with the standard library through the Extended path, not through the layer under
    // test.
    std::ofstream out(std::filesystem::path(scratch_.Extended(L"data.txt")), std::ios::binary);
    out << "data";
  }
  auto folder = Open();
  ASSERT_NE(folder, nullptr);
  // A limit equal to the file's 4 bytes is accepted; a limit of 3 is one short and gives
  // kTooLarge.
  const FileContent data = folder->ReadFile(L"data.txt", 4);
  EXPECT_EQ(data.bytes, "data");
  EXPECT_FALSE(data.error.Failed());
  EXPECT_EQ(folder->ReadFile(L"data.txt", 3).error.reason, Failure::kTooLarge);
  EXPECT_EQ(folder->ReadFile(L"missing", 1 << 20).error.reason, Failure::kNotFound);
  // A folder, a path that climbs back out through "..", and an empty name must each fail with no
  // bytes returned.
  for (const wchar_t* name : {L"sub", L"sub\\..\\data.txt", L""}) {
    const FileContent content = folder->ReadFile(name, 1 << 20);
    EXPECT_TRUE(content.error.Failed()) << DisplayText(std::wstring_view(name));
    EXPECT_EQ(content.bytes, "") << DisplayText(std::wstring_view(name));
  }
}

class Win32LinkTest : public Win32DirectoryTest {
 protected:
  // Every test here starts with inside\link pointing at outside, which holds precious.txt; where
  // no folder link can be made, the whole fixture is skipped.
  void SetUp() override {
    ASSERT_TRUE(scratch_.MakeFolder(L"outside"));
    ASSERT_TRUE(scratch_.MakeFile(L"outside\\precious.txt"));
    ASSERT_TRUE(scratch_.MakeFolder(L"inside"));
    if (!scratch_.MakeFolderLink(L"inside\\link", L"outside")) {
      GTEST_SKIP() << "this file system makes neither junctions nor symbolic links "
                      "(Wine 8 cannot), so links cannot be checked here";
    }
  }
};

TEST_F(Win32LinkTest, ALinkedFolderIsListedAsALinkAndNeverEntered) {
  auto inside = Open(L"inside");
  ASSERT_NE(inside, nullptr);
  const auto kinds = KindsOf(inside->List().entries);
  ASSERT_TRUE(kinds.count(L"link"));
  // The entry is reported as a link, not as the folder it points to, so a pass would not descend
  // into it.
  EXPECT_EQ(kinds.at(L"link"), EntryKind::Link);
  EXPECT_EQ(inside->OpenFolder(L"link").folder, nullptr);
  // SubFolders of "inside" lists nothing, so the link is not returned as a sub-folder to walk.
  EXPECT_TRUE(fs_->SubFolders(fs_->GetFolder(scratch_.Path(L"inside"))).empty());
}

TEST_F(Win32LinkTest, ReadFileNeverReadsThroughALink) {
  auto inside = Open(L"inside");
  ASSERT_NE(inside, nullptr);
  EXPECT_TRUE(inside->ReadFile(L"link", 1 << 20).error.Failed());
}

TEST_F(Win32LinkTest, ALinkAndItsTargetAreLeftAlone) {
  // The target's word is set to the directory bit alone first, so any change made through the link
  // would show up below.
  ASSERT_TRUE(scratch_.SetRaw(L"outside", FILE_ATTRIBUTE_DIRECTORY));
  const DWORD linkBefore = scratch_.Raw(L"inside\\link");
  auto inside = Open(L"inside");
  ASSERT_NE(inside, nullptr);
  // The change is reported as left alone; the two Raw checks after it prove that neither the
  // link's own word nor its target's changed.
  EXPECT_EQ(inside->ChangeAttributes(L"link", {attr::kHidden | attr::kSystem, std::nullopt},
                                     nullptr)
                .result,
            AttributeChange::Result::kLeftAlone);
  EXPECT_EQ(scratch_.Raw(L"inside\\link"), linkBefore);
  EXPECT_EQ(scratch_.Raw(L"outside"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

}  // namespace
}  // namespace lumaveil::fs
