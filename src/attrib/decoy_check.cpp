/*
 * Watches the entries a pass reports. Entries that were Hidden or System before the pass, and
 * shortcut files, are filed under the state of their folder; a shortcut is read and its target
 * judged as soon as it arrives. When a folder's own entry comes, everything in it has been heard,
 * so its shortcuts are checked against its hidden names and kept if any reason applies. Finish
 * judges what is still open, sorts the findings by path and hands them over.
 */
#include "attrib/decoy_check.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "attrib/ascii_case.h"
#include "attrib/shortcut_target.h"

namespace lumaveil::attrib {
namespace {

// Either bit alone marks an entry as hidden for the twin check.
constexpr std::uint32_t kWasHidden = fs::attr::kHidden | fs::attr::kSystem;

// The number of the folder at `depth` of a place (the target, depth 0, has none of its own).
std::uint64_t FolderIdAt(const EntryPlace& place, std::size_t depth) {
  // folders[i] is the folder at depth i + 1, so depth 2 reads folders[1].id.
  return depth == 0 ? 0 : place.folders[depth - 1].id;
}

// Whether the attributes the entry had before the pass are known.
bool BeforeIsKnown(fs::AttributeChange::Result result) {
  using Result = fs::AttributeChange::Result;
  // With any other result change.before is not looked at, so such an entry never counts as hidden.
  return result == Result::kChanged || result == Result::kHeldBack ||
         result == Result::kAlreadyRight;
}

}  // namespace

void DecoyCheck::EntryDone(const EntryPlace& place, bool isFolder,
                           const fs::AttributeChange& change, std::uint32_t) {
  const bool wasHidden = BeforeIsKnown(change.result) && (change.before.bits & kWasHidden) != 0;
  // A link named like a shortcut is left alone, like everything the walk does not follow.
  const bool shortcut = !isFolder && change.result != fs::AttributeChange::Result::kLeftAlone &&
                        IsShortcutName(place.name);
  if (wasHidden || shortcut) {
    FolderState& here = StateOf(place);
    if (wasHidden) here.hidden.push_back(place.name);
    if (shortcut) here.shortcuts.push_back(ReadShortcut(place));
  }
  // The folder's state, if it has one, is found by the number of the folder holding it and by its
  // name; with nothing open there is nothing to look up.
  if (isFolder && !open_.empty()) FolderDone(FolderIdAt(place, place.folders.size()), place.name);
}

DecoyCheck::FolderState& DecoyCheck::StateOf(const EntryPlace& place) {
  const std::size_t depth = place.folders.size();
  const std::uint64_t id = FolderIdAt(place, depth);
  // Only a folder's first filed entry creates its state and records its parent and name. The
  // target, at depth 0, has neither and is never entered in open_in_.
  const auto [state, added] = open_.try_emplace(id);
  if (added && depth > 0) {
    state->second.parent = FolderIdAt(place, depth - 1);
    state->second.name = place.folders.back().name;
    open_in_.emplace(state->second.parent, id);
  }
  return state->second;
}

void DecoyCheck::FolderDone(std::uint64_t parent, const fs::NativeName& name) {
  // The done entry gives only its parent's number and its own name, so the children registered
  // under that parent are searched by name. A folder that never got a state matches none of them,
  // and nothing happens.
  const auto [first, last] = open_in_.equal_range(parent);
  for (auto in = first; in != last; ++in) {
    const auto state = open_.find(in->second);
    if (state->second.name != name) continue;
    Judge(state->second);
    // Erasing a judged folder here leaves for Finish only the folders whose own entry never came.
    open_.erase(state);
    open_in_.erase(in);
    return;
  }
}

DecoyFinding DecoyCheck::ReadShortcut(const EntryPlace& place) {
  DecoyFinding finding;
  finding.folders = place.folders;
  finding.name = place.name;
  // The content starts as a failure, so a place without an open folder reads as unreadable.
  fs::FileContent content{{}, {fs::Failure::kOther, 0}};
  if (place.folder) content = place.folder->ReadFile(place.name, kLargestShortcut);
  const std::optional<shortcut::Shortcut> shortcut =
      content.error.Failed() ? std::nullopt : reader_.Read(content.bytes);
  if (!shortcut) {
    finding.Add(DecoyReason::kUnreadable);
    return finding;
  }
  finding.target = shortcut->target;
  finding.arguments = shortcut->arguments;
  // The drive root is handed over as a function, so opening it is left to the judging of this
  // target.
  finding.reasons |= JudgeShortcutTarget(shortcut->target, [this] { return DriveRoot(); });
  return finding;
}

fs::Directory* DecoyCheck::DriveRoot() {
  if (open_drive_root_) {
    // The opener is cleared before it runs, so the root is opened at most once, even when that
    // fails and drive_root_ stays null.
    const RootOpener open = std::exchange(open_drive_root_, nullptr);
    drive_root_ = open().folder;
  }
  return drive_root_.get();
}

void DecoyCheck::Judge(FolderState& state) {
  for (DecoyFinding& finding : state.shortcuts) {
    // The stem is the name without its last four characters: "Photos.lnk" is compared with a
    // hidden "Photos".
    const std::basic_string_view<fs::NativeChar> stem(finding.name.data(), finding.name.size() - 4);
    const bool twin = std::any_of(state.hidden.begin(), state.hidden.end(), [&](const auto& name) {
      // Case is ignored for A-Z only.
      return EqualsIgnoringAsciiCase(std::basic_string_view<fs::NativeChar>(name), stem);
    });
    if (twin) finding.Add(DecoyReason::kNamedLikeHidden);
    // A shortcut with no reason at all is dropped here.
    if (finding.reasons != 0) findings_.push_back(std::move(finding));
  }
}

std::vector<DecoyFinding> DecoyCheck::Finish() {
  // Folders whose own entry never came: Stop, or the target itself.
  for (auto& [id, state] : open_) Judge(state);
  open_.clear();
  open_in_.clear();
  // The walk's order is the file system's and the workers': sorted by path, the list reads the same everywhere.
  std::sort(findings_.begin(), findings_.end(), [](const DecoyFinding& a, const DecoyFinding& b) {
    // Paths are compared component by component, with the finding's own name taking the place
    // after its last folder.
    const auto component = [](const DecoyFinding& finding, std::size_t i) -> const fs::NativeName& {
      return i < finding.folders.size() ? finding.folders[i].name : finding.name;
    };
    // Going one past the shorter folder list reaches that path's own name: folders [X] with name f
    // against folders [X, Y] compares X with X, then f with Y.
    const std::size_t length = std::min(a.folders.size(), b.folders.size()) + 1;
    for (std::size_t i = 0; i < length; ++i) {
      if (component(a, i) != component(b, i)) return component(a, i) < component(b, i);
    }
    // When every compared component is equal, the path with fewer folders comes first.
    return a.folders.size() < b.folders.size();
  });
  // The findings are handed over and the list is left empty.
  return std::exchange(findings_, {});
}

}  // namespace lumaveil::attrib
