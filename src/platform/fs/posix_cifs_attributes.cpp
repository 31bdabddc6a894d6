// Reading gives the server's whole attribute word, and writing sends one: whatever the server
// keeps besides the settable bits (directory, sparse, compressed, ...) goes back as it was read.
#include "platform/fs/posix_cifs_attributes.h"

#include "platform/fs/file_system.h"
#include "platform/fs/posix_attribute_rules.h"

namespace lumaveil::fs {
namespace {

constexpr char kCifsAttribName[] = "user.cifs.dosattrib";

}  // namespace

std::optional<AttributeReading> ReadCifsForChange(const Entry& entry) {
  AttributeReading reading;
  reading.raw = GetEntryXattrU32(entry, kCifsAttribName);
  if (!reading.raw) return std::nullopt;
  reading.reported = AsReported(*reading.raw);
  return reading;
}

bool WriteCifsAfterRead(const Entry& entry, const AttributeReading& reading, std::uint32_t mask) {
  if (entry.IsSpecial()) return false;
  return SetEntryXattrU32(entry, kCifsAttribName, AttributesToWrite(*reading.raw, mask));
}

}  // namespace lumaveil::fs
