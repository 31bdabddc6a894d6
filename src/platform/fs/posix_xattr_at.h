// Extended attribute calls relative to an open folder: getxattrat, setxattrat and removexattrat,
// which Linux 6.13 added and the C library may not know yet.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "platform/fs/native_folder.h"

namespace lumaveil::fs {

// Whether this kernel (and any sandbox around the process) has the calls; asked once.
bool KernelHasXattrAt();
// getxattr(2), setxattr(2) and removexattr(2) of `name` in the folder open as `dirFd`: their
// results, with errno. A link as `name` is never followed unless `last` says so, which only the
// entries of /proc/self/fd call for (they lead to the inode a held descriptor holds).
ssize_t GetXattrAt(int dirFd, const char* name, const char* attribute, void* value,
                   std::size_t size, LastLink last = LastLink::kRefuse);
int SetXattrAt(int dirFd, const char* name, const char* attribute, const void* value,
               std::size_t size, LastLink last = LastLink::kRefuse);
int RemoveXattrAt(int dirFd, const char* name, const char* attribute,
                  LastLink last = LastLink::kRefuse);

}  // namespace lumaveil::fs
