/*
 * Converts between drive-form text and native paths. ParseDrivePath turns text into a letter and
 * resolved names, Text and Name turn that back into text, and PathMap joins the names onto the
 * mount point recorded for the letter. Letters are upper-cased when the map is built; the parsed
 * letter is then compared as it is.
 */
#include "platform/fs/posix_path_map.h"

#include <algorithm>

#include "platform/fs/drive_form.h"

namespace lumaveil::fs {
namespace {

// Names between separators with "." and empty names dropped and ".." taking one name back;
// ".." at the top stays at the top, as Windows resolves it.
std::vector<std::string> ResolveNames(std::string_view text) {
  std::vector<std::string> names;
  std::size_t pos = 0;
  // Using <= reads the name after the last separator too. For example, "\a\..\..\b" gives "", "a",
  // "..", ".." and "b", which resolve to {b}.
  while (pos <= text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !IsDriveFormSeparator(text[end])) ++end;
    const std::string_view name = text.substr(pos, end - pos);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.emplace_back(name);
    }
    pos = end + 1;
  }
  return names;
}

// Only ASCII letters change; every other byte is returned as it is.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string DrivePath::Text() const {
  std::string text{letter, ':'};
  // A drive root keeps its backslash: no names gives "C:\", and {a, b} gives "C:\a\b".
  if (names.empty()) return text + '\\';
  for (const std::string& name : names) text += '\\' + name;
  return text;
}

std::string DrivePath::Name() const { return names.empty() ? std::string() : names.back(); }

bool HasDriveForm(const NativeName& name) {
  return name.find('\\') == NativeName::npos && name.find('\0') == NativeName::npos &&
         text::IsValidUtf8(name);
}

std::optional<DrivePath> ParseDrivePath(std::string_view text) {
  const std::optional<DriveHead> head = ParseDriveHead(text);
  if (!head || !head->absolute) return std::nullopt;
  DrivePath path;
  path.letter = head->letter;
  // Skipping two characters drops the letter and colon. The separator that follows becomes an
  // empty name, which is dropped.
  path.names = ResolveNames(text.substr(2));
  // One unfit name rejects the whole path rather than being skipped.
  if (!std::all_of(path.names.begin(), path.names.end(), HasDriveForm)) return std::nullopt;
  return path;
}

PathMap::PathMap(std::vector<Mount> mounts) {
  for (Mount& m : mounts) mounts_.push_back({Upper(m.letter), std::move(m.mountPoint)});
}

std::optional<std::string> PathMap::ToNative(const DrivePath& path) const {
  const auto mount = std::find_if(mounts_.begin(), mounts_.end(),
                                  [&](const Mount& m) { return m.letter == path.letter; });
  if (mount == mounts_.end() || mount->mountPoint.empty()) return std::nullopt;
  std::string native = mount->mountPoint;
  for (const std::string& name : path.names) {
    // This avoids a doubled slash: mount "/" with {a} gives "/a", and "/mnt/x" with {a, b} gives
    // "/mnt/x/a/b".
    if (!native.ends_with('/')) native += '/';
    native += name;
  }
  return native;
}

}  // namespace lumaveil::fs
