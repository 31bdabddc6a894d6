/*
 * Lists folders, reads files and changes attributes through a held folder handle, opening each
 * child relative to that handle so no path is walked again. OpenWin32Directory opens the starting
 * folder by extended path and checks that it is a folder. Every deeper folder comes from
 * OpenFolder on its parent, which refuses links, so the walk never leaves the tree through one.
 * KindOf classes each entry from its attributes and reparse tag. ChangeAttributes leaves links and
 * devices alone, and ReadFile refuses them.
 */
#include "platform/fs/win32_directory.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fs/win32_attributes.h"
#include "platform/fs/win32_drive_path.h"
#include "platform/fs/win32_error_mode.h"
#include "platform/fs/win32_find.h"
#include "platform/fs/win32_handle.h"
#include "platform/fs/win32_relative_open.h"

namespace lumaveil::fs {
namespace {

// The rights every held folder handle has, whether it was opened by path or relative to its
// parent: listing it, passing through it to children, and reading its attributes.
constexpr ACCESS_MASK kListAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

Error LastError() { return SystemError(static_cast<int>(GetLastError())); }

// Links are tested first because a junction carries the directory bit too; testing the directory
// bit first would class it as a folder.
EntryKind KindOf(std::uint32_t attributes, std::uint32_t reparseTag) {
  if (IsLinkEntry(attributes, reparseTag)) return EntryKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EntryKind::Folder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return EntryKind::Special;
  return EntryKind::File;
}

// Why an open entry is no folder to list: not a folder, or with `orLink` false, a link.
Error NotAFolder(HANDLE handle, bool orLink) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info)) {
    return LastError();
  }
  if (!orLink && IsLinkEntry(info.FileAttributes, info.ReparseTag)) return {Failure::kLink, 0};
  // ERROR_DIRECTORY becomes kNotAFolder in SystemError.
  if (!(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return SystemError(ERROR_DIRECTORY);
  return {};
}

class Win32Directory : public Directory {
 public:
  explicit Win32Directory(UniqueHandle handle) : handle_(std::move(handle)) {}

  OpenedDirectory OpenFolder(const NativeName& name) override {
    // The link itself is opened, never its target, and a link is no folder to enter.
    UniqueHandle child = OpenInFolder(handle_.get(), name, kListAccess, FILE_DIRECTORY_FILE);
    if (!child) return {nullptr, LastError()};
    const Error notAFolder = NotAFolder(child.get(), false);
    if (notAFolder.Failed()) return {nullptr, notAFolder};
    return {std::make_unique<Win32Directory>(std::move(child)), {}};
  }

  AttributeChange ChangeAttributes(const NativeName& name, const AttributeTarget& target,
                                   const BeforeWrite& beforeWrite) override {
    AttributeChange change;
    // Options 0 means neither a folder nor a file is required, so folders get their attributes
    // changed as well as files.
    UniqueHandle entry =
        OpenInFolder(handle_.get(), name, FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, 0);
    FILE_ATTRIBUTE_TAG_INFO tag{};
    FILE_BASIC_INFO info{};
    if (!entry ||
        !GetFileInformationByHandleEx(entry.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
        !GetFileInformationByHandleEx(entry.get(), FileBasicInfo, &info, sizeof info)) {
      change.error = LastError();
      return change;
    }
    // Links and devices come back as left alone, not as failures, and nothing is written to them.
    if (KindOf(tag.FileAttributes, tag.ReparseTag) == EntryKind::Link ||
        (tag.FileAttributes & FILE_ATTRIBUTE_DEVICE)) {
      change.result = AttributeChange::Result::kLeftAlone;
      return change;
    }
    change.before = {AttributesAsRead(info.FileAttributes), 0};
    // Only target.bits takes part in the comparison; its second part is passed on empty.
    if (AlreadyMatches(change.before, AttributeTarget{target.bits, std::nullopt})) {
      change.result = AttributeChange::Result::kAlreadyRight;
      return change;
    }
    // beforeWrite sees the attributes as read and can refuse the write; an empty callback lets
    // every change through.
    if (beforeWrite && !beforeWrite(change.before)) {
      change.result = AttributeChange::Result::kHeldBack;
      return change;
    }
    // Only FileAttributes is set; the zeroed times in FILE_BASIC_INFO leave the entry's times as
    // they are.
    FILE_BASIC_INFO update{};
    update.FileAttributes = AttributesToWrite(info.FileAttributes, target.bits);
    if (!SetFileInformationByHandle(entry.get(), FileBasicInfo, &update, sizeof update)) {
      change.error = LastError();
      return change;
    }
    change.result = AttributeChange::Result::kChanged;
    return change;
  }

  FileContent ReadFile(const NativeName& name, std::size_t limit) override {
    UniqueHandle file = OpenInFolder(handle_.get(), name, FILE_READ_DATA | FILE_READ_ATTRIBUTES,
                                     FILE_NON_DIRECTORY_FILE);
    FILE_ATTRIBUTE_TAG_INFO tag{};
    LARGE_INTEGER size{};
    if (!file ||
        !GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag)) {
      return {{}, LastError()};
    }
    const EntryKind kind = KindOf(tag.FileAttributes, tag.ReparseTag);
    if (kind == EntryKind::Link) return {{}, {Failure::kLink, 0}};
    if (kind != EntryKind::File) return {{}, {Failure::kNotAFile, 0}};
    if (!GetFileSizeEx(file.get(), &size)) return {{}, LastError()};
    // Negative sizes are refused along with sizes over the limit. Example: with limit 100, a size
    // of 150 is kTooLarge before anything is read.
    if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > limit) {
      return {{}, {Failure::kTooLarge, 0}};
    }
    // One byte past the limit, so a file that grew since its size was asked is still refused.
    FileContent content{std::string(static_cast<std::size_t>(size.QuadPart) + 1, '\0'), {}};
    std::size_t got = 0;
    // Reads in pieces of at most 1 MiB (1 << 20) until the buffer is full or a read returns 0 at
    // end of file. Example: for size 10 the buffer holds 11; a file still 10 bytes long stops with
    // got 10 after a zero read.
    while (got < content.bytes.size()) {
      DWORD read = 0;
      const DWORD want =
          static_cast<DWORD>(std::min<std::size_t>(content.bytes.size() - got, 1 << 20));
      if (!::ReadFile(file.get(), content.bytes.data() + got, want, &read, nullptr)) {
        return {{}, LastError()};
      }
      if (read == 0) break;
      got += read;
    }
    // got can pass the limit only if the file grew: size was at most limit, and the buffer is one
    // byte longer than size.
    if (got > limit) return {{}, {Failure::kTooLarge, 0}};
    content.bytes.resize(got);
    return content;
  }

  std::optional<FolderIdentity> Identity() override {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle_.get(), &info)) return std::nullopt;
    // The volume serial number plus the 64-bit file index, built from its two halves, identifies
    // the folder on its volume.
    return FolderIdentity{info.dwVolumeSerialNumber,
                          (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  }

  // A share reached by its UNC path, or a drive Windows calls remote or removable. The path
  // may be far longer than MAX_PATH: a folder deep on a share is still on the share.
  bool RequestsAreRoundTrips() override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetFinalPathNameByHandleW(handle_.get(), path.data(), static_cast<DWORD>(path.size()),
                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      // A handle with no final path is treated as costing no round trips.
      if (length == 0) return false;
      // Too small, the call gives the size it needs, its terminator included.
      if (length < path.size()) {
        // On success the length leaves out the terminator, so it is below the buffer size and
        // becomes the string's length.
        path.resize(length);
        break;
      }
      path.resize(length);
    }
    // The drive type is given as a callback, so IsRoundTripPath asks only for the type of the root
    // it finds.
    return IsRoundTripPath(path, [](const std::wstring& root) {
      return static_cast<unsigned>(GetDriveTypeW(root.c_str()));
    });
  }

  // Reads the listing through the handle itself, from its start on every call.
  Listing List() override {
    NoCriticalErrorDialogs quiet;
    Listing listing;
    const DWORD error = ListOpenFolder(handle_.get(), [&](FoundEntry&& entry) {
      listing.entries.push_back(
          DirEntry{std::move(entry.name), KindOf(entry.attributes, entry.reparseTag)});
    });
    // Entries found before an error stay in the listing next to that error.
    if (error != ERROR_SUCCESS) listing.error = SystemError(static_cast<int>(error));
    return listing;
  }

 private:

  UniqueHandle handle_;
};

}  // namespace

OpenedDirectory OpenWin32Directory(const std::wstring& extendedPath, LastLink last) {
  // With kRefuse a link at the path is opened itself, so NotAFolder can see it and refuse it; with
  // kFollow the open goes through to the link's target.
  const DWORD reparse = last == LastLink::kRefuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
  // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder. Every share mode is
  // granted, so other openers and deleters are not blocked.
  UniqueHandle handle(CreateFileW(extendedPath.c_str(), kListAccess | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | reparse,
                                  nullptr));
  if (!handle) return {nullptr, LastError()};
  // The chosen folder itself may be reached through a junction, unless it must be no link.
  const Error notAFolder = NotAFolder(handle.get(), last == LastLink::kFollow);
  if (notAFolder.Failed()) return {nullptr, notAFolder};
  return {std::make_unique<Win32Directory>(std::move(handle)), {}};
}

}  // namespace lumaveil::fs
