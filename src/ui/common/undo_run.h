// Undo Last Scan as both windows run it: like a pass of Scan, with Scan and the four boxes
// locked, StopFlag cleared before and raised after, the count on the counter and Stop heard
// between entries; then the outcome line of what it did.
#pragma once

#include "attrib/pass_host.h"
#include "platform/fs/file_system.h"
#include "ui/common/failure_list.h"
#include "ui/common/outcome_line.h"
#include "ui/common/undo_offer.h"

namespace lumaveil::ui {

OutcomeLine RunUndo(const UndoOffer& offer, fs::DirectoryOpener& fileSystem,
                    attrib::ScanHost& host, FailureList& failures);

}  // namespace lumaveil::ui
