// Each test makes its own reporter and hands it down, as the programs do.
#pragma once

#include <gtest/gtest.h>

#include "common/reporter.h"

namespace testing_support {

/// Lowers the flag of `report` and empties its message, between the cases of a table.
inline void resetReporter(Reporter& report) {
  report.error = false;
  report.message.clear();
}

/// A test with a reporter of its own, clean at the start.
class CleanReporterTest : public testing::Test {
 protected:
  Reporter report;
};

}  // namespace testing_support
