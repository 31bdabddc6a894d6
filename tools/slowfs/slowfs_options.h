// What slowfs is asked for on its command line: the folder it passes through to, how long each
// request waits before it is answered, and which folders' listings break part-way.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace slowfs {

struct Options {
  std::string source;      // the folder shown at the mount point, as an absolute path
  std::string mountPoint;
  std::chrono::milliseconds latency{0};
  // Folder (relative to the source, "" for its root) -> entries listed before the listing fails
  // with EIO, as on a medium that dies while it is read.
  std::map<std::string, std::size_t> failingListings;
  bool foreground = false;  // -f: stay attached instead of returning once the mount is ready
};

// A command line that cannot be followed, with the reason to print.
struct UsageError {
  std::string message;
};

// Parses everything after the program's name. The source must exist: it is resolved here,
// before the daemon leaves the working folder.
std::variant<Options, UsageError> ParseOptions(const std::vector<std::string>& args);

// A folder path relative to the source in the one form the listings are looked up by: no
// leading, trailing or doubled slashes and no "." steps; the root is "".
std::string NormalFolder(const std::string& path);

extern const char kUsage[];

}  // namespace slowfs
