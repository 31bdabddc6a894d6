// Reading a Windows shortcut (.lnk): what it starts and with which arguments, as the system's
// own reader sees it (liblnk off Windows, the shell's IShellLinkW on Windows). The reader takes
// the file's bytes, so it reads exactly the file the caller opened, through whatever safe
// means the caller used, and never opens anything by path itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumaveil::shortcut {

// A shortcut's target and arguments, UTF-8, as stored (environment variables not expanded).
// `target` is empty for a shortcut that names no path (a link to a shell object).
struct Shortcut {
  std::string target;
  std::string arguments;
};

class ShortcutReader {
 public:
  virtual ~ShortcutReader() = default;
  // nullopt when the bytes are no shortcut the reader can make sense of (damaged, cut short).
  virtual std::optional<Shortcut> Read(std::string_view bytes) = 0;
};

// This platform's reader.
std::unique_ptr<ShortcutReader> CreateShortcutReader();

}  // namespace lumaveil::shortcut
