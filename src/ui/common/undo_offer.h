// Undo Last Scan: the newest journal of this user, offered while it has not been undone, and the
// question the window asks before undoing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "attrib/journal_format.h"
#include "attrib/journal_store.h"

namespace lumaveil::ui {

struct UndoOffer {
  std::filesystem::path journal;
  attrib::JournalHeader header;
  std::uint64_t changes = 0;  // the records it holds
};

// The newest journal in `store`, unless it was undone already or cannot be read. Only the
// journal's head is read when its header gives the count of its records.
std::optional<UndoOffer> NewestUndo(const attrib::JournalStore& store);

// "Undo the scan of D:\target of 2026-12-13 06:01:02? ..." naming the folder, the time and the
// number of changes.
std::string UndoQuestion(const UndoOffer& offer);

}  // namespace lumaveil::ui
