// Files of the program's own state on Windows: read only when they are regular files the user
// owns, in a folder the user owns whose ACL lets nobody else write.
#include <windows.h>
#include <aclapi.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/fs/own_files.h"
#include "tests/platform/fs/win32_fs_test_support.h"

namespace lumaveil::fs {
namespace {

using testing::ScratchFolder;

// Grants Everyone the right to write `path`, beside what its ACL grants already.
bool LetEveryoneWrite(const std::wstring& path) {
  // The old ACL points into descriptor, so only descriptor is freed, and old stays usable until
  // then.
  PACL old = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &old, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  // Write access is added beside the existing entries and is not inherited by children.
  EXPLICIT_ACCESSW grant{};
  grant.grfAccessPermissions = FILE_GENERIC_WRITE;
  grant.grfAccessMode = GRANT_ACCESS;
  grant.grfInheritance = NO_INHERITANCE;
  // A writable array, because ptstrName is a non-const pointer.
  wchar_t everyone[] = L"EVERYONE";
  grant.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  grant.Trustee.ptstrName = everyone;
  PACL updated = nullptr;
  // Short-circuit: the security info is set only when the merged copy of the old ACL was built
  // into updated.
  bool done = SetEntriesInAclW(1, &grant, old, &updated) == ERROR_SUCCESS &&
              SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION, nullptr, nullptr, updated,
                                    nullptr) == ERROR_SUCCESS;
  LocalFree(updated);
  LocalFree(descriptor);
  return done;
}

class Win32OwnFilesTest : public ::testing::Test {
 protected:
  // Writes the 7 bytes "journal" in binary mode, so no newline conversion changes the size.
  void SetUp() override {
    std::ofstream(std::filesystem::path(scratch_.Display(L"file")), std::ios::binary) << "journal";
  }
  ScratchFolder scratch_;
};

TEST_F(Win32OwnFilesTest, AFileOfTheUsersOwnIsReadWhole) {
  // A limit of 1000 covers the 7 bytes, a limit of 6 falls one short and gives kTooLarge, and an
  // absent file gives kUnreadable.
  const OwnFileRead read = ReadOwnFile(scratch_.Display(L"file"), 1000);
  EXPECT_EQ(read.problem, OwnFileProblem::kNone);
  EXPECT_EQ(read.bytes, "journal");
  EXPECT_EQ(ReadOwnFile(scratch_.Display(L"file"), 6).problem, OwnFileProblem::kTooLarge);
  EXPECT_EQ(ReadOwnFile(scratch_.Display(L"missing"), 1000).problem, OwnFileProblem::kUnreadable);
}

TEST_F(Win32OwnFilesTest, AFolderOrADeviceIsNoJournal) {
  ASSERT_TRUE(CreateDirectoryW(scratch_.Display(L"folder").c_str(), nullptr));
  EXPECT_EQ(ReadOwnFile(scratch_.Display(L"folder"), 1000).problem, OwnFileProblem::kNotAFile);
  // The NUL device only has to be refused; which problem it reports is left open.
  EXPECT_NE(ReadOwnFile(L"\\\\.\\NUL", 1000).problem, OwnFileProblem::kNone);
}

TEST_F(Win32OwnFilesTest, AFolderEveryoneMayWriteIsRefused) {
  // A fresh subfolder passes while its parent's ACL is still the default.
  EXPECT_EQ(MakeOwnFolder(scratch_.Display(L"journal")).problem, OwnFileProblem::kNone);
  // After the scratch folder is loosened, both the file in it and the folder itself are refused
  // with kOthersCanWriteFolder.
  ASSERT_TRUE(LetEveryoneWrite(scratch_.Display()));
  EXPECT_EQ(ReadOwnFile(scratch_.Display(L"file"), 1000).problem,
            OwnFileProblem::kOthersCanWriteFolder);
  EXPECT_EQ(MakeOwnFolder(scratch_.Display()).problem, OwnFileProblem::kOthersCanWriteFolder);
}

}  // namespace
}  // namespace lumaveil::fs
