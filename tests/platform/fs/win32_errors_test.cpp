/*
 * Checks that ErrorFromWin32 turns Win32 codes into run-time errors numbered 76, 70, 71 or 75 with
 * fixed descriptions. It then uses a real file system from CreateFileSystem on a scratch folder to
 * check that a folder which cannot be reached or is no longer there fails with error 76. This
 * holds both when GetFolder is called and when the folder is listed later.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/common/error_number_of.h"
#include "platform/fs/file_system.h"
#include "platform/fs/win32_errors.h"
#include "win32_fs_test_support.h"

namespace lumaveil::fs {
namespace {

TEST(Win32Errors, SystemCodesBecomeRunTimeErrors) {
  struct Case {
    DWORD code;
    int number;
    const char* description;
  };
  // Missing files, paths or network paths give 76. Denied or shared access gives 70. A drive that
  // is not ready, has no media or lost its network name gives 71. Invalid parameter and CRC errors
  // give 75.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, 76, "Path not found"},
      {ERROR_PATH_NOT_FOUND, 76, "Path not found"},
      {ERROR_BAD_NETPATH, 76, "Path not found"},
      {ERROR_ACCESS_DENIED, 70, "Permission denied"},
      {ERROR_SHARING_VIOLATION, 70, "Permission denied"},
      {ERROR_NOT_READY, 71, "Disk not ready"},
      {ERROR_NO_MEDIA_IN_DRIVE, 71, "Disk not ready"},
      {ERROR_NETNAME_DELETED, 71, "Disk not ready"},
      {ERROR_INVALID_PARAMETER, 75, "Path/File access error"},
      {ERROR_CRC, 75, "Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const RunTimeError error = ErrorFromWin32(c.code);
    EXPECT_EQ(error.Number(), c.number);
    EXPECT_EQ(error.Description(), c.description);
  }
}

// A drive letter that names no drive on this machine.
std::string UnusedDriveLetter() {
  // Bit 0 of the mask is A:, bit 25 is Z:.
  const DWORD used = GetLogicalDrives();
  // Scans from Z: down, so with Z: free it returns "Z". It returns empty only when all 26 letters
  // are in use.
  for (int i = 25; i >= 0; --i) {
    if (!(used & (1u << i))) return std::string(1, static_cast<char>('A' + i));
  }
  return std::string();
}

TEST(Win32Errors, FoldersThatAreNotThereAreNotFound) {
  testing::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeFile(L"file.txt"));
  const auto fs = CreateFileSystem();
  EXPECT_EQ(ErrorNumberOf([&] { fs->GetFolder(scratch.Path(L"missing")); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { fs->GetFolder(scratch.Path(L"missing\\deeper")); }), 76);
  // A path naming a file rather than a folder also counts as not found.
  EXPECT_EQ(ErrorNumberOf([&] { fs->GetFolder(scratch.Path(L"file.txt")); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { fs->GetFolder("relative\\path"); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { fs->GetFolder("C:\\bad\xFFname"); }), 76);
  const std::string letter = UnusedDriveLetter();
  ASSERT_FALSE(letter.empty());
  EXPECT_EQ(ErrorNumberOf([&] { fs->GetFolder(letter + ":\\"); }), 76);
}

TEST(Win32Errors, AFolderRemovedAfterItWasOpenedFailsItsListings) {
  testing::ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeFolder(L"gone"));
  const auto fs = CreateFileSystem();
  // The folder is opened first, then removed with the raw call so the listings meet a folder that
  // is gone.
  const Folder folder = fs->GetFolder(scratch.Path(L"gone"));
  // RemoveDirectoryW only removes an empty folder; this one was just made and holds nothing.
  ASSERT_TRUE(RemoveDirectoryW(scratch.Extended(L"gone").c_str()));
  EXPECT_EQ(ErrorNumberOf([&] { fs->SubFolders(folder); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { fs->Files(folder); }), 76);
}

}  // namespace
}  // namespace lumaveil::fs
