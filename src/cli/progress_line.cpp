#include "cli/progress_line.h"

#include <cstdio>

#include "common/text_encoding.h"

namespace lumaveil::cli {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(250);
constexpr std::size_t kWidth = 79;  // fits an 80-column terminal without wrapping

// Keeps the end of a long folder path, which says more than its start; cuts at a character.
std::string Tail(const std::string& text, std::size_t room) {
  if (text.size() <= room) return text;
  return "..." + text.substr(text::Utf8CutAfter(text, text.size() - (room > 3 ? room - 3 : 0)));
}

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, Clock clock)
    : out_(out), clock_(std::move(clock)), start_(clock_()), redraws_(kInterval) {
  // A pass over in a quarter second leaves no line behind.
  redraws_.Mark(start_);
}

void ProgressLine::Update(std::uint64_t entries, const std::function<std::string()>& folder) {
  const auto now = clock_();
  if (!redraws_.Allow(now)) return;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  char head[64];
  std::snprintf(head, sizeof head, "%llu entries, %.0f/s  ",
                static_cast<unsigned long long>(entries), seconds > 0 ? entries / seconds : 0.0);
  std::string line = head;
  line += Tail(folder(), kWidth > line.size() ? kWidth - line.size() : 0);
  const std::size_t columns = text::Utf8CharacterCount(line);
  // Spaces, not a terminal's erase command, so that every console shows it alike.
  if (columns < width_) line.append(width_ - columns, ' ');
  out_ << '\r' << line << std::flush;
  width_ = columns;
}

void ProgressLine::Clear() {
  if (width_ == 0) return;
  out_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  width_ = 0;
}

}  // namespace lumaveil::cli
