/*
 * Wraps the getxattrat, setxattrat and removexattrat system calls, which name a file relative to a
 * folder descriptor and carry the value, size and flags in a struct. KernelHasXattrAt probes once
 * whether the calls exist. The wrappers return the raw syscall result, which is negative with
 * errno set on failure.
 */
#include "platform/fs/posix_xattr_at.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace lumaveil::fs {
namespace {

// The numbers are the same on every architecture with the common system call table.
#ifndef __NR_setxattrat
#define __NR_setxattrat 463
#endif
#ifndef __NR_getxattrat
#define __NR_getxattrat 464
#endif
#ifndef __NR_removexattrat
#define __NR_removexattrat 466
#endif

// The kernel reads this struct through a pointer together with its sizeof, so the layout and field
// order must stay as they are. value carries the buffer address as a 64-bit integer.
struct XattrArgs {
  std::uint64_t value;
  std::uint32_t size;
  std::uint32_t flags;
};

// Any value other than kFollow leaves the last link unfollowed.
int FlagsFor(LastLink last) { return last == LastLink::kFollow ? 0 : AT_SYMLINK_NOFOLLOW; }

}  // namespace

bool KernelHasXattrAt() {
  // A function-local static is initialized once, even with several threads calling at the same
  // time.
  static const bool has = [] {
    XattrArgs args{0, 0, 0};
    const long result = syscall(__NR_getxattrat, AT_FDCWD, "/", AT_SYMLINK_NOFOLLOW,
                                "user.lumaveil-probe", &args, sizeof args);
    // A sandbox's filter may answer EPERM for a call it does not know.
    return result >= 0 || (errno != ENOSYS && errno != EPERM && errno != EINVAL);
  }();
  return has;
}

ssize_t GetXattrAt(int dirFd, const char* name, const char* attribute, void* value,
                   std::size_t size, LastLink last) {
  XattrArgs args{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
  return static_cast<ssize_t>(
      syscall(__NR_getxattrat, dirFd, name, FlagsFor(last), attribute, &args, sizeof args));
}

int SetXattrAt(int dirFd, const char* name, const char* attribute, const void* value,
               std::size_t size, LastLink last) {
  XattrArgs args{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
  return static_cast<int>(
      syscall(__NR_setxattrat, dirFd, name, FlagsFor(last), attribute, &args, sizeof args));
}

int RemoveXattrAt(int dirFd, const char* name, const char* attribute, LastLink last) {
  // Unlike get and set, remove takes no argument struct.
  return static_cast<int>(syscall(__NR_removexattrat, dirFd, name, FlagsFor(last), attribute));
}

}  // namespace lumaveil::fs
