// The Windows side of open folder handles.
#pragma once

#include <memory>
#include <string>

#include "platform/fs/file_system.h"
#include "platform/fs/native_folder.h"

namespace lumaveil::fs {

// Opens the folder at an extended-length path ("\\?\C:\...") for the attribute pass, or says
// why not: missing, not a folder, unreadable. Junctions on the way to it are followed (the
// user chose that path), the last one only as `last` says; from there on nothing is.
OpenedDirectory OpenWin32Directory(const std::wstring& extendedPath,
                                   LastLink last = LastLink::kFollow);

}  // namespace lumaveil::fs
