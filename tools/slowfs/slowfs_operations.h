// The file system itself: every request is passed through to the source folder, relative to
// its open descriptor and never following a link there (the kernel follows links itself, in
// the mount), after the configured latency. Requests are served by many threads at once.
#pragma once

#include <fuse3/fuse.h>

#include "slowfs_options.h"

namespace slowfs {

// What every request reads; set up before the mount and never changed afterwards, so the
// threads share it without a lock.
struct Source {
  Options options;
  int folderFd = -1;  // the source folder, opened before the daemon leaves the working folder
};

// The operations, which find their Source in fuse_get_context()->private_data.
const fuse_operations& Operations();

}  // namespace slowfs
