// Undo Last Scan as both windows run it: offered while nothing runs and this user's newest
// journal can be undone; a click asks first, naming the folder, the time and the number of
// changes; on Yes the undo runs like a pass of Scan, with Scan and the four boxes locked,
// StopFlag cleared before and raised after, the count on the counter and Stop heard between
// entries; then the outcome line of what it did. The window only shows its box and runs the
// undo on its thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "attrib/journal_store.h"
#include "attrib/pass_host.h"
#include "platform/fs/file_system.h"
#include "ui/common/failure_list.h"
#include "ui/common/outcome_line.h"
#include "ui/common/pass_closing.h"
#include "ui/common/undo_offer.h"

namespace lumaveil::ui {

OutcomeLine RunUndo(const UndoOffer& offer, fs::DirectoryOpener& file_system,
                    attrib::ScanHost& host, FailureList& failures);

// Whether the menu item is offered now.
bool UndoOffered(const PassClosing& closing,
                 const std::optional<attrib::JournalStore>& journals);

// What a click of Undo Last Scan asks of the window it is in.
struct UndoWindow {
  // The Yes/No box titled "Undo Last Scan", Yes the default: true on Yes.
  std::function<bool(const std::string& question)> ask;
  // Enables or greys the menu item.
  std::function<void(bool offered)> offer;
  // Runs `undo` as Scan's handler, through the window's PassClosing with its event pump
  // restarted: false when the window was closed meanwhile.
  std::function<bool(const std::function<void()>& undo)> run;
  std::function<void(const OutcomeLine& line)> show;
};

// The click: nothing while a pass runs; when nothing can be undone (any more) the item is
// refreshed; else the question, and on Yes the undo, its outcome line, and the item refreshed.
void UndoLastScan(const PassClosing& closing,
                  const std::optional<attrib::JournalStore>& journals,
                  fs::DirectoryOpener& file_system, attrib::ScanHost& host,
                  FailureList& failures, const UndoWindow& window);

}  // namespace lumaveil::ui
