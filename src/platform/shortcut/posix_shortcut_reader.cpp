// Shortcuts read with liblnk, through a descriptor of an anonymous file holding the bytes: a read
// from a descriptor ends where the bytes end, whereas libbfio's reads from memory run past the
// end of a shortcut cut short.
#include <liblnk.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/posix_unique_fd.h"
#include "platform/shortcut/shortcut_reader.h"

namespace lumaveil::shortcut {
namespace {

// One string of the file through liblnk's size-then-value pair: "" when the file has none,
// nullopt when liblnk fails to read it.
using SizeGetter = int (*)(liblnk_file_t*, std::size_t*, liblnk_error_t**);
using ValueGetter = int (*)(liblnk_file_t*, std::uint8_t*, std::size_t, liblnk_error_t**);

std::optional<std::string> Text(liblnk_file_t* file, SizeGetter size, ValueGetter value) {
  std::size_t length = 0;
  const int has = size(file, &length, nullptr);
  if (has == 0 || (has == 1 && length == 0)) return std::string();
  if (has != 1) return std::nullopt;
  std::vector<std::uint8_t> buffer(length);
  if (value(file, buffer.data(), buffer.size(), nullptr) != 1) return std::nullopt;
  // The length counts the closing NUL.
  std::string text(reinterpret_cast<const char*>(buffer.data()), buffer.size());
  text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
  return text;
}

// An anonymous file holding `bytes`; an invalid descriptor when it cannot be made.
fs::UniqueFd FileOf(std::string_view bytes) {
  fs::UniqueFd fd(memfd_create("lumaveil-shortcut", MFD_CLOEXEC));
  for (std::size_t written = 0; fd && written < bytes.size();) {
    const ssize_t n = write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fs::UniqueFd();
    written += static_cast<std::size_t>(n);
  }
  return fd;
}

class LnkFile {
 public:
  LnkFile() { liblnk_file_initialize(&file_, nullptr); }
  ~LnkFile() {
    if (open_) liblnk_file_close(file_, nullptr);
    if (file_) liblnk_file_free(&file_, nullptr);
  }
  LnkFile(const LnkFile&) = delete;
  LnkFile& operator=(const LnkFile&) = delete;

  // liblnk opens by name: the descriptor's own name in /proc, which reopens that very file.
  bool Open(std::string_view bytes) {
    data_ = FileOf(bytes);
    if (!file_ || !data_) return false;
    const std::string name = "/proc/self/fd/" + std::to_string(data_.get());
    open_ = liblnk_file_open(file_, name.c_str(), LIBLNK_OPEN_READ, nullptr) == 1;
    return open_;
  }
  liblnk_file_t* get() { return file_; }

 private:
  liblnk_file_t* file_ = nullptr;
  fs::UniqueFd data_;
  bool open_ = false;
};

class LiblnkReader final : public ShortcutReader {
 public:
  std::optional<Shortcut> Read(std::string_view bytes) override {
    if (bytes.empty()) return std::nullopt;
    LnkFile file;
    if (!file.Open(bytes)) return std::nullopt;
    // The target as Windows would start it: the local path, else the share's path, else the
    // path relative to the shortcut, else the one with environment variables.
    const std::pair<SizeGetter, ValueGetter> places[] = {
        {liblnk_file_get_utf8_local_path_size, liblnk_file_get_utf8_local_path},
        {liblnk_file_get_utf8_network_path_size, liblnk_file_get_utf8_network_path},
        {liblnk_file_get_utf8_relative_path_size, liblnk_file_get_utf8_relative_path},
        {liblnk_file_get_utf8_environment_variables_location_size,
         liblnk_file_get_utf8_environment_variables_location},
    };
    Shortcut shortcut;
    for (const auto& [size, value] : places) {
      const std::optional<std::string> path = Text(file.get(), size, value);
      if (!path) return std::nullopt;
      if (!path->empty()) {
        shortcut.target = *path;
        break;
      }
    }
    const std::optional<std::string> arguments =
        Text(file.get(), liblnk_file_get_utf8_command_line_arguments_size,
             liblnk_file_get_utf8_command_line_arguments);
    if (!arguments) return std::nullopt;
    shortcut.arguments = *arguments;
    return shortcut;
  }
};

}  // namespace

std::unique_ptr<ShortcutReader> CreateShortcutReader() { return std::make_unique<LiblnkReader>(); }

}  // namespace lumaveil::shortcut
