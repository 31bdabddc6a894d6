// A shortcut reader for the engine's tests, standing in for liblnk and the shell: its
// "shortcuts" are the text "lnk:<target>|<arguments>"; anything else cannot be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/shortcut/shortcut_reader.h"

namespace lumaveil::attrib::testing {

class FakeShortcutReader : public shortcut::ShortcutReader {
 public:
  std::optional<shortcut::Shortcut> Read(std::string_view bytes) override {
    if (bytes.substr(0, 4) != "lnk:") return std::nullopt;
    const std::size_t bar = bytes.find('|');
    if (bar == std::string_view::npos) return shortcut::Shortcut{std::string(bytes.substr(4)), ""};
    return shortcut::Shortcut{std::string(bytes.substr(4, bar - 4)),
                              std::string(bytes.substr(bar + 1))};
  }
};

}  // namespace lumaveil::attrib::testing
