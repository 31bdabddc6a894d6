#include "slowfs_operations.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace slowfs {
namespace {

// Each request first waits as long as a round trip to the storage would take, then answers.
const Source& Answering() {
  const auto* source = static_cast<const Source*>(fuse_get_context()->private_data);
  if (source->options.latency.count() > 0) std::this_thread::sleep_for(source->options.latency);
  return *source;
}

// The request's path relative to the source folder; "." for the mount's root.
const char* Relative(const char* path) { return path[1] == '\0' ? "." : path + 1; }

// The source's own path of an entry, for the calls that take no descriptor (the xattr ones).
std::string Full(const Source& source, const char* path) {
  return source.options.source + (path[1] == '\0' ? "" : path);
}

int Result(int returned) { return returned < 0 ? -errno : 0; }

// A listing is read whole when the folder is opened, so that the position the kernel asks for
// next is simply an index into it, and a listing set to fail does so at an exact entry.
struct Listing {
  struct Item {
    std::string name;
    ino_t inode;
    unsigned char type;
  };
  std::vector<Item> items;
  std::size_t failAfter = std::numeric_limits<std::size_t>::max();
};

Listing* ListingOf(fuse_file_info* fi) { return reinterpret_cast<Listing*>(fi->fh); }

void* Init(fuse_conn_info* connection, fuse_config* config) {
  // Look-ups and listings in one folder go to the source side by side, not one at a time.
  if (connection->capable & FUSE_CAP_PARALLEL_DIROPS) {
    connection->want |= FUSE_CAP_PARALLEL_DIROPS;
  }
  // Inode numbers are the source's, so an identity check by device and inode sees what the
  // source holds. The kernel keeps looked-up names and attributes for a second, as the SMB
  // client does for a share; every request that does reach slowfs waits for the latency.
  config->use_ino = 1;
  return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* fi) {
  const Source& source = Answering();
  if (fi) return Result(fstat(static_cast<int>(fi->fh), st));
  return Result(fstatat(source.folderFd, Relative(path), st, AT_SYMLINK_NOFOLLOW));
}

int ReadLink(const char* path, char* buffer, size_t size) {
  const Source& source = Answering();
  const ssize_t length = readlinkat(source.folderFd, Relative(path), buffer, size - 1);
  if (length < 0) return -errno;
  buffer[length] = '\0';
  return 0;
}

int MakeNode(const char* path, mode_t mode, dev_t device) {
  return Result(mknodat(Answering().folderFd, Relative(path), mode, device));
}

int MakeFolder(const char* path, mode_t mode) {
  return Result(mkdirat(Answering().folderFd, Relative(path), mode));
}

int Unlink(const char* path) { return Result(unlinkat(Answering().folderFd, Relative(path), 0)); }

int RemoveFolder(const char* path) {
  return Result(unlinkat(Answering().folderFd, Relative(path), AT_REMOVEDIR));
}

int SymLink(const char* target, const char* path) {
  return Result(symlinkat(target, Answering().folderFd, Relative(path)));
}

int Rename(const char* from, const char* to, unsigned int flags) {
  const Source& source = Answering();
  return Result(renameat2(source.folderFd, Relative(from), source.folderFd, Relative(to), flags));
}

int Link(const char* from, const char* to) {
  const Source& source = Answering();
  return Result(linkat(source.folderFd, Relative(from), source.folderFd, Relative(to), 0));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* fi) {
  const Source& source = Answering();
  if (fi) return Result(fchmod(static_cast<int>(fi->fh), mode));
  return Result(fchmodat(source.folderFd, Relative(path), mode, AT_SYMLINK_NOFOLLOW));
}

int ChangeOwner(const char* path, uid_t user, gid_t group, fuse_file_info* fi) {
  const Source& source = Answering();
  if (fi) return Result(fchown(static_cast<int>(fi->fh), user, group));
  return Result(fchownat(source.folderFd, Relative(path), user, group, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char* path, off_t size, fuse_file_info* fi) {
  const Source& source = Answering();
  if (fi) return Result(ftruncate(static_cast<int>(fi->fh), size));
  const int fd = openat(source.folderFd, Relative(path), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -errno;
  const int result = Result(ftruncate(fd, size));
  close(fd);
  return result;
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info* fi) {
  const Source& source = Answering();
  if (fi) return Result(futimens(static_cast<int>(fi->fh), times));
  return Result(utimensat(source.folderFd, Relative(path), times, AT_SYMLINK_NOFOLLOW));
}

int OpenAs(const char* path, int flags, mode_t mode, fuse_file_info* fi) {
  const int fd = openat(Answering().folderFd, Relative(path), flags | O_NOFOLLOW | O_CLOEXEC,
                        mode);
  if (fd < 0) return -errno;
  fi->fh = static_cast<std::uint64_t>(fd);
  return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* fi) {
  return OpenAs(path, fi->flags | O_CREAT, mode, fi);
}

int Open(const char* path, fuse_file_info* fi) { return OpenAs(path, fi->flags, 0, fi); }

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  Answering();
  const ssize_t done = pread(static_cast<int>(fi->fh), buffer, size, offset);
  return done < 0 ? -errno : static_cast<int>(done);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
  Answering();
  const ssize_t done = pwrite(static_cast<int>(fi->fh), buffer, size, offset);
  return done < 0 ? -errno : static_cast<int>(done);
}

int StatFs(const char*, struct statvfs* st) { return Result(fstatvfs(Answering().folderFd, st)); }

int Release(const char*, fuse_file_info* fi) {
  Answering();
  return Result(close(static_cast<int>(fi->fh)));
}

int Sync(const char*, int dataOnly, fuse_file_info* fi) {
  Answering();
  const int fd = static_cast<int>(fi->fh);
  return Result(dataOnly ? fdatasync(fd) : fsync(fd));
}

int SetXattr(const char* path, const char* name, const char* value, size_t size, int flags) {
  const Source& source = Answering();
  return Result(lsetxattr(Full(source, path).c_str(), name, value, size, flags));
}

int GetXattr(const char* path, const char* name, char* value, size_t size) {
  const Source& source = Answering();
  const ssize_t length = lgetxattr(Full(source, path).c_str(), name, value, size);
  return length < 0 ? -errno : static_cast<int>(length);
}

int ListXattr(const char* path, char* list, size_t size) {
  const Source& source = Answering();
  const ssize_t length = llistxattr(Full(source, path).c_str(), list, size);
  return length < 0 ? -errno : static_cast<int>(length);
}

int RemoveXattr(const char* path, const char* name) {
  const Source& source = Answering();
  return Result(lremovexattr(Full(source, path).c_str(), name));
}

int OpenFolder(const char* path, fuse_file_info* fi) {
  const Source& source = Answering();
  const int fd = openat(source.folderFd, Relative(path),
                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* folder = fdopendir(fd);
  if (!folder) {
    const int error = errno;
    close(fd);
    return -error;
  }
  auto* listing = new Listing;
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") listing->items.push_back({name, entry->d_ino, entry->d_type});
  }
  const int error = errno;
  closedir(folder);
  if (error != 0) {
    delete listing;
    return -error;
  }
  const auto& failing = source.options.failingListings;
  if (auto rule = failing.find(NormalFolder(path)); rule != failing.end()) {
    listing->failAfter = rule->second;
  }
  fi->fh = reinterpret_cast<std::uint64_t>(listing);
  return 0;
}

// The kernel asks from `offset` on; each entry carries the offset of the one after it. A
// listing set to fail answers EIO to the first request that would go past its last good entry.
int ReadFolder(const char*, void* buffer, fuse_fill_dir_t fill, off_t offset,
               fuse_file_info* fi, fuse_readdir_flags) {
  Answering();
  const Listing& listing = *ListingOf(fi);
  const auto first = static_cast<std::size_t>(offset);
  if (first >= listing.failAfter) return -EIO;
  for (std::size_t i = first; i < listing.items.size() && i < listing.failAfter; ++i) {
    struct stat st {};
    st.st_ino = listing.items[i].inode;
    st.st_mode = static_cast<mode_t>(DTTOIF(listing.items[i].type));
    if (fill(buffer, listing.items[i].name.c_str(), &st, static_cast<off_t>(i + 1),
             static_cast<fuse_fill_dir_flags>(0)) != 0) {
      break;
    }
  }
  return 0;
}

int ReleaseFolder(const char*, fuse_file_info* fi) {
  Answering();
  delete ListingOf(fi);
  return 0;
}

fuse_operations MakeOperations() {
  fuse_operations ops{};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.readlink = ReadLink;
  ops.mknod = MakeNode;
  ops.mkdir = MakeFolder;
  ops.unlink = Unlink;
  ops.rmdir = RemoveFolder;
  ops.symlink = SymLink;
  ops.rename = Rename;
  ops.link = Link;
  ops.chmod = ChangeMode;
  ops.chown = ChangeOwner;
  ops.truncate = Truncate;
  ops.utimens = SetTimes;
  ops.create = Create;
  ops.open = Open;
  ops.read = Read;
  ops.write = Write;
  ops.statfs = StatFs;
  ops.release = Release;
  ops.fsync = Sync;
  ops.setxattr = SetXattr;
  ops.getxattr = GetXattr;
  ops.listxattr = ListXattr;
  ops.removexattr = RemoveXattr;
  ops.opendir = OpenFolder;
  ops.readdir = ReadFolder;
  ops.releasedir = ReleaseFolder;
  return ops;
}

}  // namespace

const fuse_operations& Operations() {
  static const fuse_operations ops = MakeOperations();
  return ops;
}

}  // namespace slowfs
