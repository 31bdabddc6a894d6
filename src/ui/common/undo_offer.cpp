#include "ui/common/undo_offer.h"

#include <fstream>
#include <string_view>

#include "attrib/outcome_text.h"
#include "platform/fs/own_files.h"

namespace lumaveil::ui {
namespace {

// Enough for the header of any journal but one of a target path longer than this.
constexpr std::size_t kHeadBytes = 64 * 1024;

std::optional<std::string> ReadHead(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(kHeadBytes, '\0');
  file.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(file.gcount()));
  return bytes;
}

}  // namespace

std::optional<UndoOffer> NewestUndo(const attrib::JournalStore& store) {
  const auto journals = store.Journals();
  if (journals.empty()) return std::nullopt;
  UndoOffer offer{journals.front(), {}, 0};
  // A journal the undo would refuse (another user's, one others may write, no regular file) is
  // not offered; checked first, so that no FIFO is ever opened for reading.
  if (fs::ReadOwnFile(offer.journal, attrib::kJournalBytesCap, false).problem !=
      fs::OwnFileProblem::kNone) {
    return std::nullopt;
  }
  std::optional<std::string> bytes = ReadHead(offer.journal);
  if (!bytes) return std::nullopt;
  auto read = attrib::DecodeJournal(*bytes);
  const bool counted =
      read.contents && read.contents->header.state != attrib::JournalState::kWriting;
  if (!counted && bytes->size() == kHeadBytes) {
    // The head holds neither the header whole nor the count: the records are counted.
    fs::OwnFileRead whole = attrib::ReadJournalFile(offer.journal);
    if (whole.problem != fs::OwnFileProblem::kNone) return std::nullopt;
    bytes = std::move(whole.bytes);
    read = attrib::DecodeJournal(*bytes);
  }
  if (!read.contents || read.contents->header.state == attrib::JournalState::kUndone) {
    return std::nullopt;
  }
  offer.header = read.contents->header;
  offer.changes = offer.header.state == attrib::JournalState::kWriting
                      ? read.contents->records.size()
                      : offer.header.records;
  return offer;
}

std::string UndoQuestion(const UndoOffer& offer) {
  const std::string folder = fs::EscapedText(attrib::TargetOf(offer.header));
  return "Undo the scan of " + folder + " of " + attrib::LocalTimeText(offer.header.time) +
         "?\n\nIts journal holds " + std::to_string(offer.changes) +
         (offer.changes == 1 ? " change" : " changes") +
         ": each entry gets back the attributes it had before, unless it was changed since.";
}

}  // namespace lumaveil::ui
