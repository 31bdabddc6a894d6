// The program's own state files (the journals) and their folder, trusted only when they are the
// user's own: a file that someone else wrote, or could have rewritten, could make the program
// change what that someone may not. A file belongs to the user when the user owns it and nobody
// else may write it or the folder it is in (off Windows: owner and group/other write bits, as
// ssh and sudo judge their files; on Windows: the owner and the write grants in the ACL, where
// SYSTEM and the Administrators count as the user's own).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/fs/file_system.h"

namespace lumaveil::fs {

enum class OwnFileProblem {
  kNone,
  kUnreadable,          // it cannot be opened or read: `error` says why
  kNotAFile,            // a folder, a link, a device, a FIFO: nothing a journal can be
  kTooLarge,            // larger than any journal the program writes
  kNotYours,            // someone else owns it
  kOthersCanWrite,      // someone else may write it
  kFolderNotYours,      // someone else owns its folder
  kOthersCanWriteFolder,  // someone else may write its folder (and so replace it)
  kFolderIsALink,       // the folder is a link to another place
};

struct OwnFileRead {
  OwnFileProblem problem = OwnFileProblem::kNone;
  Error error;        // for kUnreadable
  std::string bytes;  // the whole file, when there is no problem and it was asked for
};

// Checks the file at `path` and its folder and, with `read`, reads it whole. The file is opened
// without following a link and without waiting, so a FIFO or a device is refused, never read;
// it must be a regular file of at most `largest` bytes.
OwnFileRead ReadOwnFile(const std::filesystem::path& path, std::uint64_t largest, bool read = true);

// The folder at `path`, made (with access for the user alone) when missing, parents included;
// kNone when it is a real folder, not a link, that is the user's own and nobody else may write.
OwnFileRead MakeOwnFolder(const std::filesystem::path& path);

}  // namespace lumaveil::fs
