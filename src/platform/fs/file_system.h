// The file-system layer: what the program needs of drives, folders and DOS attributes, behind
// interfaces with a POSIX and a Win32 implementation.
//
// Two ways in:
//  - FolderBrowser: path strings in drive form ("C:\Windows"), UTF-8, for the folder tree and
//    the picker: Drives, GetFolder, SubFolders, Files. Failures are RunTimeError 76 "Path not
//    found", 70 "Permission denied", 71 "Disk not ready", 75 "Path/File access error".
//  - DirectoryOpener: open folder handles (Directory) for the attribute pass and the undo:
//    listings and attribute calls relative to a folder that is already open, never following a
//    link, so a folder swapped for a link mid-pass cannot lead anywhere outside the target and
//    path length is no limit. These calls fail one way: what they return carries an Error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text_encoding.h"

namespace lumaveil::fs {

// Names as the platform stores them, and their text for labels, keys and terminals.
using text::DisplayText;
using text::EscapedText;
using text::NativeChar;
using text::NativeName;

// Windows file attribute bits.
namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
// The bits a set call may change; every other bit of an entry is kept.
inline constexpr std::uint32_t kSettable = 0x3127;
}  // namespace attr

// Drive type codes, as the folder tree's picture table reads them.
enum DriveTypeCode : int {
  kDriveUnknown = 0,
  kDriveRemovable = 1,
  kDriveFixed = 2,
  kDriveNetwork = 3,
  kDriveCdRom = 4,
  kDriveRamDisk = 5,
};

struct Drive {
  std::string DriveLetter;  // "C"
  std::string Path;         // "C:"
  int DriveType = kDriveUnknown;
  bool IsReady = false;
  std::string RootFolder;   // "C:\"
};

// A folder as the tree sees it: Path is "C:\" for a drive root, "C:\Windows" otherwise;
// Name is the last component ("" for a root).
struct Folder {
  std::string Path;
  std::string Name;
};

enum class EntryKind { Folder, File, Link, Special, Unknown };

struct DirEntry {
  NativeName name;
  EntryKind kind = EntryKind::Unknown;
};

// One entry's attributes as a read reports them and, off Windows, its permission bits (07777),
// which hold a regular file's Read-Only on file systems without attributes of their own. On
// Windows `mode` is 0.
struct EntryAttributes {
  std::uint32_t bits = 0;
  std::uint32_t mode = 0;
  bool operator==(const EntryAttributes&) const = default;
};

// Why a call failed, in the program's terms; the platform's own error numbers are mapped to these
// inside this layer, so no caller needs to know them.
enum class Failure {
  kNone,
  kNotFound,      // nothing by that name, or it is gone
  kNotAFolder,    // a folder was asked for, and the name is something else
  kLink,          // a link, which is never followed
  kDenied,        // the system refused access
  kNotReady,      // the medium, the device or the share failed or is gone
  kOutOfHandles,  // the process holds too many open handles
  kBadName,       // not a plain name of one entry ("", ".", "..", a separator)
  kReplaced,      // the name now leads to another entry than the one that was read
  kNotAFile,      // a file was asked for, and the name is a folder, a device or a FIFO
  kTooLarge,      // a file larger than the caller would read
  kOther,
};

struct Error {
  Failure reason = Failure::kNone;
  int code = 0;  // the system's number (errno, or the Win32 error code); 0 where this layer
                 // found the fault itself
  bool Failed() const { return reason != Failure::kNone; }
  bool operator==(const Error&) const = default;
};

// The platform's error number `code` (0: none) as this layer reports it.
Error SystemError(int code);
// The words for an error: the system's own for its number, else the layer's for the reason.
std::string ErrorText(const Error& error);

// What one ChangeAttributes call found and did.
struct AttributeChange {
  enum class Result {
    kChanged,       // written
    kAlreadyRight,  // the entry had them already: nothing written
    kHeldBack,      // a write was needed, and the caller's hook declined it
    kFailed,        // it could not be read or written: `error` says why
    kLeftAlone,     // a link or special file, which is never changed
  };
  Result result = Result::kFailed;
  EntryAttributes before;  // as read before any write (when it could be read)
  Error error;             // when kFailed
};

// What ChangeAttributes wants of an entry: the four settable bits, and for the undo, the exact
// permission bits of a regular file (the pass itself never asks for a mode).
struct AttributeTarget {
  std::uint32_t bits = 0;
  std::optional<std::uint32_t> mode;
};

// Whether `current` already is what `target` asks for: the settable bits, and the mode when
// one is asked for.
bool AlreadyMatches(const EntryAttributes& current, const AttributeTarget& target);

