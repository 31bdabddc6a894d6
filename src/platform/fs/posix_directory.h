// The POSIX side of open folder handles.
#pragma once

#include <memory>
#include <string>

#include "platform/fs/file_system.h"
#include "platform/fs/native_folder.h"

namespace lumaveil::fs {

// Opens the folder at a native absolute path for the attribute pass, or says why not: missing,
// not a folder, unreadable. Links on the way to it are followed (the user chose that path), the
// last one only as `last` says; from there on nothing is.
OpenedDirectory OpenNativeDirectory(const std::string& nativePath,
                                    LastLink last = LastLink::kFollow);

}  // namespace lumaveil::fs
