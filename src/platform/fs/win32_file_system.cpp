// The file system of a Windows machine, through the wide calls.
#include <windows.h>

#include "common/run_time_error.h"
#include "platform/fs/file_system.h"
#include "platform/fs/win32_attributes.h"
#include "platform/fs/win32_directory.h"
#include "platform/fs/win32_drive_path.h"
#include "platform/fs/win32_drives.h"
#include "platform/fs/win32_error_mode.h"
#include "platform/fs/win32_errors.h"
#include "platform/fs/win32_find.h"

namespace lumaveil::fs {
namespace {

// A path no wide call could be given names nothing there.
ResolvedPath Resolve(const std::string& path) {
  auto resolved = ResolveDrivePath(path);
  if (!resolved) throw RunTimeError(error::kPathNotFound, "Path not found");
  return *resolved;
}

class Win32FileSystem : public FileSystem {
 public:
  std::vector<Drive> Drives() override { return ListDrives(); }

  Folder GetFolder(const std::string& path) override {
    NoCriticalErrorDialogs quiet;
    const ResolvedPath resolved = Resolve(path);
    // The extended form is used so paths over MAX_PATH work; the display form is what goes back to
    // the caller.
    const DWORD attributes = GetFileAttributesW(resolved.extended.c_str());
    // The failure goes through ErrorFromWin32; for example, access denied becomes 70.
    if (attributes == INVALID_FILE_ATTRIBUTES) ThrowLastWin32Error();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      throw RunTimeError(error::kPathNotFound, "Path not found");
    }
    // For a root, LastComponent gives "" as the folder's name.
    return Folder{DisplayText(resolved.display), DisplayText(LastComponent(resolved.display))};
  }

  std::vector<Folder> SubFolders(const Folder& folder) override {
    NoCriticalErrorDialogs quiet;
    const ResolvedPath resolved = Resolve(folder.Path);
    std::vector<Folder> folders;
    // FindEntries follows a link at the folder's own path. Links among its entries are left out
    // here, as are names no drive-form path could reach again.
    for (const FoundEntry& entry : FindEntries(resolved.extended)) {
      if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY) ||
          IsLinkEntry(entry.attributes, entry.reparseTag) || !IsReachableByDrivePath(entry.name)) {
        continue;
      }
      folders.push_back(
          Folder{DisplayText(JoinPath(resolved.display, entry.name)), DisplayText(entry.name)});
    }
    return folders;
  }

  std::vector<std::string> Files(const Folder& folder) override {
    NoCriticalErrorDialogs quiet;
    const ResolvedPath resolved = Resolve(folder.Path);
    std::vector<std::string> names;
    for (const FoundEntry& entry : FindEntries(resolved.extended)) {
      // Everything without the directory bit counts as a file, devices and file links included.
      if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(DisplayText(entry.name));
    }
    return names;
  }

  LaterOpening OpenLater(const std::string& path) override {
    // The path is resolved now, but the folder is opened only when the returned function runs. A
    // path that did not resolve fails then, as path not found, instead of throwing now.
    return [resolved = ResolveDrivePath(path)]() -> OpenedDirectory {
      NoCriticalErrorDialogs quiet;
      if (!resolved) return {nullptr, SystemError(ERROR_PATH_NOT_FOUND)};
      // With the default LastLink, a link at the path itself is followed.
      return OpenWin32Directory(resolved->extended);
    };
  }
};

}  // namespace

std::unique_ptr<FileSystem> CreateFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace lumaveil::fs
