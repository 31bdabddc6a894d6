/*
 * Runs Undo Last Scan for a window. The click asks first, locks the controls, undoes the journal
 * through a WindowUndo watcher and shows the outcome line. UndoOffered and the click both read the
 * newest journal from the store afresh each time.
 */
#include "ui/common/undo_run.h"

#include "attrib/attempt.h"

namespace lumaveil::ui {

namespace {

// Locking greys Scan and the four boxes, and unlocking enables them again; each call goes through
// its own Attempt.
void Lock(attrib::ScanHost& host, bool locked) {
  attrib::Attempt([&] { host.SetScanEnabled(!locked); });
  for (const attrib::Attribute box : attrib::kAttributes) {
    attrib::Attempt([&] { host.SetBoxEnabled(box, !locked); });
  }
}

}  // namespace

OutcomeLine RunUndo(const UndoOffer& offer, fs::DirectoryOpener& file_system,
                    attrib::ScanHost& host, FailureList& failures) {
  // Cleared first, so the outcome line lists only this undo's failures.
  failures.Clear();
  Lock(host, true);
  attrib::Attempt([&] { host.SetStopRequested(false); });
  WindowUndo watcher(host, failures);
  attrib::UndoOutcome outcome;
  attrib::Attempt([&] { outcome = attrib::UndoJournal(offer.journal, file_system, watcher); });
  attrib::Attempt([&] { host.PumpEvents(); });
  attrib::Attempt([&] { host.SetStopRequested(true); });
  Lock(host, false);
  return UndoOutcomeLine(outcome, offer.journal, failures);
}

bool UndoOffered(const PassClosing& closing,
                 const std::optional<attrib::JournalStore>& journals) {
  return !closing.PassRunning() && journals && NewestUndo(*journals);
}

void UndoLastScan(const PassClosing& closing,
                  const std::optional<attrib::JournalStore>& journals,
                  fs::DirectoryOpener& file_system, attrib::ScanHost& host,
                  FailureList& failures, const UndoWindow& window) {
  if (closing.PassRunning()) return;
  const std::optional<UndoOffer> offer = journals ? NewestUndo(*journals) : std::nullopt;
  // The journal may have been undone or removed since the menu opened, so the item is refreshed
  // instead of asking.
  if (!offer) {
    window.offer(UndoOffered(closing, journals));
    return;
  }
  if (!window.ask(UndoQuestion(*offer))) return;
  window.offer(false);
  OutcomeLine line;
  // When the window was closed during the undo, nothing more is shown or refreshed.
  if (!window.run([&] { line = RunUndo(*offer, file_system, host, failures); })) return;
  window.show(line);
  window.offer(UndoOffered(closing, journals));
}

}  // namespace lumaveil::ui
