#include "common/format/package_faults.h"

namespace {

// The faults whose stub message is `message`, a bit each.
constexpr uint32_t faultsShownAs(const char* message) {
  uint32_t faults = 0;
  for (const FaultRow& row : FaultTable) {
    if (row.stubMessage == message) faults |= 1u << static_cast<uint32_t>(row.fault);
  }
  return faults;
}

}  // namespace

const char* stubMessage(Fault fault) {
  // Made at compile time: a mask in place of the table's rows.
  constexpr uint32_t damaged = faultsShownAs(msg::PackageDamaged);
  return (damaged >> static_cast<uint32_t>(fault) & 1u) ? msg::PackageDamaged
                                                        : msg::ErrorReadingFile;
}
