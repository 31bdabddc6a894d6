// The pass with workers on Windows, on real folders of the system's drive: handles opened
// relative to their folder from many threads at once, every entry changed once, the journal
// bottom-up, and its undo giving every entry back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "attrib/attribute_pass.h"
#include "attrib/journal_store.h"
#include "attrib/journal_undo.h"
#include "journal_paths.h"
#include "platform/fs/native_folder.h"
#include "tests/platform/fs/win32_fs_test_support.h"
#include "recording_host.h"
#include "silent_undo.h"

namespace lumaveil::attrib {
namespace {

using fs::testing::ScratchFolder;

constexpr DWORD kVirus = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// Archive is left out: the system keeps it as it likes (Wine on every file, on no folder).
constexpr DWORD kChosen = FILE_ATTRIBUTE_READONLY | kVirus;

TEST(Win32PooledPass, EveryEntryChangedOnceJournaledBottomUpAndUndone) {
  ScratchFolder scratch;
  const ScratchFolder journals;
  ASSERT_TRUE(scratch.MakeFolder(L"T"));
  // Five folders of five folders, eight files in each of the 25, and a file in the target.
  std::vector<std::wstring> entries = {L"T\\top"};
  ASSERT_TRUE(scratch.MakeFile(L"T\\top"));
  for (int a = 0; a < 5; ++a) {
    const std::wstring first = L"T\\a" + std::to_wstring(a);
    ASSERT_TRUE(scratch.MakeFolder(first));
    entries.push_back(first);
    for (int b = 0; b < 5; ++b) {
      const std::wstring second = first + L"\\b" + std::to_wstring(b);
      ASSERT_TRUE(scratch.MakeFolder(second));
      entries.push_back(second);
      for (int f = 0; f < 8; ++f) {
        const std::wstring file = second + L"\\f" + std::to_wstring(f);
        ASSERT_TRUE(scratch.MakeFile(file));
        entries.push_back(file);
      }
    }
  }
  for (const std::wstring& entry : entries) ASSERT_TRUE(scratch.SetRaw(entry, kVirus));

  const JournalStore store(std::filesystem::path(journals.Display()) / L"journal");
  auto writer = store.BeginOnNative(scratch.Display(L"T"));
  ASSERT_TRUE(writer);
  std::vector<std::string> log;
  testing::RecordingHost host(log);
  PassInputs inputs;
  inputs.folder = fs::OpenNativeFolder(scratch.Display(L"T")).folder;
  ASSERT_TRUE(inputs.folder);
  inputs.label = "C:\\T";
  inputs.mask = FILE_ATTRIBUTE_HIDDEN;
  inputs.observer = writer.get();
  inputs.workers = 8;
  std::int32_t count = 0;
  const PassOutcome outcome = ScanFolder(std::move(inputs), host, count);
  writer->Finish();

  EXPECT_TRUE(outcome.AllRight());
  EXPECT_EQ(outcome.files.changed, 201u);
  EXPECT_EQ(outcome.folders.changed, 30u);
  EXPECT_EQ(count, 201);
  for (const std::wstring& entry : entries) {
    EXPECT_EQ(scratch.Raw(entry) & kChosen, FILE_ATTRIBUTE_HIDDEN) << fs::DisplayText(entry);
  }
  ASSERT_TRUE(writer->Path());
  const std::optional<JournalContents> journal = testing::ReadJournal(*writer->Path());
  ASSERT_TRUE(journal);
  const std::vector<std::string> paths = testing::JournalPaths(*journal);
  EXPECT_EQ(paths.size(), entries.size());
  testing::ExpectBottomUp(paths);

  testing::SilentUndo silent;
  std::unique_ptr<fs::FileSystem> fileSystem = fs::CreateFileSystem();
  const UndoOutcome undo = UndoJournal(*writer->Path(), *fileSystem, silent);
  EXPECT_EQ(undo.status, UndoStatus::kDone);
  EXPECT_EQ(undo.restored, entries.size());
  for (const std::wstring& entry : entries) {
    EXPECT_EQ(scratch.Raw(entry) & kChosen, kVirus) << fs::DisplayText(entry);
  }
}

}  // namespace
}  // namespace lumaveil::attrib
