/*
 * Maps drive-form paths onto the mounts found when the object is made, and answers folder, listing
 * and readiness questions for them. The constructor fixes the drive list once and builds a PathMap
 * from it. Each path call then goes through Locate, which parses the text, finds its drive and
 * turns it into a native path, before acting with stat or a folder listing. Every failure leaves
 * as a RunTimeError through Throw, and Fail first turns an errno into one of its codes. OpenLater
 * resolves the path at once but leaves the open to the callable it returns.
 */
#include "platform/fs/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "common/run_time_error.h"
#include "platform/fs/mountinfo.h"
#include "platform/fs/posix_directory.h"
#include "platform/fs/posix_listing.h"
#include "platform/fs/posix_unique_fd.h"

namespace lumaveil::fs {
namespace {

// Drives with no mount point are left out, so ToNative finds no entry for their letter and answers
// nullopt, which Locate reports as disk not ready.
std::vector<PathMap::Mount> MountsOf(const std::vector<PosixDrive>& drives) {
  std::vector<PathMap::Mount> mounts;
  for (const PosixDrive& d : drives) {
    if (!d.mountPoint.empty()) mounts.push_back({d.drive.DriveLetter[0], d.mountPoint});
  }
  return mounts;
}

// Any number other than the three named codes becomes the generic path/file access code, so
// callers only ever see four codes.
[[noreturn]] void Throw(int number) {
  switch (number) {
    case error::kPathNotFound:
      throw RunTimeError(number, "Path not found");
    case error::kPermissionDenied:
      throw RunTimeError(number, "Permission denied");
    case error::kDiskNotReady:
      throw RunTimeError(number, "Disk not ready");
    default:
      throw RunTimeError(error::kPathFileAccess, "Path/File access error");
  }
}

}  // namespace

// map_ is built from drives_. This works only because drives_ is declared before map_ and is
// therefore initialized first.
PosixFileSystem::PosixFileSystem(std::string_view mountInfo, const std::string& sysRoot,
                                 ReadinessProbe isReadable)
    : drives_(FindDrives(ParseMountInfo(mountInfo), sysRoot)),
      map_(MountsOf(drives_)),
      is_readable_(std::move(isReadable)) {}

std::vector<Drive> PosixFileSystem::Drives() {
  std::vector<Drive> drives;
  for (const PosixDrive& d : drives_) {
    Drive drive = d.drive;
    // Readiness is asked on every call. A drive with no mount point is never ready, and the probe
    // is not called for it.
    drive.IsReady = !d.mountPoint.empty() && is_readable_(d.mountPoint);
    drives.push_back(std::move(drive));
  }
  return drives;
}

PosixFileSystem::Location PosixFileSystem::Locate(const std::string& path) const {
  const std::optional<DrivePath> parsed = ParseDrivePath(path);
  // The order of checks decides the code: an unparsable path or an unknown letter is path not
  // found, and a known letter with nothing mounted is disk not ready.
  if (!parsed) Throw(error::kPathNotFound);
  const auto drive = std::find_if(drives_.begin(), drives_.end(), [&](const PosixDrive& d) {
    return d.drive.DriveLetter[0] == parsed->letter;
  });
  if (drive == drives_.end()) Throw(error::kPathNotFound);
  const std::optional<std::string> native = map_.ToNative(*parsed);
  if (!native) Throw(error::kDiskNotReady);
  // The drive pointer points into drives_, which nothing here changes after construction.
  return {*parsed, *native, &*drive};
}

// A failure on a drive whose mount point has gone (medium taken out, share unmounted) is the
// drive's, not the path's.
void PosixFileSystem::Fail(int errorNumber, const PosixDrive& drive) const {
  // Permission errors are reported as they are, even on a drive that has gone. Only after that
  // does an unreadable mount point turn, for example, ENOENT into disk not ready.
  if (errorNumber == EACCES || errorNumber == EPERM) Throw(error::kPermissionDenied);
  if (errorNumber == ENOMEDIUM || !is_readable_(drive.mountPoint)) Throw(error::kDiskNotReady);
  switch (errorNumber) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      Throw(error::kPathNotFound);
    default:
      Throw(error::kPathFileAccess);
  }
}

Folder PosixFileSystem::GetFolder(const std::string& path) {
  const Location where = Locate(path);
  struct stat st {};
  // stat follows links, so a link to a folder counts as a folder here.
  if (::stat(where.native.c_str(), &st) != 0) Fail(errno, *where.drive);
  if (!S_ISDIR(st.st_mode)) Throw(error::kPathNotFound);
  // The result is the resolved text, not the caller's. For example, "C:\a\.\b\.." gives path
  // "C:\a" and name "a".
  return {where.path.Text(), where.path.Name()};
}

template <typename Take>
void PosixFileSystem::ForEachEntry(const Location& where, Take take) const {
  // O_DIRECTORY makes a non-folder fail with ENOTDIR, which Fail reports as path not found while
  // the drive is readable.
  const UniqueFd dir(::open(where.native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) Fail(errno, *where.drive);
  const Listing listing = ListOpenFolder(dir.get());
  // A read error part-way through throws, and the entries already listed are dropped.
  if (listing.error.Failed()) Fail(listing.error.code, *where.drive);
  for (const DirEntry& entry : listing.entries) {
    // Gone since it was listed: it is neither a folder nor a file any more.
    if (entry.kind == EntryKind::Unknown) continue;
    // Names with a backslash, a NUL or bytes that are not valid UTF-8 are left out of both folder
    // and file results.
    if (!HasDriveForm(entry.name)) continue;
    // Only Folder counts as a folder, so links (even to folders) and special entries reach Files
    // as files.
    take(entry.name, entry.kind == EntryKind::Folder);
  }
}

std::vector<Folder> PosixFileSystem::SubFolders(const Folder& folder) {
  const Location where = Locate(folder.Path);
  std::vector<Folder> folders;
  ForEachEntry(where, [&](const NativeName& name, bool isFolder) {
    if (!isFolder) return;
    DrivePath child = where.path;
    child.names.push_back(name);
    folders.push_back({child.Text(), name});
  });
  return folders;
}

std::vector<std::string> PosixFileSystem::Files(const Folder& folder) {
  const Location where = Locate(folder.Path);
  std::vector<std::string> files;
  ForEachEntry(where, [&](const NativeName& name, bool isFolder) {
    if (!isFolder) files.push_back(name);
  });
  return files;
}

DirectoryOpener::LaterOpening PosixFileSystem::OpenLater(const std::string& path) {
  const std::optional<DrivePath> parsed = ParseDrivePath(path);
  // Not a drive-form path, a letter with no drive, or with nothing mounted: nothing is there.
  std::optional<std::string> native = parsed ? map_.ToNative(*parsed) : std::nullopt;
  return [native = std::move(native)]() -> OpenedDirectory {
    if (!native) return {nullptr, SystemError(ENOENT)};
    return OpenNativeDirectory(*native);
  };
}

std::unique_ptr<FileSystem> CreateFileSystem() {
  // The mount table is read once, here; drives mounted later get no letter in this object.
  return std::make_unique<PosixFileSystem>(ReadMountInfo(), "/sys");
}

}  // namespace lumaveil::fs
