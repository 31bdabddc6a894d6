#include <windows.h>
#include <aclapi.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/fs/own_files.h"
#include "platform/fs/win32_handle.h"

namespace lumaveil::fs {
namespace {

// Every right that lets its holder change a file or what a folder holds, or its ACL.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                     FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER |
                                     GENERIC_WRITE | GENERIC_ALL;

OwnFileRead Problem(OwnFileProblem problem, DWORD error = 0) {
  OwnFileRead result;
  result.problem = problem;
  result.error = SystemError(static_cast<int>(error));
  return result;
}

// A SID copied out of whatever held it.
using Sid = std::vector<unsigned char>;

Sid Copy(PSID sid) {
  const auto* bytes = static_cast<const unsigned char*>(sid);
  return Sid(bytes, bytes + GetLengthSid(sid));
}

Sid WellKnown(WELL_KNOWN_SID_TYPE type) {
  Sid sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
  sid.resize(size);
  return sid;
}

// Who counts as the user: the process's user, the owner it gives what it makes (the
// Administrators, for an elevated process), and the system itself.
std::vector<Sid> UsersOwn() {
  std::vector<Sid> own{WellKnown(WinLocalSystemSid), WellKnown(WinBuiltinAdministratorsSid)};
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return own;
  UniqueHandle token(raw);
  for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
    DWORD size = 0;
    GetTokenInformation(token.get(), kind, nullptr, 0, &size);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetTokenInformation(token.get(), kind, info.data(), size, &size)) continue;
    own.push_back(Copy(kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid
                                         : reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner));
  }
  return own;
}

bool IsOwn(const std::vector<Sid>& own, PSID sid) {
  return std::any_of(own.begin(), own.end(), [&](const Sid& mine) {
    return !mine.empty() && EqualSid(const_cast<unsigned char*>(mine.data()), sid);
  });
}

// What the owner and ACL of an open file or folder say: kNone when the user owns it and
// nobody else is granted a right to write it.
OwnFileProblem OwnerAndAcl(HANDLE handle, bool folder) {
  PSID owner = nullptr;
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(handle, SE_FILE_OBJECT,
                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                      &acl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return folder ? OwnFileProblem::kFolderNotYours : OwnFileProblem::kNotYours;
  }
  const std::vector<Sid> own = UsersOwn();
  OwnFileProblem problem = OwnFileProblem::kNone;
  if (!owner || !IsOwn(own, owner)) {
    problem = folder ? OwnFileProblem::kFolderNotYours : OwnFileProblem::kNotYours;
  } else if (!acl) {
    // No ACL at all grants everyone everything.
    problem = folder ? OwnFileProblem::kOthersCanWriteFolder : OwnFileProblem::kOthersCanWrite;
  } else {
    for (DWORD i = 0; i < acl->AceCount && problem == OwnFileProblem::kNone; ++i) {
      ACE_HEADER* ace = nullptr;
      if (!GetAce(acl, i, reinterpret_cast<void**>(&ace))) continue;
      // An entry only inherited by what is made inside says nothing about this one.
      if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE || (ace->AceFlags & INHERIT_ONLY_ACE)) continue;
      auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
      if ((allowed->Mask & kWriteRights) && !IsOwn(own, &allowed->SidStart)) {
        problem =
            folder ? OwnFileProblem::kOthersCanWriteFolder : OwnFileProblem::kOthersCanWrite;
      }
    }
  }
  LocalFree(descriptor);
  return problem;
}

UniqueHandle OpenForReading(const std::filesystem::path& path, DWORD flags) {
  // A pass may be writing the file: it is read all the same, and the lock judged elsewhere.
  return UniqueHandle(CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, flags | FILE_FLAG_OPEN_REPARSE_POINT,
                                  nullptr));
}

OwnFileProblem FolderProblem(HANDLE folder) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(folder, FileAttributeTagInfo, &tag, sizeof tag)) {
    return OwnFileProblem::kFolderNotYours;
  }
  if (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return OwnFileProblem::kFolderIsALink;
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return OwnFileProblem::kNotAFile;
  return OwnerAndAcl(folder, true);
}

}  // namespace

OwnFileRead ReadOwnFile(const std::filesystem::path& path, std::uint64_t largest, bool read) {
  const std::filesystem::path parent =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(L".");
  // The folder itself may be reached through a junction on the way; it is its own owner and
  // ACL that count.
  UniqueHandle folder(CreateFileW(parent.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder) return Problem(OwnFileProblem::kUnreadable, GetLastError());
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(folder.get(), FileAttributeTagInfo, &tag, sizeof tag)) {
    return Problem(OwnFileProblem::kUnreadable, GetLastError());
  }
  if (!(tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return Problem(OwnFileProblem::kNotAFile);
  if (const OwnFileProblem problem = OwnerAndAcl(folder.get(), true);
      problem != OwnFileProblem::kNone) {
    return Problem(problem);
  }
  UniqueHandle file = OpenForReading(path, 0);
  if (!file) {
    const DWORD error = GetLastError();
    // A folder cannot be opened as a file at all.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return Problem(OwnFileProblem::kNotAFile);
    }
    return Problem(OwnFileProblem::kUnreadable, error);
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK ||
      !GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    return Problem(OwnFileProblem::kNotAFile);
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return Problem(OwnFileProblem::kUnreadable, GetLastError());
  if (const OwnFileProblem problem = OwnerAndAcl(file.get(), false);
      problem != OwnFileProblem::kNone) {
    return Problem(problem);
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > largest) {
    return Problem(OwnFileProblem::kTooLarge);
  }
  OwnFileRead result;
  if (!read) return result;
  result.bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t at = 0;
  while (at < result.bytes.size()) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(result.bytes.size() - at, 1u << 30));
    if (!ReadFile(file.get(), result.bytes.data() + at, want, &got, nullptr)) {
      return Problem(OwnFileProblem::kUnreadable, GetLastError());
    }
    if (got == 0) break;
    at += got;
  }
  result.bytes.resize(at);
  return result;
}

OwnFileRead MakeOwnFolder(const std::filesystem::path& path) {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // Made with the ACL it inherits from the user's own application data.
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return Problem(OwnFileProblem::kUnreadable, GetLastError());
  }
  UniqueHandle folder = OpenForReading(path, FILE_FLAG_BACKUP_SEMANTICS);
  if (!folder) return Problem(OwnFileProblem::kUnreadable, GetLastError());
  return Problem(FolderProblem(folder.get()));
}

}  // namespace lumaveil::fs
