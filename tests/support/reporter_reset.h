// The reporter is one object for the whole program: every test that reads it
// starts from a clean one and leaves one behind.
#pragma once

#include "common/msg_inf_err.h"

namespace testing_support {

/// Lowers the reporter's flag and empties its message.
inline void resetReporter() {
  reporter.error = false;
  reporter.message.clear();
}

}  // namespace testing_support
