// One thing that looks like a decoy a virus left, and why: what the check after a pass (and
// lumaveil-cli --check-decoys) names, and every front end shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrib/pass_observer.h"
#include "platform/fs/file_system.h"

namespace lumaveil::attrib {

// Why an entry looks like a decoy; one entry may have several reasons.
enum class DecoyReason : std::uint32_t {
  kStartsInterpreter = 1 << 0,     // a shortcut to a command interpreter or script host
  kStartsProgramOnDrive = 1 << 1,  // a shortcut to a program or script on the same drive
  kNamedLikeHidden = 1 << 2,       // a shortcut named like an entry beside it that was hidden
  kUnreadable = 1 << 3,            // it could not be read, so it cannot be called harmless
  kAutorunStarts = 1 << 4,         // an autorun.inf that starts something
};

struct DecoyFinding {
  // The folders from the pass's target down to the entry's folder (empty for an entry of the
  // target itself), and its name. With `atDriveRoot`, the entry is at the root of the target's
  // drive instead (an autorun.inf), which may be above the target.
  std::vector<PlaceFolder> folders;
  fs::NativeName name;
  bool atDriveRoot = false;
  std::uint32_t reasons = 0;  // DecoyReason bits
  // A shortcut's target and arguments, or what an autorun.inf starts; UTF-8 as stored, so
  // anything may be in them.
  std::string target;
  std::string arguments;

  bool Has(DecoyReason reason) const { return (reasons & static_cast<std::uint32_t>(reason)) != 0; }
  void Add(DecoyReason reason) { reasons |= static_cast<std::uint32_t>(reason); }
};

}  // namespace lumaveil::attrib