// The attribute word a set call sends for an entry that has `current` (Windows, and an SMB
// client mount, which passes the word to the server): the settable bits come from `mask`, every
// other bit the entry has stays. When that leaves no bit, NORMAL is sent, because an empty word
// means "leave the attributes as they are".
std::uint32_t AttributesToWrite(std::uint32_t current, std::uint32_t mask);

// Called once a write is known to be needed, before anything is written; false holds it back.
// Exceptions from the hook pass through, with nothing written.
using BeforeWrite = std::function<bool(const EntryAttributes& before)>;

// What makes a folder the one it is, whatever it is called: the device, inode and mount on POSIX
// (a bind mount of the same folder is another way in, and leads elsewhere below), the volume
// serial number and file id on Windows (`mount` 0). A folder renamed into another's place has
// another identity.
struct FolderIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t mount = 0;
  bool operator==(const FolderIdentity&) const = default;
};

// A folder's entries, without "." and "..", in the file system's order. A listing that failed
// part way keeps what it read before, and says why it stopped.
struct Listing {
  std::vector<DirEntry> entries;
  Error error;
};

// A regular file's whole content, or why it could not be read.
struct FileContent {
  std::string bytes;  // empty when `error` failed
  Error error;
};

class Directory;

// A folder opened, or why it could not be.
struct OpenedDirectory {
  std::unique_ptr<Directory> folder;  // nullptr exactly when `error` failed
  Error error;
};

// An open folder. Every call is relative to it and never follows a link in the last component.
class Directory {
 public:
  virtual ~Directory() = default;

  virtual Listing List() = 0;
  // The sub-folder `name`; it fails when the name is missing, unreadable, not a folder, a link,
  // or a folder of another volume.
  virtual OpenedDirectory OpenFolder(const NativeName& name) = 0;
  // Reads `name` once and, unless its settable bits (and the mode, when one is asked for)
  // already match `target`, calls `beforeWrite` and then writes. Links and special files are
  // left alone.
  virtual AttributeChange ChangeAttributes(const NativeName& name, const AttributeTarget& target,
                                           const BeforeWrite& beforeWrite) = 0;
  // Which folder this handle holds; nullopt when that cannot be asked.
  virtual std::optional<FolderIdentity> Identity() = 0;
  // The whole content of the regular file `name`, when it holds at most `limit` bytes; it fails
  // when the name is missing, a link (never followed), not a regular file, unreadable or larger.
  // Nothing about the file is changed, nor the handle: another thread may use the folder
  // meanwhile.
  virtual FileContent ReadFile(const NativeName& name, std::size_t limit) = 0;
  // Whether each request to the folder's storage costs a round trip (a network share, a FUSE
  // file system, a removable or remote drive), so that a pass gains by many in flight.
  virtual bool RequestsAreRoundTrips() { return false; }
  // Whether the storage serves its requests one at a time however many wait (ntfs-3g's daemon
  // has one thread), so that more requests in flight only queue and a pass gains nothing by them.
  virtual bool RequestsAreServedOneAtATime() { return false; }
};

// Browsing by drive-form path, for the folder tree and the folder picker.
class FolderBrowser {
 public:
  virtual ~FolderBrowser() = default;

  // Every drive, in drive-letter order.
  virtual std::vector<Drive> Drives() = 0;
  // The folder at a drive-form path (with or without a trailing separator). Throws RunTimeError.
  virtual Folder GetFolder(const std::string& path) = 0;
  // All sub-folders (hidden and system ones too), in the file system's order. Throws.
  virtual std::vector<Folder> SubFolders(const Folder& folder) = 0;
  // The names of all files (hidden and system ones too), in the file system's order. Throws.
  virtual std::vector<std::string> Files(const Folder& folder) = 0;
};

// Opening the folder a pass or an undo works through.
class DirectoryOpener {
 public:
  virtual ~DirectoryOpener() = default;

  // The folder at a drive-form path, open for the attribute pass; it fails when the folder
  // cannot be listed (missing, not a folder, unreadable, not reachable in drive form).
  virtual OpenedDirectory OpenDirectory(const std::string& path) { return OpenLater(path)(); }

  // OpenDirectory to be called later, on any thread, even once this opener is gone: the path is
  // resolved to where it leads now and the opening owns all it needs. For a look that may
  // outlive what asked for it (a drive's root that is slow or out of reach).
  using LaterOpening = std::function<OpenedDirectory()>;
  virtual LaterOpening OpenLater(const std::string& path) = 0;
};

// Both ways in, as each platform offers them; the front ends hand each part to what needs it.
class FileSystem : public FolderBrowser, public DirectoryOpener {};

// This platform's file system.
std::unique_ptr<FileSystem> CreateFileSystem();

}  // namespace lumaveil::fs
