#include "platform/fs/posix_entry.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/fs/posix_xattr_at.h"

namespace lumaveil::fs {
namespace {

// Without the *at calls, the folder is reached through its descriptor's entry in /proc and the
// name looked up in it by the l* calls, which do not follow it either.
std::string PathThroughFolder(const Entry& entry) {
  if (entry.dirFd == AT_FDCWD) return entry.name;
  return "/proc/self/fd/" + std::to_string(entry.dirFd) + "/" + entry.name;
}

// The same number on every architecture with the common system call table.
constexpr long kFchmodat2 = 452;

// /proc/self/fd, open once for the process. A held descriptor's entry there is the kernel's own
// link to the inode the descriptor holds, so following it reaches that inode whatever its names
// lead to by now, and looking it up in the open folder costs one name where the path
// "/proc/self/fd/N" costs five and a link to read. The folder is this process's table of
// descriptors: a child of fork() has a table of its own, so it drops the one it inherited
// (ForgetProcFdFolder) and opens its own when it first needs it.
constexpr int kNotOpened = -1;
std::atomic<int> proc_fd_folder{kNotOpened};

void ForgetProcFdFolder() {
  const int inherited = proc_fd_folder.exchange(kNotOpened);
  if (inherited >= 0) close(inherited);
}

// The open /proc/self/fd folder; -1 where it cannot be opened (no /proc mounted), which is asked
// again next time rather than kept, since a lack of descriptors may be what it was.
int ProcFdFolder() {
  const int kept = proc_fd_folder.load(std::memory_order_acquire);
  if (kept >= 0) return kept;
  // Before the folder is kept, so that no child of fork() can keep the parent's.
  static const bool forgotten_in_children = pthread_atfork(nullptr, nullptr, ForgetProcFdFolder) == 0;
  if (!forgotten_in_children) return -1;
  const int opened = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return -1;
  // Only the kernel's own /proc has entries that lead to the inode a descriptor holds; a folder
  // of files mounted in its place would lead to whatever they name.
  struct statfs info {};
  if (fstatfs(opened, &info) != 0 || info.f_type != PROC_SUPER_MAGIC) {
    close(opened);
    return -1;
  }
  int expected = kNotOpened;
  if (proc_fd_folder.compare_exchange_strong(expected, opened, std::memory_order_acq_rel)) {
    return opened;
  }
  close(opened);  // another thread kept its own first
  return expected;
}

// The name of the descriptor `fd` in /proc/self/fd.
struct FdName {
  char text[16] = {};
};

FdName NameOf(int fd) {
  FdName name;
  std::to_chars(name.text, name.text + sizeof name.text - 1, fd);
  return name;
}

// The path in /proc that leads to what the descriptor `fd` holds, for the calls that take a
// path alone.
std::string ProcPathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Runs `call` on the entry in /proc/self/fd (open as `folder`, named `name`) of the inode
// `pinned` holds, which is never a link, so that following the entry reaches that inode itself.
// A descriptor that is held has its entry there: no folder or no such entry means /proc is not
// mounted, and the change is refused for what it is rather than made by the inode's name.
template <typename Call>
int ThroughProc(int pinned, Call call) {
  const int folder = ProcFdFolder();
  if (folder >= 0 && call(folder, NameOf(pinned).text) == 0) return 0;
  if (folder < 0 || errno == ENOENT) errno = EOPNOTSUPP;
  return -1;
}

void FillStat(const struct statx& sx, struct stat& st) {
  st = {};
  st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  st.st_ino = sx.stx_ino;
  st.st_mode = sx.stx_mode;
  st.st_nlink = sx.stx_nlink;
  st.st_uid = sx.stx_uid;
  st.st_gid = sx.stx_gid;
  st.st_size = static_cast<off_t>(sx.stx_size);
  st.st_mtim = {sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec};
  st.st_ctim = {sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec};
  st.st_atim = {sx.stx_atime.tv_sec, sx.stx_atime.tv_nsec};
}

std::optional<std::uint64_t> MountIdFromFdInfo(int fd) {
  std::optional<std::uint64_t> id;
  const std::string path = "/proc/self/fdinfo/" + std::to_string(fd);
  if (std::FILE* info = std::fopen(path.c_str(), "re")) {
    char line[128];
    while (std::fgets(line, sizeof line, info)) {
      unsigned long long parsed = 0;
      if (std::sscanf(line, "mnt_id: %llu", &parsed) == 1) {
        id = parsed;
        break;
      }
    }
    std::fclose(info);
  }
  return id;
}

}  // namespace

std::optional<Entry> OpenEntry(int dirFd, const std::string& name, Freshness freshness) {
  constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_MNT_ID;
  int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
  if (freshness == Freshness::kKernelCopyWillDo) flags |= AT_STATX_DONT_SYNC;
  // ntfs-3g answers the first look-up after it changed an entry's type with EIO; the next works.
  for (int attempt = 0; attempt < 2; ++attempt) {
    struct statx sx {};
    if (statx(dirFd, name.c_str(), flags, kWanted, &sx) == 0) {
      Entry entry;
      entry.dirFd = dirFd;
      entry.name = name;
      FillStat(sx, entry.st);
      if (sx.stx_mask & STATX_MNT_ID) entry.mountId = sx.stx_mnt_id;
      return entry;
    }
    if (errno != EIO) break;
  }
  return std::nullopt;
}

ssize_t GetEntryXattr(const Entry& entry, const char* attribute, void* value, std::size_t size) {
  if (KernelHasXattrAt()) {
    return GetXattrAt(entry.dirFd, entry.name.c_str(), attribute, value, size);
  }
  return lgetxattr(PathThroughFolder(entry).c_str(), attribute, value, size);
}

int SetEntryXattr(const Entry& entry, const char* attribute, const void* value,
                  std::size_t size) {
  if (KernelHasXattrAt()) {
    return SetXattrAt(entry.dirFd, entry.name.c_str(), attribute, value, size);
  }
  return lsetxattr(PathThroughFolder(entry).c_str(), attribute, value, size, 0);
}

std::optional<std::uint32_t> GetEntryXattrU32(const Entry& entry, const char* attribute) {
  std::uint32_t value = 0;
  if (GetEntryXattr(entry, attribute, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
    return std::nullopt;
  }
  return value;
}

bool SetEntryXattrU32(const Entry& entry, const char* attribute, std::uint32_t value) {
  return SetEntryXattr(entry, attribute, &value, sizeof value) == 0;
}

UniqueFd PinEntry(const Entry& entry) {
  UniqueFd pinned(openat(entry.dirFd, entry.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (!pinned) return pinned;
  struct stat st {};
  if (fstat(pinned.get(), &st) != 0) return UniqueFd();
  if (st.st_dev != entry.st.st_dev || st.st_ino != entry.st.st_ino || S_ISLNK(st.st_mode)) {
    errno = ESTALE;
    return UniqueFd();
  }
  return pinned;
}

// fchmod() refuses an O_PATH descriptor. fchmodat2 (Linux 6.6) changes the inode itself with
// AT_EMPTY_PATH; before it, the descriptor's entry in /proc leads to the same inode.
int ChmodPinned(int pinned, mode_t mode) {
  if (syscall(kFchmodat2, pinned, "", mode, AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOSYS && errno != EINVAL && errno != EPERM) return -1;
  return ThroughProc(pinned, [mode](int folder, const char* name) {
    return fchmodat(folder, name, mode, 0);
  });
}

// fsetxattr() refuses an O_PATH descriptor too, and so do the *xattrat calls with AT_EMPTY_PATH.
// They do take the descriptor's entry in the open /proc/self/fd folder; without them only a path
// reaches it, and "/proc/self/fd/N" leads to the same inode.
int SetPinnedXattr(int pinned, const char* attribute, const void* value, std::size_t size) {
  return ThroughProc(pinned, [&](int folder, const char* name) {
    if (KernelHasXattrAt()) {
      return SetXattrAt(folder, name, attribute, value, size, LastLink::kFollow);
    }
    return setxattr(ProcPathOf(pinned).c_str(), attribute, value, size, 0);
  });
}

int RemovePinnedXattr(int pinned, const char* attribute) {
  return ThroughProc(pinned, [&](int folder, const char* name) {
    if (KernelHasXattrAt()) return RemoveXattrAt(folder, name, attribute, LastLink::kFollow);
    return removexattr(ProcPathOf(pinned).c_str(), attribute);
  });
}

UniqueFd OpenEntryData(const Entry& entry) {
  if (entry.IsSpecial()) return UniqueFd();
  const UniqueFd pinned = PinEntry(entry);
  struct stat st {};
  if (!pinned || fstat(pinned.get(), &st) != 0 ||
      (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))) {
    return UniqueFd();
  }
  const int folder = ProcFdFolder();
  if (folder < 0) return UniqueFd();
  return UniqueFd(openat(folder, NameOf(pinned.get()).text,
                         O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

std::optional<std::uint64_t> MountIdOf(int fd) {
  struct statx sx {};
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) == 0 && (sx.stx_mask & STATX_MNT_ID)) {
    return sx.stx_mnt_id;
  }
  // Before Linux 5.8 statx does not tell the mount; /proc has it since 3.15.
  return MountIdFromFdInfo(fd);
}

}  // namespace lumaveil::fs
