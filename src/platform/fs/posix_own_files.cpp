#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/fs/own_files.h"
#include "platform/fs/posix_unique_fd.h"

namespace lumaveil::fs {
namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

OwnFileRead Problem(OwnFileProblem problem, int error = 0) {
  OwnFileRead result;
  result.problem = problem;
  result.error = SystemError(error);
  return result;
}

// A folder the user owns and nobody else may write, judged on what fstat/lstat found.
OwnFileProblem FolderProblem(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return OwnFileProblem::kFolderIsALink;
  if (!S_ISDIR(st.st_mode)) return OwnFileProblem::kNotAFile;
  if (st.st_uid != geteuid()) return OwnFileProblem::kFolderNotYours;
  if (st.st_mode & kOthersWrite) return OwnFileProblem::kOthersCanWriteFolder;
  return OwnFileProblem::kNone;
}

}  // namespace

OwnFileRead ReadOwnFile(const std::filesystem::path& path, std::uint64_t largest, bool read) {
  const std::filesystem::path name = path.filename();
  if (name.empty() || name == "." || name == "..") {
    return Problem(OwnFileProblem::kNotAFile);
  }
  // The folder as it is, wherever links on the way lead: it is the folder itself that must be
  // the user's, and the file is then opened from it, so the two checked are the two used.
  const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
  UniqueFd folder(open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder) return Problem(OwnFileProblem::kUnreadable, errno);
  struct stat st {};
  if (fstat(folder.get(), &st) != 0) return Problem(OwnFileProblem::kUnreadable, errno);
  if (const OwnFileProblem problem = FolderProblem(st); problem != OwnFileProblem::kNone) {
    return Problem(problem);
  }
  UniqueFd file(openat(folder.get(), name.c_str(),
                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file) {
    // A link at the last component, or a folder open for reading in the wrong way.
    if (errno == ELOOP || errno == EISDIR) return Problem(OwnFileProblem::kNotAFile);
    return Problem(OwnFileProblem::kUnreadable, errno);
  }
  if (fstat(file.get(), &st) != 0) return Problem(OwnFileProblem::kUnreadable, errno);
  if (!S_ISREG(st.st_mode)) return Problem(OwnFileProblem::kNotAFile);
  if (st.st_uid != geteuid()) return Problem(OwnFileProblem::kNotYours);
  if (st.st_mode & kOthersWrite) return Problem(OwnFileProblem::kOthersCanWrite);
  if (static_cast<std::uint64_t>(st.st_size) > largest) return Problem(OwnFileProblem::kTooLarge);
  OwnFileRead result;
  if (!read) return result;
  // Read to its end, which may have moved since fstat, but never past the cap.
  std::string& bytes = result.bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t at = 0;
  for (;;) {
    if (at == bytes.size()) {
      if (bytes.size() >= largest) break;
      bytes.resize(std::min<std::uint64_t>(largest, bytes.size() + 4096));
    }
    const ssize_t got = ::read(file.get(), bytes.data() + at, bytes.size() - at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Problem(OwnFileProblem::kUnreadable, errno);
    if (got == 0) break;
    at += static_cast<std::size_t>(got);
  }
  bytes.resize(at);
  return result;
}

OwnFileRead MakeOwnFolder(const std::filesystem::path& path) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return Problem(OwnFileProblem::kUnreadable, errno);
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return Problem(OwnFileProblem::kUnreadable, errno);
  return Problem(FolderProblem(st));
}

}  // namespace lumaveil::fs
