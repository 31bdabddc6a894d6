#include <gtest/gtest.h>
#include <windows.h>

#include "platform/fs/win32_drive_path.h"

namespace lumaveil::fs {
namespace {

// One table row: the UTF-8 input, then the display and extended wide strings it must resolve to.
struct PathCase {
  const char* input;
  const wchar_t* display;
  const wchar_t* extended;
};

TEST(Win32DrivePath, ResolvesDriveFormsToFullAndExtendedPaths) {
  const PathCase cases[] = {
      {"C:", L"C:\\", L"\\\\?\\C:\\"},
      {"C:\\", L"C:\\", L"\\\\?\\C:\\"},
      {"C:\\Windows", L"C:\\Windows", L"\\\\?\\C:\\Windows"},
      {"C:\\Windows\\", L"C:\\Windows", L"\\\\?\\C:\\Windows"},
      {"d:/Data/./old/../new", L"d:\\Data\\new", L"\\\\?\\d:\\Data\\new"},
      {"C:\\..", L"C:\\", L"\\\\?\\C:\\"},
      {"C:\\\\", L"C:\\", L"\\\\?\\C:\\"},
      {"C:\\Data\\\\/new\\\\", L"C:\\Data\\new", L"\\\\?\\C:\\Data\\new"},
      {"\\\\server\\share\\docs\\", L"\\\\server\\share\\docs",
       L"\\\\?\\UNC\\server\\share\\docs"},
      {"C:\\\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0\\\xE6\x96\x87",
       L"C:\\\u041F\u0430\u043F\u043A\u0430\\\u6587",
       L"\\\\?\\C:\\\u041F\u0430\u043F\u043A\u0430\\\u6587"},
  };
  for (const PathCase& c : cases) {
    // Labels any failure with the input, since every row runs in one test.
    SCOPED_TRACE(c.input);
    const auto resolved = ResolveDrivePath(c.input);
    // Stops this row before the optional is dereferenced.
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->display, c.display);
    EXPECT_EQ(resolved->extended, c.extended);
  }
}

TEST(Win32DrivePath, RefusesWhatIsNotAnAbsoluteDrivePath) {
  // The inputs are refused because each is empty, relative, drive-relative, rooted without a
  // drive, has a digit for a drive, is already extended, is a device path, is cut short, or holds
  // the invalid UTF-8 byte 0xFF.
  for (const char* input : {"", "Windows", "C:Windows", "\\Windows", "1:\\", "\\\\?\\C:\\Windows",
                            "\\\\.\\PhysicalDrive0", "\\\\?", "C:\\bad\xFF" "name"}) {
    SCOPED_TRACE(input);
    EXPECT_FALSE(ResolveDrivePath(input).has_value());
  }
  // The explicit length 6 keeps the embedded NUL; built from a plain char pointer, the string
  // would end at it and read "C:\a".
  EXPECT_FALSE(ResolveDrivePath(std::string("C:\\a\0b", 6)).has_value());
}

TEST(Win32DrivePath, KeepsPathsPastTheOldLimitWhole) {
  std::string path = "C:";
  std::wstring expected = L"C:";
  // "\folderN" is 8 characters for i below 10 and 9 after, so 2 + 10*8 + 30*9 = 352 characters,
  // past MAX_PATH.
  for (int i = 0; i < 40; ++i) {
    path += "\\folder" + std::to_string(i);
    expected += L"\\folder" + std::to_wstring(i);
  }
  ASSERT_GT(expected.size(), 300u);
  const auto resolved = ResolveDrivePath(path);
  ASSERT_TRUE(resolved.has_value());
  EXPECT_EQ(resolved->display, expected);
  EXPECT_EQ(resolved->extended, L"\\\\?\\" + expected);
}

TEST(Win32DrivePath, NamesThatPathCallsWouldAlterAreUnreachable) {
  EXPECT_TRUE(IsReachableByDrivePath(L"name"));
  EXPECT_TRUE(IsReachableByDrivePath(L"..data"));
  EXPECT_TRUE(IsReachableByDrivePath(L"\u6587 \u4EF6.txt"));
  // A trailing dot or space would be stripped by Win32 path handling, 0xD800 is a lone high
  // surrogate, and the empty name names nothing.
  EXPECT_FALSE(IsReachableByDrivePath(L"trailing."));
  EXPECT_FALSE(IsReachableByDrivePath(L"trailing "));
  EXPECT_FALSE(IsReachableByDrivePath(L"half\xD800"));
  EXPECT_FALSE(IsReachableByDrivePath(L""));
}

TEST(Win32DrivePath, NamesAndJoinsComponents) {
  EXPECT_EQ(LastComponent(L"C:\\"), L"");
  EXPECT_EQ(LastComponent(L"C:\\Windows"), L"Windows");
  EXPECT_EQ(LastComponent(L"C:\\Windows\\System32"), L"System32");
  EXPECT_EQ(JoinPath(L"C:\\", L"Windows"), L"C:\\Windows");
  EXPECT_EQ(JoinPath(L"C:\\Windows", L"System32"), L"C:\\Windows\\System32");
}

TEST(Win32DrivePath, SharesAndRemoteOrRemovableDrivesAreRoundTrips) {
  // Any root other than D:, E: or F: counts as a fixed drive.
  const auto driveType = [](const std::wstring& root) -> unsigned {
    if (root == L"D:\\") return DRIVE_REMOTE;
    if (root == L"E:\\") return DRIVE_REMOVABLE;
    if (root == L"F:\\") return DRIVE_CDROM;
    return DRIVE_FIXED;
  };
  // UNC shares, remote drives and removable drives pass, in both extended and plain form.
  EXPECT_TRUE(IsRoundTripPath(L"\\\\?\\UNC\\server\\share\\docs", driveType));
  EXPECT_TRUE(IsRoundTripPath(L"\\\\?\\D:\\mapped", driveType));
  EXPECT_TRUE(IsRoundTripPath(L"\\\\?\\E:\\", driveType));
  EXPECT_TRUE(IsRoundTripPath(L"E:\\stick", driveType));
  // Deep on a stick, past the old path limit, is still on the stick.
  std::wstring deep = L"\\\\?\\E:";
  for (int level = 0; level < 40; ++level) deep += L"\\folder-" + std::to_wstring(level);
  EXPECT_GT(deep.size(), static_cast<std::size_t>(MAX_PATH));
  EXPECT_TRUE(IsRoundTripPath(deep, driveType));
  // Fixed and CD-ROM drives, a bare fixed root, the empty path and a volume GUID path all fail.
  for (const wchar_t* local : {L"\\\\?\\C:\\Windows", L"\\\\?\\F:\\disc", L"C:\\", L"",
                               L"\\\\?\\Volume{0}\\x"}) {
    EXPECT_FALSE(IsRoundTripPath(local, driveType)) << local;
  }
}

}  // namespace
}  // namespace lumaveil::fs
