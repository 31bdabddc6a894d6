// The shortcut fixtures (data/*.lnk, made by data/make_shortcuts.sh) as bytes, wherever the
// test program runs: from the source tree, or next to the program under Wine.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace lumaveil::shortcut::testing {

inline std::filesystem::path ShortcutFixtureFolder() {
#ifdef _WIN32
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / "shortcut_data";
#else
  return LUMAVEIL_SHORTCUT_DATA;
#endif
}

// The fixture's bytes; empty when it is missing.
inline std::string ShortcutFixture(const std::string& name) {
  std::ifstream in(ShortcutFixtureFolder() / name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace lumaveil::shortcut::testing
