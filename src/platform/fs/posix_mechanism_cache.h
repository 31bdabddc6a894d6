// The attribute mechanism of each device a pass meets, looked up once per device.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "platform/fs/posix_entry.h"
#include "platform/fs/posix_fs_type.h"

namespace lumaveil::fs {

// The mechanism of each device met during a pass, looked up once per device; mountinfo is read
// again for every new device, since mounts come and go. The workers of one pass share it.
class MechanismCache {
 public:
  using MountInfoReader = std::function<std::string()>;
  MechanismCache();
  explicit MechanismCache(MountInfoReader reader);

  AttributeMechanism For(const Entry& entry);

 private:
  MountInfoReader reader_;
  std::mutex mutex_;
  std::map<dev_t, AttributeMechanism> by_device_;
};

}  // namespace lumaveil::fs
