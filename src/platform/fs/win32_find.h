// Listing a folder on Windows, once for everyone: the attribute pass lists the folders it holds
// open, the folder tree lists folders by path.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumaveil::fs {

struct FoundEntry {
  std::wstring name;
  std::uint32_t attributes = 0;
  std::uint32_t reparseTag = 0;  // meaningful when attributes has the reparse-point bit
};

// Hands `found` every entry of the folder open as `folder` (with FILE_LIST_DIRECTORY) but "."
// and "..", hidden and system ones included, in the file system's order, read from its start
// on every call. Returns ERROR_SUCCESS, or the Win32 error that cut the listing short after the
// entries handed over so far.
DWORD ListOpenFolder(HANDLE folder, const std::function<void(FoundEntry&&)>& found);

// Every entry of the folder at an extended-length path, as ListOpenFolder gives them, a link at
// the path followed. Throws RunTimeError.
std::vector<FoundEntry> FindEntries(const std::wstring& extendedFolder);

}  // namespace lumaveil::fs
