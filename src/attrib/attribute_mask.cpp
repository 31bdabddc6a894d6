/*
 * Asks the host about each attribute of kAttributes in turn and ORs in BitOf for every ticked one.
 */
#include "attrib/attribute_mask.h"

#include "attrib/attempt.h"

namespace lumaveil::attrib {

std::uint32_t BuildAttributeMask(ScanHost& host) {
  std::uint32_t mask = 0;
  for (const Attribute attribute : kAttributes) {
    Attempt([&] {
      if (host.IsTicked(attribute)) mask |= BitOf(attribute);
    });
  }
  return mask;
}

}  // namespace lumaveil::attrib
