// What the test helpers that mount file systems share: finding and running the system's tools
// (mkntfs, ntfs-3g, fusermount3, ...), and what a mount tells its test.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace lumaveil::fs::testing {

// The tool's path on PATH or in the system folders; "" when it is not installed.
inline std::string FindTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(std::string(path ? path : "") + ":/usr/sbin:/sbin:/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs a program with its output discarded; true when it exits with 0.
inline bool RunTool(const std::vector<std::string>& args) {
  if (args.empty() || args.front().empty()) return false;
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file system mounted for a test: where, whether it worked, and if not, why.
class TestMount {
 public:
  TestMount(const TestMount&) = delete;
  TestMount& operator=(const TestMount&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Problem() const { return problem_; }
  const std::string& MountPoint() const { return mount_point_; }

 protected:
  TestMount() = default;
  ~TestMount() = default;

  std::string mount_point_;
  std::string problem_;
  bool mounted_ = false;
};

}  // namespace lumaveil::fs::testing
