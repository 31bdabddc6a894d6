/*
 * Cuts a folder and a file name, taken as one string, to at most `limit` bytes without splitting a
 * UTF-8 character: PathLabelText keeps the start and PathLabelTail the end. Joined copies only the
 * wanted byte range of the two pieces.
 */
#include "ui/common/path_label_text.h"

#include <algorithm>

#include "common/text_encoding.h"

namespace lumaveil::ui {

namespace {

// Bytes [begin, end) of `folder` followed by `name`.
std::string Joined(std::string_view folder, std::string_view name, std::size_t begin,
                   std::size_t end) {
  std::string text;
  text.reserve(end - begin);
  if (begin < folder.size()) text.append(folder.substr(begin, std::min(end, folder.size()) - begin));
  if (end > folder.size()) {
    // Offset into `name` of the first wanted byte: folder "C:\a\" (5 bytes), name "b.txt" and
    // range [3, 8) give "a\" from the folder, then name bytes [0, 3), "b.t".
    const std::size_t from = std::max(begin, folder.size()) - folder.size();
    text.append(name.substr(from, end - folder.size() - from));
  }
  return text;
}

}  // namespace

std::string PathLabelText(std::string_view folder, std::string_view name, std::size_t limit) {
  const std::size_t size = folder.size() + name.size();
  if (size <= limit) return Joined(folder, name, 0, size);
  // One byte past the limit says whether the limit falls inside a character.
  std::string text = Joined(folder, name, 0, limit + 1);
  text.resize(text::Utf8CutBefore(text, limit));
  return text;
}

std::string PathLabelTail(std::string_view folder, std::string_view name, std::size_t limit) {
  const std::size_t end = folder.size() + name.size();
  // A path no longer than the limit starts at byte 0 and is kept whole.
  std::string text = Joined(folder, name, end > limit ? end - limit : 0, end);
  text.erase(0, text::Utf8CutAfter(text, 0));
  return text;
}

}  // namespace lumaveil::ui
