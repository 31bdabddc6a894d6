// Shortcuts read with liblnk, from memory through a libbfio memory range.
#include <libbfio.h>
#include <liblnk.h>

#include <cstdint>
#include <vector>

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

class LnkFile {
 public:
  LnkFile() { liblnk_file_initialize(&file_, nullptr); }
  ~LnkFile() {
    if (open_) liblnk_file_close(file_, nullptr);
    if (file_) liblnk_file_free(&file_, nullptr);
    if (io_) libbfio_handle_free(&io_, nullptr);
  }
  LnkFile(const LnkFile&) = delete;
  LnkFile& operator=(const LnkFile&) = delete;

  bool Open(std::string_view bytes) {
    // libbfio takes a writable pointer but only reads through a handle opened for reading.
    auto* data = reinterpret_cast<std::uint8_t*>(const_cast<char*>(bytes.data()));
    open_ = file_ && libbfio_memory_range_initialize(&io_, nullptr) == 1 &&
            libbfio_memory_range_set(io_, data, bytes.size(), nullptr) == 1 &&
            liblnk_file_open_file_io_handle(file_, io_, LIBLNK_OPEN_READ, nullptr) == 1;
    return open_;
  }
  liblnk_file_t* get() { return file_; }

 private:
  liblnk_file_t* file_ = nullptr;
  libbfio_handle_t* io_ = nullptr;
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
