/*
 * Lists the machine's drive letters with their type and whether their volume answers.
 * GetLogicalDriveStringsW gives one null-separated buffer of roots, and SplitDriveStrings cuts it
 * into pieces. Each root that parses as a drive head becomes a Drive through MakeDrive, with the
 * Win32 drive type mapped to the program's own code.
 */
#include "platform/fs/win32_drives.h"

#include <windows.h>

#include "platform/fs/drive_form.h"
#include "platform/fs/win32_error_mode.h"

namespace lumaveil::fs {
namespace {

std::wstring LogicalDriveStrings() {
  std::wstring buffer(128, L'\0');
  for (;;) {
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    // If the call fails, there are no drives at all.
    if (n == 0) return std::wstring();
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    // When the roots fit, n is their length without the final null; otherwise n is the size
    // needed, and the buffer grows to n + 1 before the next try.
    buffer.resize(n + 1);
  }
}

// A drive is ready when its volume answers: an empty CD-ROM or card reader, or an unreachable
// share, does not.
bool VolumeAnswers(const std::wstring& root) {
  NoCriticalErrorDialogs quiet;
  return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                               0) != FALSE;
}

}  // namespace

int DriveTypeCodeOf(unsigned int driveType) {
  switch (driveType) {
    case DRIVE_REMOVABLE: return kDriveRemovable;
    case DRIVE_FIXED: return kDriveFixed;
    case DRIVE_REMOTE: return kDriveNetwork;
    case DRIVE_CDROM: return kDriveCdRom;
    case DRIVE_RAMDISK: return kDriveRamDisk;
    default: return kDriveUnknown;
  }
}

std::vector<std::wstring> SplitDriveStrings(const std::wstring& buffer) {
  std::vector<std::wstring> roots;
  std::size_t start = 0;
  while (start < buffer.size()) {
    std::size_t end = buffer.find(L'\0', start);
    if (end == std::wstring::npos) end = buffer.size();
    // An empty piece is the double null that ends the list. Example: "C:\", null, "D:\", null,
    // null gives "C:\" and "D:\".
    if (end == start) break;
    roots.push_back(buffer.substr(start, end - start));
    start = end + 1;
  }
  return roots;
}

Drive MakeDrive(const std::wstring& root, int typeCode, bool ready) {
  // Only the first character is used: root "D:\" gives letter "D", path "D:" and root folder
  // "D:\".
  const std::wstring letter = root.substr(0, 1);
  Drive drive;
  drive.DriveLetter = DisplayText(letter);
  drive.Path = DisplayText(letter + L":");
  drive.DriveType = typeCode;
  drive.IsReady = ready;
  drive.RootFolder = DisplayText(letter + L":\\");
  return drive;
}

std::vector<Drive> ListDrives() {
  std::vector<Drive> drives;
  for (const std::wstring& root : SplitDriveStrings(LogicalDriveStrings())) {
    // Roots that do not parse as a drive head are skipped.
    if (!ParseDriveHead(root)) continue;
    drives.push_back(MakeDrive(root, DriveTypeCodeOf(GetDriveTypeW(root.c_str())),
                               VolumeAnswers(root)));
  }
  return drives;
}

}  // namespace lumaveil::fs
