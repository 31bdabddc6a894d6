#include "platform/fs/native_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "platform/fs/posix_directory.h"
#include "platform/fs/posix_entry.h"
#include "platform/fs/posix_unique_fd.h"

namespace lumaveil::fs {
namespace {

// What tells one mount from another: its mount ID where the kernel tells it (a bind mount shares
// its device with the folder it hides), its device otherwise.
std::optional<std::uint64_t> MountOf(const NativeName& path) {
  const UniqueFd fd(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return std::nullopt;
  if (const std::optional<std::uint64_t> id = MountIdOf(fd.get())) return *id;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_dev) | (std::uint64_t{1} << 63);
}

}  // namespace

OpenedDirectory OpenNativeFolder(const NativeName& path, LastLink last) {
  return OpenNativeDirectory(path, last);
}

NativeName SystemVolumeRoot() { return "/"; }

NativeName VolumeRootOf(const NativeName& path) {
  // The chosen path may lead through links to the volume; the volume is where it ends.
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) return {};
  NativeName root(resolved);
  std::free(resolved);
  const std::optional<std::uint64_t> mount = MountOf(root);
  if (!mount) return {};
  // Up the path while the parent is on the same mount: the last such folder is its mount point.
  while (root != "/") {
    const std::size_t slash = root.rfind('/');
    const NativeName parent = slash == 0 ? NativeName("/") : root.substr(0, slash);
    if (MountOf(parent) != mount) break;
    root = parent;
  }
  return root;
}

}  // namespace lumaveil::fs
