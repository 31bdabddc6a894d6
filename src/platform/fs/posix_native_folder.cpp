#include "platform/fs/native_folder.h"

#include "platform/fs/posix_directory.h"

namespace lumaveil::fs {

OpenedDirectory OpenNativeFolder(const NativeName& path, LastLink last) {
  return OpenNativeDirectory(path, last);
}

NativeName SystemVolumeRoot() { return "/"; }

}  // namespace lumaveil::fs
