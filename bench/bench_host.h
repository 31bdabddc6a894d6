// A pass host with no window for the benchmarks: events never wait and Stop is never asked for.
// Each benchmark decides what becomes of the labels' texts.
#pragma once

#include <cstdint>
#include <string>

#include "attrib/attribute_pass.h"
#include "attrib/pass_host.h"
#include "platform/fs/file_system.h"

namespace lumaveil::bench {

class QuietHost : public attrib::PassHost {
 public:
  void PumpEvents() override {}
  bool StopRequested() override { return false; }
};

// A pass on the drive-form `folder` as Scan runs it, the workers left to the storage.
inline attrib::PassOutcome ScanDriveForm(fs::DirectoryOpener& fileSystem,
                                         const std::string& folder, std::uint32_t mask,
                                         attrib::PassHost& host, std::int32_t& count) {
  attrib::PassInputs inputs;
  inputs.folder = fileSystem.OpenDirectory(attrib::WithTrailingBackslash(folder)).folder;
  inputs.label = folder;
  inputs.mask = mask;
  inputs.workers = attrib::kWorkersByStorage;
  return attrib::ScanFolder(std::move(inputs), host, count);
}

}  // namespace lumaveil::bench
