// A fresh NTFS image made with mkntfs and mounted with ntfs-3g for as long as the object lives;
// shared by the ntfs-3g file-system tests, the pass's tests and the pass's benchmark.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/fs/posix_run_tool.h"

namespace lumaveil::fs::testing {

class NtfsImage : public TestMount {
 public:
  // `folder` must exist and stay while the object lives; the image and mount point go in it.
  // A non-empty `label` names the volume.
  NtfsImage(const std::string& folder, long long bytes, const std::string& label = "") {
    mount_point_ = folder + "/ntfs";
    const std::string mkntfs = FindTool("mkntfs");
    const std::string ntfs3g = FindTool("ntfs-3g");
    if (mkntfs.empty() || ntfs3g.empty()) {
      problem_ = "mkntfs or ntfs-3g is not installed";
      return;
    }
    const std::string image = folder + "/ntfs.img";
    const int fd = open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ftruncate(fd, bytes) == 0;
    if (fd >= 0) close(fd);
    std::vector<std::string> format = {mkntfs, "-F", "-f", "-q"};
    if (!label.empty()) format.insert(format.end(), {"-L", label});
    format.push_back(image);
    if (!sized || !RunTool(format) ||
        mkdir(mount_point_.c_str(), 0755) != 0 || !RunTool({ntfs3g, image, mount_point_})) {
      problem_ = "cannot make or mount an NTFS image with ntfs-3g";
      return;
    }
    mounted_ = true;
  }
  ~NtfsImage() {
    if (mounted_ && umount(mount_point_.c_str()) != 0) {
      RunTool({FindTool("fusermount"), "-u", "-z", mount_point_});
    }
  }
  // Whether the tools are there at all; when they are, a mount that fails is a failure.
  bool ToolsMissing() const { return !mounted_ && problem_.starts_with("mkntfs"); }
};

}  // namespace lumaveil::fs::testing
