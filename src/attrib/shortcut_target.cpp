/*
 * Judges a shortcut's target text by its path components, split on either slash and compared in
 * any ASCII case. An interpreter named as the last component is flagged wherever it is, before
 * anything else is looked at. A program or script is flagged only when it is on the drive: a
 * target with a drive letter is looked up from the drive root folder by folder, and other forms
 * are settled from their first characters alone.
 */
#include "attrib/shortcut_target.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "attrib/ascii_case.h"
#include "attrib/decoy_finding.h"
#include "common/text_encoding.h"

namespace lumaveil::attrib {
namespace {

constexpr std::array<std::string_view, 7> kInterpreters = {
    "cmd.exe", "wscript.exe", "cscript.exe", "powershell.exe",
    "mshta.exe", "rundll32.exe", "regsvr32.exe"};
constexpr std::array<std::string_view, 12> kProgramExtensions = {
    ".exe", ".com", ".scr", ".pif", ".bat", ".cmd", ".vbs", ".vbe", ".js", ".jse", ".wsf", ".dll"};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Empty components are dropped, so "E:\\a//b\\" gives "E:", "a", "b"; the loop runs to i == size
// so the last component is pushed too.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool HasDriveLetter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The entry of `folder` whose name is `component` in any case, by its name as stored.
std::optional<fs::DirEntry> FindEntry(fs::Directory& folder, std::string_view component) {
  // "." and ".." never match, so a walk can neither stay in place nor climb above the drive root.
  if (component == "." || component == "..") return std::nullopt;
  for (fs::DirEntry& entry : folder.List().entries) {
    if (EqualsIgnoringAsciiCase(std::string_view(fs::DisplayText(entry.name)), component)) {
      return std::move(entry);
    }
  }
  return std::nullopt;
}

// Whether the components lead, folder by folder and never through a link, from `root` to a
// file (not a folder) beneath it.
bool LeadsToFile(fs::Directory& root, const std::vector<std::string_view>& parts) {
  if (parts.empty()) return false;
  fs::Directory* folder = &root;
  // Once the walk leaves the root, `held` owns the folder being searched; each step replaces it,
  // closing the folder above.
  std::unique_ptr<fs::Directory> held;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::optional<fs::DirEntry> entry = FindEntry(*folder, parts[i]);
    if (!entry) return false;
    if (i + 1 == parts.size()) {
      // An entry of unknown kind counts as a file, so an unclear listing still flags the program.
      return entry->kind == fs::EntryKind::File || entry->kind == fs::EntryKind::Unknown;
    }
    std::unique_ptr<fs::Directory> next = folder->OpenFolder(entry->name).folder;
    if (!next) return false;
    held = std::move(next);
    folder = held.get();
  }
  return false;
}

bool IsOnDrive(std::string_view target, const std::function<fs::Directory*()>& driveRoot) {
  // A leading "%" is an environment variable and two leading separators a share: both are
  // elsewhere.
  if (target.empty() || target.front() == '%') return false;
  if (target.size() >= 2 && IsSeparator(target[0]) && IsSeparator(target[1])) return false;
  if (!HasDriveLetter(target)) return true;
  fs::Directory* root = driveRoot ? driveRoot() : nullptr;
  // Dropping the drive letter, "E:\\x\\run.exe" is looked up as "x" then "run.exe" beneath
  // whatever root `driveRoot` gives, whatever its letter.
  return root && LeadsToFile(*root, Components(target.substr(2)));
}

}  // namespace

bool IsShortcutName(const fs::NativeName& name) {
  // The length test keeps a name that is only ".lnk" out.
  return name.size() > 4 && EndsWithIgnoringAsciiCase(std::basic_string_view<fs::NativeChar>(name), ".lnk");
}

std::string_view InterpreterOf(std::string_view target) {
  const std::vector<std::string_view> parts = Components(target);
  if (parts.empty()) return {};
  for (std::string_view interpreter : kInterpreters) {
    if (EqualsIgnoringAsciiCase(parts.back(), interpreter)) return interpreter;
  }
  return {};
}

std::uint32_t JudgeShortcutTarget(std::string_view target,
                                  const std::function<fs::Directory*()>& driveRoot) {
  if (!InterpreterOf(target).empty()) {
    return static_cast<std::uint32_t>(DecoyReason::kStartsInterpreter);
  }
  const std::vector<std::string_view> parts = Components(target);
  if (parts.empty()) return 0;
  const std::string_view file = parts.back();
  for (std::string_view extension : kProgramExtensions) {
    // The file must have a name before the extension; the first extension that matches decides, so
    // a program off the drive returns 0 at once.
    if (EndsWithIgnoringAsciiCase(file, extension) && file.size() > extension.size()) {
      return IsOnDrive(target, driveRoot)
                 ? static_cast<std::uint32_t>(DecoyReason::kStartsProgramOnDrive)
                 : 0;
    }
  }
  return 0;
}

}  // namespace lumaveil::attrib
