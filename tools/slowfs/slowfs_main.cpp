// slowfs: a folder shown at a mount point, each request answered after a latency, some
// listings failing part-way. For the benchmarks and tests of passes over slow or dying storage.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "slowfs_operations.h"
#include "slowfs_options.h"

namespace {

constexpr char kMountOptions[] = "fsname=slowfs,subtype=slowfs,default_permissions";
// Enough threads that every request a pass may have in flight is answered at once.
constexpr unsigned kMaxThreads = 256;

struct LoopConfigDeleter {
  void operator()(fuse_loop_config* config) const { fuse_loop_cfg_destroy(config); }
};

// Mounts, leaves the foreground unless asked not to, and serves requests until unmounted.
int Serve(slowfs::Source& source, const char* programName) {
  std::vector<std::string> argStrings = {programName, "-o", kMountOptions};
  std::vector<char*> argv;
  for (std::string& arg : argStrings) argv.push_back(arg.data());
  fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
  fuse* fs = fuse_new(&args, &slowfs::Operations(), sizeof(fuse_operations), &source);
  // fuse_new may have copied the arguments to add its own; it keeps none of them.
  fuse_opt_free_args(&args);
  if (!fs) return 1;
  int result = 1;
  if (fuse_mount(fs, source.options.mountPoint.c_str()) == 0) {
    // Only now, with the mount in place, does the starting process return (without -f), so
    // whoever started slowfs may use the mount at once.
    fuse_session* session = fuse_get_session(fs);
    if (fuse_daemonize(source.options.foreground ? 1 : 0) == 0 &&
        fuse_set_signal_handlers(session) == 0) {
      std::unique_ptr<fuse_loop_config, LoopConfigDeleter> loop(fuse_loop_cfg_create());
      fuse_loop_cfg_set_max_threads(loop.get(), kMaxThreads);
      result = fuse_loop_mt(fs, loop.get()) == 0 ? 0 : 1;
      fuse_remove_signal_handlers(session);
    }
    fuse_unmount(fs);
  }
  fuse_destroy(fs);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = slowfs::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* error = std::get_if<slowfs::UsageError>(&parsed)) {
    std::fprintf(stderr, "slowfs: %s\n%s", error->message.c_str(), slowfs::kUsage);
    return 2;
  }
  slowfs::Source source{std::get<slowfs::Options>(parsed)};
  source.folderFd = open(source.options.source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (source.folderFd < 0) {
    std::fprintf(stderr, "slowfs: cannot open %s: %s\n", source.options.source.c_str(),
                 std::strerror(errno));
    return 1;
  }
  return Serve(source, argv[0]);
}
