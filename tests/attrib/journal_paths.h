// A journal read back for the pass tests: its records as paths below the target, and the check
// that the records go bottom-up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "attrib/journal_format.h"

namespace lumaveil::attrib::testing {

inline std::optional<JournalContents> ReadJournal(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  JournalReadResult read = DecodeJournal(bytes.str());
  if (!read.contents) return std::nullopt;
  return std::move(*read.contents);
}

// Every record's entry as a '/'-separated path below the target, in the order written.
inline std::vector<std::string> JournalPaths(const JournalContents& journal) {
  std::vector<std::string> folderPaths;
  for (const JournalFolder& folder : journal.folders) {
    if (folderPaths.empty()) {
      folderPaths.push_back("");
      continue;
    }
    const std::string& parent = folderPaths.at(folder.parent);
    const std::string name = fs::DisplayText(folder.name);
    folderPaths.push_back(parent.empty() ? name : parent + "/" + name);
  }
  std::vector<std::string> paths;
  for (const JournalRecord& record : journal.records) {
    const std::string& folder = folderPaths.at(record.folder);
    const std::string name = fs::DisplayText(record.name);
    paths.push_back(folder.empty() ? name : folder + "/" + name);
  }
  return paths;
}

// Each path once, and each after every path inside its folders: bottom-up. Returns where each
// path is.
inline std::map<std::string, std::size_t> ExpectBottomUp(const std::vector<std::string>& paths) {
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_TRUE(position.emplace(paths[i], i).second) << "twice: " << paths[i];
  }
  for (const auto& [path, at] : position) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && position.count(path.substr(0, slash))) {
      EXPECT_LT(at, position.at(path.substr(0, slash))) << path;
    }
  }
  return position;
}

}  // namespace lumaveil::attrib::testing
