/*
 * Turns a file-system Error into a line of text: the system's own message for its code when there
 * is one, otherwise a fixed phrase for the reason this layer recorded.
 */
#include "platform/fs/file_system.h"
#include "platform/fs/system_error_text.h"

namespace lumaveil::fs {
namespace {

// For the faults this layer finds by itself, which no system call named.
const char* FailureText(Failure reason) {
  // Each named case returns, so the line after the switch is reached only by kOther or a value no
  // case names.
  switch (reason) {
    case Failure::kNone: return "no error";
    case Failure::kNotFound: return "no such file or folder";
    case Failure::kNotAFolder: return "not a folder";
    case Failure::kLink: return "a link, which is never followed";
    case Failure::kDenied: return "permission denied";
    case Failure::kNotReady: return "the disk is not ready";
    case Failure::kOutOfHandles: return "too many open files";
    case Failure::kBadName: return "not the name of an entry of its folder";
    case Failure::kReplaced: return "the name now leads to another entry";
    case Failure::kNotAFile: return "not a regular file";
    case Failure::kTooLarge: return "larger than such a file can be";
    case Failure::kOther: break;
  }
  return "unknown error";
}

}  // namespace

std::string ErrorText(const Error& error) {
  // A code whose system text comes back empty falls back to the reason's phrase.
  if (error.code != 0) {
    std::string text = SystemErrorText(error.code);
    if (!text.empty()) return text;
  }
  return FailureText(error.reason);
}

}  // namespace lumaveil::fs
