/*
 * Reads folder listings through GetFileInformationByHandleEx, either on a held handle or by path.
 * ListOpenFolder restarts the scan on its first request and continues it on later ones, walking
 * the packed records in each 64 KiB buffer. FindEntries opens a folder by path, gathers the
 * entries ListOpenFolder hands over, and throws any error it returns as a RunTimeError.
 */
#include "platform/fs/win32_find.h"

#include <string_view>

#include "platform/fs/win32_errors.h"
#include "platform/fs/win32_handle.h"

namespace lumaveil::fs {

DWORD ListOpenFolder(HANDLE folder, const std::function<void(FoundEntry&&)>& found) {
  // The buffer is made of uint64_t elements so it stays 8-byte aligned for the records.
  std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));
  const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(std::uint64_t));
  FILE_INFO_BY_HANDLE_CLASS infoClass = FileIdBothDirectoryRestartInfo;
  while (GetFileInformationByHandleEx(folder, infoClass, buffer.data(), bytes)) {
    // Only the first request restarts the scan; later ones continue where the last one stopped.
    infoClass = FileIdBothDirectoryInfo;
    const auto* at = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      const std::wstring_view name(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        // For a reparse point the EA size field carries its tag.
        found(FoundEntry{std::wstring(name), info->FileAttributes, info->EaSize});
      }
      // A NextEntryOffset of 0 marks the last record in this buffer.
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
  }
  const DWORD error = GetLastError();
  // Reaching the end of the listing counts as success.
  if (error == ERROR_NO_MORE_FILES) return ERROR_SUCCESS;
  // A drive root without entries has no "." to find; the folder is open, so it is there.
  if (error == ERROR_FILE_NOT_FOUND && infoClass == FileIdBothDirectoryRestartInfo) {
    return ERROR_SUCCESS;
  }
  return error;
}

std::vector<FoundEntry> FindEntries(const std::wstring& extendedFolder) {
  const UniqueHandle folder(CreateFileW(extendedFolder.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
  if (!folder) ThrowLastWin32Error();
  std::vector<FoundEntry> entries;
  const DWORD error = ListOpenFolder(
      folder.get(), [&](FoundEntry&& entry) { entries.push_back(std::move(entry)); });
  if (error != ERROR_SUCCESS) throw ErrorFromWin32(error);
  return entries;
}

}  // namespace lumaveil::fs
