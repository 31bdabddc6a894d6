// Open folder handles on POSIX: everything below the folder the user chose goes through openat()
// and friends on a descriptor that is already open, with no link ever followed, so a folder
// swapped for a link during the pass cannot send it outside the target, and depth is no limit.
#include "platform/fs/posix_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/fs/posix_dos_attributes.h"
#include "platform/fs/posix_entry.h"
#include "platform/fs/posix_fs_type.h"
#include "platform/fs/posix_mechanism_cache.h"
#include "platform/fs/posix_listing.h"
#include "platform/fs/posix_unique_fd.h"

namespace lumaveil::fs {
namespace {

// Only a plain name of this folder may be used: a slash or a dot-dot would reach elsewhere.
bool IsPlainName(const NativeName& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find('/') == NativeName::npos && name.find('\0') == NativeName::npos;
}

// Why a write failed: a name that no longer leads to the entry that was read is refused as
// replaced (posix_entry.h), everything else is the system's.
Error WriteError(int error) {
  return error == ESTALE ? Error{Failure::kReplaced, 0} : SystemError(error);
}

// Gives a regular file exactly `mode` once its attributes are written, where they left it
// otherwise. Only the inode that was looked up is changed, whatever the name leads to by now.
bool WriteMode(const Entry& entry, std::optional<std::uint32_t> mode) {
  if (!mode) return true;
  const UniqueFd pinned = PinEntry(entry);
  struct stat now {};
  if (!pinned || fstat(pinned.get(), &now) != 0) return false;
  if ((now.st_mode & 07777) == *mode) return true;
  return ChmodPinned(pinned.get(), static_cast<mode_t>(*mode)) == 0;
}

// A folder of the pass. The pass stays on the mount it started on: a folder mounted below it is
// another drive, or a pseudo file system such as /proc, and is neither entered nor changed. Mounts
// are told apart by mount ID rather than device, so that btrfs subvolumes, which are folders of
// the same mount, are still walked.
class PosixDirectory final : public Directory {
 public:
  PosixDirectory(UniqueFd fd, std::optional<std::uint64_t> mountId,
                 std::shared_ptr<MechanismCache> mechanisms)
      : fd_(std::move(fd)), mount_id_(mountId), mechanisms_(std::move(mechanisms)) {
    if (fstat(fd_.get(), &st_) != 0) st_ = {};
  }

  Listing List() override { return ListOpenFolder(fd_.get()); }

