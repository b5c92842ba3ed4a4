// The reporter is one object for the whole program: every test that reads it
// starts from a clean one and leaves one behind.
#pragma once

#include <gtest/gtest.h>

#include "common/reporter.h"

namespace testing_support {

/// Lowers the reporter's flag and empties its message.
inline void resetReporter() {
  reporter.error = false;
  reporter.message.clear();
}

/// A test that starts and ends with a clean reporter.
class CleanReporterTest : public testing::Test {
 protected:
  void SetUp() override { resetReporter(); }
  void TearDown() override { resetReporter(); }
};

}  // namespace testing_support
