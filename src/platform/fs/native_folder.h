// Opening a folder by its native path (bytes off Windows, UTF-16 on Windows), as a command line
// names it and a journal keeps it.
#pragma once

#include <memory>

#include "platform/fs/file_system.h"

namespace lumaveil::fs {

// Whether a link (or junction) as the path's last component leads on: the user's own path may
// name a link; the folder a journal recorded must be that very folder, never a link put there
// since.
enum class LastLink { kFollow, kRefuse };

// The folder at an absolute native path, open for a pass, or why it is not: missing, not a
// folder, unreadable. Links on the way to it are followed (the user chose that path), the last
// one only as `last` says; from there on nothing is.
OpenedDirectory OpenNativeFolder(const NativeName& path, LastLink last = LastLink::kFollow);

// The root folder of the volume the system runs from: "/" off Windows, the Windows folder's
// drive (C:\) on Windows.
NativeName SystemVolumeRoot();

// The root of the volume that holds the folder at an absolute native path (a mount point off
// Windows, "C:\\" or a share's root on Windows), where a drive keeps its autorun.inf; empty when
// it cannot be found.
NativeName VolumeRootOf(const NativeName& path);

}  // namespace lumaveil::fs
