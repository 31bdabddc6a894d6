#include "platform/fs/native_folder.h"

#include <sys/stat.h>

#include <cstdlib>

#include "platform/fs/posix_directory.h"

namespace lumaveil::fs {

std::unique_ptr<Directory> OpenNativeFolder(const NativeName& path) {
  return OpenNativeDirectory(path);
}

NativeName VolumeRootOf(const NativeName& path) {
  // The chosen path may lead through links to the volume; the volume is where it ends.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  NativeName root(resolved);
  std::free(resolved);
  struct stat st {};
  if (stat(root.c_str(), &st) != 0) return {};
  // Up the path while the parent is on the same device: the last such folder is the mount point.
  while (root != "/") {
    const std::size_t slash = root.rfind('/');
    const NativeName parent = slash == 0 ? NativeName("/") : root.substr(0, slash);
    struct stat above {};
    if (stat(parent.c_str(), &above) != 0 || above.st_dev != st.st_dev) break;
    root = parent;
  }
  return root;
}

}  // namespace lumaveil::fs
