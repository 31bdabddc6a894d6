/*
 * Turns the command-line words into an Options value, or a UsageError whose message can be
 * printed. Each folder named in a fail-listing rule is checked and then stored in NormalFolder
 * form, so later lookups by normalized path find it. The source is checked last and is resolved to
 * an absolute path.
 */
#include "slowfs_options.h"

#include <climits>
#include <cstdlib>
#include <charconv>
#include <sstream>
#include <system_error>

namespace slowfs {
namespace {

// A whole decimal number, nothing before or after it.
template <typename Number>
bool ParseCount(const std::string& text, Number* value) {
  const char* end = text.data() + text.size();
  // from_chars accepts no sign and no spaces, and it fails on overflow. With "12ms" it stops at
  // 'm', so stop != end and the word is rejected.
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

const char kUsage[] =
    "usage: slowfs --source DIR [--latency-ms N] [--fail-listing REL_PATH:N]... [-f] MOUNTPOINT\n"
    "  --latency-ms N              answer each request after N milliseconds (default 0)\n"
    "  --fail-listing REL_PATH:N   the folder's listing fails with EIO after N entries\n"
    "  -f                          stay in the foreground\n";

std::string NormalFolder(const std::string& path) {
  std::string normal;
  std::istringstream steps(path);
  // Empty and "." steps are dropped, so "./a//b/" becomes "a/b", and "." becomes "". A ".." step
  // would be kept, which is why ParseOptions rejects it first.
  for (std::string step; std::getline(steps, step, '/');) {
    if (step.empty() || step == ".") continue;
    if (!normal.empty()) normal += '/';
    normal += step;
  }
  return normal;
}

std::variant<Options, UsageError> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool takesValue =
        arg == "--source" || arg == "--latency-ms" || arg == "--fail-listing";
    // This check comes before any args[++i], so the value read after the option is always in
    // range.
    if (takesValue && i + 1 == args.size()) return UsageError{arg + " needs a value"};
    if (arg == "--source") {
      options.source = args[++i];
    } else if (arg == "--latency-ms") {
      unsigned milliseconds = 0;
      if (!ParseCount(args[++i], &milliseconds)) {
        return UsageError{"--latency-ms takes a whole number of milliseconds, not '" + args[i] +
                          "'"};
      }
      options.latency = std::chrono::milliseconds(milliseconds);
    } else if (arg == "--fail-listing") {
      const std::string& rule = args[++i];
      // The search finds the last colon, so folder names may contain colons: "a:b:3" gives folder
      // "a:b" and the count 3.
      const auto colon = rule.rfind(':');
      std::size_t entries = 0;
      if (colon == std::string::npos || !ParseCount(rule.substr(colon + 1), &entries)) {
        return UsageError{"--fail-listing takes REL_PATH:N, not '" + rule + "'"};
      }
      const std::string folder = rule.substr(0, colon);
      // Wrapping the folder in slashes catches ".." as the first, last or only step. For example,
      // "a/.." becomes "/a/../".
      if (folder.starts_with('/') || ("/" + folder + "/").find("/../") != std::string::npos) {
        return UsageError{"--fail-listing names a folder inside the source, not '" + folder +
                          "'"};
      }
      // A later rule for the same folder replaces the earlier one.
      options.failingListings[NormalFolder(folder)] = entries;
    } else if (arg == "-f") {
      options.foreground = true;
    } else if (arg.starts_with('-')) {
      return UsageError{"unknown option " + arg};
    } else if (options.mountPoint.empty()) {
      options.mountPoint = arg;
    } else {
      return UsageError{"one mount point only, not also '" + arg + "'"};
    }
  }
  if (options.source.empty() || options.mountPoint.empty()) {
    return UsageError{"both --source and a mount point are needed"};
  }
  char resolved[PATH_MAX];
  if (!realpath(options.source.c_str(), resolved)) {
    return UsageError{"cannot find the source folder " + options.source};
  }
  options.source = resolved;
  return options;
}

}  // namespace slowfs
