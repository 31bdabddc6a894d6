#include "platform/fs/drive_form.h"

#include <string_view>

namespace lumaveil::fs {
namespace {

// Compared as code units before any narrowing: a wide unit such as U+0141 must not pass for the
// 'A' in its low byte.
template <typename Char>
std::optional<DriveHead> Parse(std::basic_string_view<Char> text) {
  if (text.size() < 2 || text[1] != Char(':')) return std::nullopt;
  const Char first = text[0];
  const bool upper = first >= Char('A') && first <= Char('Z');
  const bool lower = first >= Char('a') && first <= Char('z');
  if (!upper && !lower) return std::nullopt;
  DriveHead head;
  head.letter = static_cast<char>(upper ? first : first - Char('a') + Char('A'));
  head.absolute = text.size() == 2 || IsDriveFormSeparator(static_cast<char32_t>(text[2]));
  return head;
}

}  // namespace

std::optional<DriveHead> ParseDriveHead(std::string_view text) { return Parse(text); }

std::optional<DriveHead> ParseDriveHead(std::wstring_view text) { return Parse(text); }

}  // namespace lumaveil::fs
