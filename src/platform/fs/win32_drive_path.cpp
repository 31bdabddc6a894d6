/*
 * Turns user-given UTF-8 paths into full drive or UNC paths and their extended-length forms, and
 * answers small questions about such paths. ResolveDrivePath checks a path's form both before and
 * after GetFullPathNameW. A path whose resolved form no longer matches is refused. IsRoundTripPath
 * works instead on the final path of an open handle.
 */
#include "platform/fs/win32_drive_path.h"

#include <windows.h>

#include "common/text_encoding.h"
#include "platform/fs/drive_form.h"

namespace lumaveil::fs {
namespace {

bool IsDriveAbsolute(const std::wstring& p) {
  const std::optional<DriveHead> head = ParseDriveHead(p);
  return head && head->absolute;
}

// "\\server\share...": two separators, then a server name. "\\?\" and "\\.\" are device paths,
// which the drive-form world has no name for.
bool IsUnc(const std::wstring& p) {
  // Example: "\\server" passes. "\\?\C:" and "\\." fail because their "?" or "." is followed by a
  // separator or by the end. "\\?x" passes.
  return p.size() > 2 && IsDriveFormSeparator(p[0]) && IsDriveFormSeparator(p[1]) &&
         !IsDriveFormSeparator(p[2]) &&
         !((p[2] == L'?' || p[2] == L'.') && (p.size() == 3 || IsDriveFormSeparator(p[3])));
}

std::optional<std::wstring> FullPathName(const std::wstring& path) {
  // The first guess leaves room for a relative part to grow. A return at or above the buffer size
  // is the size needed, terminator included, and the loop retries with it.
  std::wstring buffer(path.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                     buffer.data(), nullptr);
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(n);
  }
}

}  // namespace

std::optional<ResolvedPath> ResolveDrivePath(const std::string& utf8) {
  auto wide = text::Utf8ToUtf16(utf8);
  // An embedded null would cut the path short at the wide calls, so it is refused.
  if (!wide || wide->find(L'\0') != std::wstring::npos) return std::nullopt;
  const bool unc = IsUnc(*wide);
  if (!unc && !IsDriveAbsolute(*wide)) return std::nullopt;
  // "C:" alone becomes "C:\", the root, rather than the drive's current folder.
  if (wide->size() == 2) *wide += L'\\';

  auto full = FullPathName(*wide);
  if (!full) return std::nullopt;
  // A drive root keeps its separator ("C:\"); every other folder is named without one.
  const std::size_t keep = unc ? 2 : 3;
  while (full->size() > keep && full->back() == L'\\') full->pop_back();
  if (unc ? !IsUnc(*full) : !IsDriveAbsolute(*full)) return std::nullopt;

  ResolvedPath resolved;
  resolved.display = *full;
  // Example: "\\srv\share\a" becomes "\\?\UNC\srv\share\a", and "C:\a" becomes "\\?\C:\a".
  resolved.extended = unc ? L"\\\\?\\UNC\\" + full->substr(2) : L"\\\\?\\" + *full;
  return resolved;
}

std::wstring LastComponent(const std::wstring& display) {
  // Example: "C:\" gives "", and "C:\Users\a" gives "a".
  if (display.size() == 3 && display[1] == L':') return std::wstring();
  const std::size_t slash = display.find_last_of(L'\\');
  return slash == std::wstring::npos ? display : display.substr(slash + 1);
}

bool IsReachableByDrivePath(const std::wstring& name) {
  return !name.empty() && name.back() != L'.' && name.back() != L' ' &&
         text::IsValidUtf16(name);
}

std::wstring JoinPath(const std::wstring& display, const std::wstring& name) {
  if (!display.empty() && display.back() == L'\\') return display + name;
  return display + L'\\' + name;
}

bool IsRoundTripPath(const std::wstring& finalPath,
                     const std::function<unsigned(const std::wstring& root)>& driveType) {
  // Example: "\\?\UNC\srv\x" is a round trip at once. "\\?\E:\x" becomes "E:\x", and the type of
  // its root "E:\" is asked.
  if (finalPath.rfind(L"\\\\?\\UNC\\", 0) == 0) return true;
  std::wstring path = finalPath;
  if (path.rfind(L"\\\\?\\", 0) == 0) path.erase(0, 4);
  if (!IsDriveAbsolute(path)) return false;
  const unsigned type = driveType(path.substr(0, 2) + L"\\");
  return type == DRIVE_REMOTE || type == DRIVE_REMOVABLE;
}

}  // namespace lumaveil::fs
