/*
 * Opens folders by native path and finds volume roots on Windows, resolving native paths the same
 * way as drive paths.
 */
#include <windows.h>

#include "common/text_encoding.h"
#include "platform/fs/native_folder.h"
#include "platform/fs/win32_directory.h"
#include "platform/fs/win32_drive_path.h"
#include "platform/fs/win32_error_mode.h"

namespace lumaveil::fs {

OpenedDirectory OpenNativeFolder(const NativeName& path, LastLink last) {
  NoCriticalErrorDialogs quiet;
  // A name with an unpaired surrogate has no UTF-8 form, and so no path that could be resolved.
  if (!text::IsValidUtf16(path)) return {nullptr, SystemError(ERROR_INVALID_NAME)};
  const auto resolved = ResolveDrivePath(DisplayText(path));
  if (!resolved) return {nullptr, SystemError(ERROR_PATH_NOT_FOUND)};
  return OpenWin32Directory(resolved->extended, last);
}

NativeName SystemVolumeRoot() {
  wchar_t windows[MAX_PATH] = L"C:\\";
  GetSystemWindowsDirectoryW(windows, MAX_PATH);
  // Only the drive letter and colon of the Windows folder are kept. Example: "C:\Windows" gives
  // "C:\".
  return NativeName(windows, 2) + L"\\";
}

NativeName VolumeRootOf(const NativeName& path) {
  NoCriticalErrorDialogs quiet;
  // A volume root is never longer than the path it holds.
  std::wstring root(path.size() + 2, L'\0');
  // If the call fails, an empty name is returned.
  if (!GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) return {};
  root.resize(root.find(L'\0'));
  return root;
}

}  // namespace lumaveil::fs
