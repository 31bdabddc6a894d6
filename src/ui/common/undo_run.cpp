#include "ui/common/undo_run.h"

#include "attrib/attempt.h"

namespace lumaveil::ui {

namespace {

void Lock(attrib::ScanHost& host, bool locked) {
  attrib::Attempt([&] { host.SetScanEnabled(!locked); });
  for (const attrib::Attribute box : attrib::kAttributes) {
    attrib::Attempt([&] { host.SetBoxEnabled(box, !locked); });
  }
}

}  // namespace

OutcomeLine RunUndo(const UndoOffer& offer, fs::DirectoryOpener& fileSystem,
                    attrib::ScanHost& host, FailureList& failures) {
  failures.Clear();
  Lock(host, true);
  attrib::Attempt([&] { host.SetStopRequested(false); });
  WindowUndo watcher(host, failures);
  attrib::UndoOutcome outcome;
  attrib::Attempt([&] { outcome = attrib::UndoJournal(offer.journal, fileSystem, watcher); });
  attrib::Attempt([&] { host.PumpEvents(); });
  attrib::Attempt([&] { host.SetStopRequested(true); });
  Lock(host, false);
  return UndoOutcomeLine(outcome, offer.journal, failures);
}

}  // namespace lumaveil::ui