  OpenedDirectory OpenFolder(const NativeName& name) override {
    if (!IsPlainName(name)) return {nullptr, {Failure::kBadName, 0}};
    UniqueFd sub(openat(fd_.get(), name.c_str(),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!sub) return {nullptr, WhyNotOpened(name, errno)};
    const std::optional<std::uint64_t> mountId = MountIdOf(sub.get());
    if (!SameMount(mountId, sub.get())) return {nullptr, SystemError(EXDEV)};
    return {std::make_unique<PosixDirectory>(std::move(sub), mountId, mechanisms_), {}};
  }

  // One look-up serves the read, the hook and the write, so the entry written is the one read.
  AttributeChange ChangeAttributes(const NativeName& name, const AttributeTarget& target,
                                   const BeforeWrite& beforeWrite) override {
    AttributeChange change;
    if (!IsPlainName(name)) {
      change.error = {Failure::kBadName, 0};
      return change;
    }
    const AttributeMechanism mechanism = Mechanism();
    errno = 0;
    auto entry = OpenEntry(fd_.get(), name, FreshnessFor(mechanism));
    if (!entry) {
      change.error = SystemError(errno);
      return change;
    }
    // Links, special files and whatever is mounted here from another volume are never changed.
    if (entry->IsSpecial() || !OnThisMount(*entry)) {
      change.result = AttributeChange::Result::kLeftAlone;
      return change;
    }
    errno = 0;
    const auto reading = ReadForChange(mechanism, *entry);
    if (!reading) {
      change.error = SystemError(errno);
      return change;
    }
    change.before = {reading->reported, static_cast<std::uint32_t>(entry->st.st_mode & 07777)};
    // A folder's mode is never the pass's to change, so no mode is asked of one.
    AttributeTarget wanted = target;
    if (!entry->IsRegularFile()) wanted.mode.reset();
    // A value that could not be read may still be written, so it is not taken as right.
    if (reading->complete && AlreadyMatches(change.before, wanted)) {
      change.result = AttributeChange::Result::kAlreadyRight;
      return change;
    }
    if (beforeWrite && !beforeWrite(change.before)) {
      change.result = AttributeChange::Result::kHeldBack;
      return change;
    }
    errno = 0;
    if (!WriteAfterRead(mechanism, *entry, *reading, wanted.bits) ||
        !WriteMode(*entry, wanted.mode)) {
      change.error = WriteError(errno);
      return change;
    }
    change.result = AttributeChange::Result::kChanged;
    return change;
  }

  FileContent ReadFile(const NativeName& name, std::size_t limit) override {
    if (!IsPlainName(name)) return {{}, {Failure::kBadName, 0}};
    // Non-blocking, so that a FIFO put in the file's place cannot hold the open.
    UniqueFd file(openat(fd_.get(), name.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) return {{}, errno == ELOOP ? Error{Failure::kLink, 0} : SystemError(errno)};
    struct stat st {};
    if (fstat(file.get(), &st) != 0) return {{}, SystemError(errno)};
    if (!S_ISREG(st.st_mode)) return {{}, {Failure::kNotAFile, 0}};
    if (static_cast<std::uint64_t>(st.st_size) > limit) return {{}, {Failure::kTooLarge, 0}};
    // Read one byte past the limit, so a file that grew since fstat is still refused.
    FileContent content{std::string(static_cast<std::size_t>(st.st_size) + 1, '\0'), {}};
    std::size_t got = 0;
    while (got < content.bytes.size()) {
      const ssize_t n = read(file.get(), content.bytes.data() + got, content.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return {{}, SystemError(errno)};
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    if (got > limit) return {{}, {Failure::kTooLarge, 0}};
    content.bytes.resize(got);
    return content;
  }

  std::optional<FolderIdentity> Identity() override {
    if (st_.st_ino == 0) return std::nullopt;
    return FolderIdentity{static_cast<std::uint64_t>(st_.st_dev), st_.st_ino,
                          mount_id_.value_or(0)};
  }

  bool RequestsAreRoundTrips() override {
    struct statfs info {};
    return fstatfs(fd_.get(), &info) == 0 && MagicMeansRoundTrips(info.f_type);
  }

  // The NTFS attribute over FUSE is ntfs-3g's, whose daemon runs one request after another.
  bool RequestsAreServedOneAtATime() override {
    struct statfs info {};
    return fstatfs(fd_.get(), &info) == 0 && static_cast<long>(info.f_type) == kFuseMagic &&
           Mechanism() == AttributeMechanism::kNtfsXattr;
  }

 private:
  // Everything the pass changes is on this folder's mount, so this folder's way of keeping the
  // attribute is every such entry's.
  AttributeMechanism Mechanism() {
    if (!mechanism_) {
      Entry self;
      self.dirFd = fd_.get();
      self.name = ".";
      self.st = st_;
      self.mountId = mount_id_;
      mechanism_ = mechanisms_->For(self);
    }
    return *mechanism_;
  }

  // Where Read-Only is kept in the attribute itself (FAT, NTFS, an SMB client mount), the entry's
  // mode is never read and the kernel's copy of its status serves; where Read-Only is the mode's
  // write bit, the mode must be the file system's own.
  static Freshness FreshnessFor(AttributeMechanism mechanism) {
    switch (mechanism) {
      case AttributeMechanism::kFatIoctl:
      case AttributeMechanism::kNtfsXattr:
      case AttributeMechanism::kCifsXattr: return Freshness::kKernelCopyWillDo;
      case AttributeMechanism::kDosAttribText:
      case AttributeMechanism::kNone:
      case AttributeMechanism::kProbeFuse: break;
    }
    return Freshness::kFromFileSystem;
  }

  // Whether a folder open as `fd`, of mount `mountId`, is on this folder's mount. Where the mount
  // cannot be asked, another device still means another mount.
  bool SameMount(const std::optional<std::uint64_t>& mountId, int fd) const {
    if (mountId && mount_id_) return *mountId == *mount_id_;
    struct stat st {};
    return fstat(fd, &st) == 0 && st.st_dev == st_.st_dev;
  }

  // O_DIRECTORY with O_NOFOLLOW refuses a link as ENOTDIR or ELOOP, words that do not say it.
  Error WhyNotOpened(const NativeName& name, int error) const {
    struct stat st {};
    if ((error == ENOTDIR || error == ELOOP) &&
        fstatat(fd_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
      return {Failure::kLink, 0};
    }
    return SystemError(error);
  }

  bool OnThisMount(const Entry& entry) const {
    if (entry.mountId && mount_id_) return *entry.mountId == *mount_id_;
    // statx without mount IDs (before Linux 5.8): only a folder can be a mount point worth
    // asking about, and its open descriptor tells.
    if (entry.st.st_dev != st_.st_dev) return false;
    if (!entry.IsFolder()) return true;
    UniqueFd folder(openat(fd_.get(), entry.name.c_str(),
                           O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    return folder && SameMount(MountIdOf(folder.get()), folder.get());
  }

  UniqueFd fd_;
  struct stat st_ {};
  std::optional<std::uint64_t> mount_id_;
  std::shared_ptr<MechanismCache> mechanisms_;
  std::optional<AttributeMechanism> mechanism_;  // this folder's, once asked
};

// A path longer than PATH_MAX cannot be opened in one call; walk it a component at a time,
// following links on the way as open() would.
UniqueFd OpenLongPath(const std::string& path, int lastFlags) {
  UniqueFd current(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::size_t pos = 0;
  while (current && pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    if (end > pos) {
      std::string component = path.substr(pos, end - pos);
      const bool lastComponent = path.find_first_not_of('/', end) == std::string::npos;
      current = UniqueFd(openat(current.get(), component.c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC | (lastComponent ? lastFlags : 0)));
    }
    pos = end + 1;
  }
  return current;
}

}  // namespace

OpenedDirectory OpenNativeDirectory(const std::string& nativePath, LastLink last) {
  // An empty path names nothing, as open() says of it.
  if (nativePath.empty()) return {nullptr, SystemError(ENOENT)};
  if (nativePath.front() != '/' || nativePath.find('\0') != std::string::npos) {
    return {nullptr, {Failure::kBadName, 0}};
  }
  const int lastFlags = last == LastLink::kRefuse ? O_NOFOLLOW : 0;
  UniqueFd fd(open(nativePath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | lastFlags));
  if (!fd && errno == ENAMETOOLONG) fd = OpenLongPath(nativePath, lastFlags);
  if (!fd) return {nullptr, SystemError(errno)};
  const std::optional<std::uint64_t> mountId = MountIdOf(fd.get());
  return {std::make_unique<PosixDirectory>(std::move(fd), mountId,
                                           std::make_shared<MechanismCache>()),
          {}};
}

}  // namespace lumaveil::fs
