// slowfs (tools/slowfs) mounted over a source folder in a fresh temporary folder for as long as
// the object lives; for the tests and benchmarks of passes over slow or failing storage. The
// program's path comes from the build (lumaveil_uses_slowfs in tools/slowfs/CMakeLists.txt).
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/fs/posix_run_tool.h"

#ifndef LUMAVEIL_SLOWFS_PROGRAM
#error "the target that mounts slowfs needs lumaveil_uses_slowfs() in its CMakeLists.txt"
#endif

namespace lumaveil::fs::testing {

struct SlowFsOptions {
  int latencyMs = 0;  // how long each request waits before it is answered
  // Folder relative to the source ("" for the root) and the entries listed before its listing
  // fails with EIO.
  std::vector<std::pair<std::string, std::size_t>> failingListings;
};

class SlowFsMount : public TestMount {
 public:
  explicit SlowFsMount(const std::string& source, const SlowFsOptions& options = {}) {
    const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
      problem_ = std::string("/dev/fuse cannot be opened here (") + std::strerror(errno) + ")";
      // CI runs as root with FUSE installed: there a missing /dev/fuse is a fault, not a skip.
      device_unusable_ = !(std::getenv("CI") && geteuid() == 0);
      return;
    }
    close(fuse);
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumaveil-slowfs-XXXXXX";
    if (!mkdtemp(folder.data())) {
      problem_ = "cannot make a mount point";
      return;
    }
    mount_point_ = folder;
    std::vector<std::string> args = {LUMAVEIL_SLOWFS_PROGRAM, "--source", source,
                                     "--latency-ms", std::to_string(options.latencyMs)};
    for (const auto& [path, entries] : options.failingListings) {
      args.insert(args.end(), {"--fail-listing", path + ":" + std::to_string(entries)});
    }
    args.push_back(mount_point_);
    // slowfs returns once the mount is in place.
    mounted_ = RunTool(args);
    if (!mounted_) problem_ = "slowfs could not mount " + source + " on " + mount_point_;
  }
  ~SlowFsMount() {
    if (mounted_ && !RunTool({FindTool("fusermount3"), "-u", mount_point_}) &&
        umount(mount_point_.c_str()) != 0) {
      RunTool({FindTool("fusermount3"), "-u", "-z", mount_point_});
    }
    if (!mount_point_.empty()) rmdir(mount_point_.c_str());
  }
  // Why this machine cannot mount FUSE at all, for a test to skip with; "" where it can, and
  // then a mount that fails is a failure.
  std::string SkipReason() const { return device_unusable_ ? problem_ : ""; }

 private:
  bool device_unusable_ = false;
};

}  // namespace lumaveil::fs::testing
