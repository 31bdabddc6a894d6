/*
 * Reads an autorun.inf. The text is first decoded to UTF-8 by its byte-order mark. It is then
 * walked line by line, tracking whether the current section is [autorun] or a dotted variant of
 * it, and the values of the keys that start something are collected. CheckAutorun lists the drive
 * root for an entry named autorun.inf in any case and reads at most kLargestAutorun bytes of it.
 * It turns the commands found, or a failed read, into a finding.
 */
#include "attrib/autorun_inf.h"

#include "attrib/ascii_case.h"
#include "common/text_encoding.h"

namespace lumaveil::attrib {
namespace {

// The file's text as UTF-8: UTF-16 (little-endian, as Windows writes it) by its byte-order
// mark, UTF-8 by its mark, ANSI otherwise.
std::string AsUtf8(std::string_view content) {
  if (content.size() >= 2 && content[0] == '\xFF' && content[1] == '\xFE') {
    std::wstring wide;
    // Bytes after the mark are joined in pairs, low byte first, and an odd last byte is dropped: a
    // 7-byte file gives 2 characters, and its last byte is ignored.
    for (std::size_t i = 2; i + 1 < content.size(); i += 2) {
      wide += static_cast<wchar_t>(static_cast<unsigned char>(content[i]) |
                                   (static_cast<unsigned char>(content[i + 1]) << 8));
    }
    return text::DisplayText(std::wstring_view(wide));
  }
  if (content.substr(0, 3) == "\xEF\xBB\xBF") return text::DisplayText(content.substr(3));
  return text::AnsiToUtf8(content);
}

std::string_view Trimmed(std::string_view text) {
  // Only spaces, tabs and carriage returns are trimmed; the carriage return is what a CRLF line
  // keeps after the split on '\n'.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsAutorunSection(std::string_view name) {
  constexpr std::string_view kAutorun = "autorun";
  if (name.size() < kAutorun.size() ||
      !EqualsIgnoringAsciiCase(name.substr(0, kAutorun.size()), kAutorun)) {
    return false;
  }
  // The name must be exactly "autorun" or go on with a dot: "autorun.amd64" matches, "autorunx"
  // does not.
  return name.size() == kAutorun.size() || name[kAutorun.size()] == '.';
}

bool StartsSomething(std::string_view key) {
  if (EqualsIgnoringAsciiCase(key, std::string_view("open")) ||
      EqualsIgnoringAsciiCase(key, std::string_view("shellexecute"))) {
    return true;
  }
  constexpr std::string_view kShell = "shell\\";
  return key.size() > kShell.size() &&
         EqualsIgnoringAsciiCase(key.substr(0, kShell.size()), kShell) &&
         EndsWithIgnoringAsciiCase(key, "\\command");
}

}  // namespace

std::vector<std::string> AutorunCommands(std::string_view content) {
  const std::string text = AsUtf8(content);
  std::vector<std::string> commands;
  bool inAutorun = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = Trimmed(std::string_view(text).substr(pos, end - pos));
    // On a last line without a newline, end is the text's size, so pos becomes size + 1 and the
    // loop ends.
    pos = end + 1;
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // The bracketed name is trimmed, so "[ autorun ]" counts; a header with no ']' puts every
      // following line outside the section until the next header.
      inAutorun = close != std::string_view::npos && IsAutorunSection(Trimmed(line.substr(1, close - 1)));
      continue;
    }
    // Only the first '=' splits the line, so a value may itself hold '='.
    const std::size_t equals = line.find('=');
    if (!inAutorun || equals == std::string_view::npos) continue;
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // A starting key with an empty value adds nothing.
    if (!value.empty() && StartsSomething(Trimmed(line.substr(0, equals)))) {
      commands.emplace_back(value);
    }
  }
  return commands;
}

std::optional<DecoyFinding> CheckAutorun(fs::Directory& driveRoot) {
  for (const fs::DirEntry& entry : driveRoot.List().entries) {
    // An entry of unknown kind is read as well, while a folder of that name is skipped.
    if (entry.kind != fs::EntryKind::File && entry.kind != fs::EntryKind::Unknown) continue;
    if (!EqualsIgnoringAsciiCase(std::string_view(fs::DisplayText(entry.name)),
                                 std::string_view("autorun.inf"))) {
      continue;
    }
    DecoyFinding finding;
    finding.name = entry.name;
    finding.atDriveRoot = true;
    const fs::FileContent content = driveRoot.ReadFile(entry.name, kLargestAutorun);
    // A failed read ends the search at once with kUnreadable and an empty target.
    if (content.error.Failed()) {
      finding.Add(DecoyReason::kUnreadable);
      return finding;
    }
    for (const std::string& command : AutorunCommands(content.bytes)) {
      // Commands are joined with "; ": the commands "a" and "b" give the target "a; b".
      finding.target += (finding.target.empty() ? "" : "; ") + command;
    }
    // A matching file that starts nothing does not end the search; the loop goes on to any later
    // entry whose name matches.
    if (!finding.target.empty()) {
      finding.Add(DecoyReason::kAutorunStarts);
      return finding;
    }
  }
  return std::nullopt;
}

}  // namespace lumaveil::attrib
