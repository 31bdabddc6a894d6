// Journal records as the tests write them, for the format's tests and the store's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "attrib/journal_format.h"

namespace lumaveil::attrib::testing {

// A record as a test writes it: its folders by name and by number.
struct TestRecord {
  std::vector<fs::NativeName> folders;
  std::vector<std::uint64_t> ids;
  fs::NativeName name;
  bool isFolder = false;
  fs::EntryAttributes before;
  std::uint32_t mask = 0;
};

// The folders of a place from their names and numbers.
inline std::vector<PlaceFolder> Folders(const std::vector<fs::NativeName>& names,
                                 const std::vector<std::uint64_t>& ids) {
  std::vector<PlaceFolder> folders;
  for (std::size_t i = 0; i < names.size(); ++i) folders.push_back({names[i], ids.at(i)});
  return folders;
}

inline std::string Encoded(RecordEncoder& encoder, const TestRecord& record) {
  std::string out;
  const std::vector<PlaceFolder> folders = Folders(record.folders, record.ids);
  EXPECT_TRUE(encoder.EncodeInto(out, {folders, record.name}, record.isFolder, record.before,
                                 record.mask));
  return out;
}

inline std::vector<fs::NativeName> NamesOf(const JournalContents& contents, std::size_t folder) {
  std::vector<fs::NativeName> names;
  for (; contents.folders[folder].depth > 0; folder = contents.folders[folder].parent) {
    names.insert(names.begin(), contents.folders[folder].name);
  }
  return names;
}

}  // namespace lumaveil::attrib::testing
