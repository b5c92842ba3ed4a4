#include "common/format/package_faults.h"

#include <gtest/gtest.h>

namespace {

// The stub reads the table through a mask made at compile time: it must
// give every fault the message of its row.
TEST(PackageFaults, TheStubShowsEachFaultWithItsRowsMessage) {
  for (size_t i = 1; i < static_cast<size_t>(Fault::Count); ++i) {
    const FaultRow& row = FaultTable[i];
    EXPECT_STREQ(stubMessage(row.fault), row.stubMessage) << row.reason;
  }
  EXPECT_STREQ(stubMessage(Fault::CheckMismatch), msg::PackageDamaged);
  EXPECT_STREQ(stubMessage(Fault::EntriesUnreadable), msg::ErrorReadingFile);
}

}  // namespace
