#include "platform/fs/posix_mechanism_cache.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <utility>

#include "platform/fs/mountinfo.h"
#include "platform/fs/posix_ntfs_attributes.h"

namespace lumaveil::fs {

MechanismCache::MechanismCache() : MechanismCache([] { return ReadMountInfo(); }) {}

MechanismCache::MechanismCache(MountInfoReader reader) : reader_(std::move(reader)) {}

AttributeMechanism MechanismCache::For(const Entry& entry) {
  const dev_t device = entry.st.st_dev;
  std::lock_guard lock(mutex_);
  if (auto found = by_device_.find(device); found != by_device_.end()) return found->second;

  AttributeMechanism mechanism;
  auto fsType = FsTypeOfDevice(ParseMountInfo(reader_()), major(device), minor(device));
  if (fsType) {
    mechanism = MechanismForFsType(*fsType);
  } else {
    // The folder holding the entry is on the same file system, and open.
    struct statfs info {};
    const int asked = entry.dirFd == AT_FDCWD ? statfs(entry.name.c_str(), &info)
                                              : fstatfs(entry.dirFd, &info);
    mechanism = asked == 0 ? MechanismForMagic(info.f_type) : AttributeMechanism::kDosAttribText;
  }
  if (mechanism == AttributeMechanism::kProbeFuse) {
    // ntfs-3g is the FUSE file system that answers with an NTFS attribute value. Other FUSE file
    // systems may still keep user extended attributes; if not, setting fails.
    mechanism = ReadNtfsAttrib(entry) ? AttributeMechanism::kNtfsXattr
                                      : AttributeMechanism::kDosAttribText;
  }
  by_device_.emplace(device, mechanism);
  return mechanism;
}

}  // namespace lumaveil::fs
