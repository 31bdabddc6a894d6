// The one routine that lists a folder on POSIX, for the folder tree's paths and the pass's
// handles alike.
#pragma once

#include "platform/fs/file_system.h"

namespace lumaveil::fs {

// Every entry of the folder open as `dirFd` but "." and "..". The kind comes from the
// listing or, where the file system leaves it out, from a look that does not follow a link;
// an entry gone by then is Unknown. `dirFd` stays open.
Listing ListOpenFolder(int dirFd);

}  // namespace lumaveil::fs
