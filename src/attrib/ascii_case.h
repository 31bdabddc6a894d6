// Comparing names the way Windows does for the names a virus and a shortcut use: letters A-Z
// match a-z, every other character only itself. Works on native names (bytes or UTF-16) and on
// UTF-8 text alike.
#pragma once

#include <string_view>

namespace lumaveil::attrib {

template <typename Char>
constexpr Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

template <typename Char>
bool EqualsIgnoringAsciiCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Whether `text` ends with `suffix`, which is lower-case ASCII.
template <typename Char>
bool EndsWithIgnoringAsciiCase(std::basic_string_view<Char> text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  const std::size_t start = text.size() - suffix.size();
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    if (AsciiLower(text[start + i]) != Char(suffix[i])) return false;
  }
  return true;
}

}  // namespace lumaveil::attrib
