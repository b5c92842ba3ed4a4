/*
 * Captures standard output to check that, without a listener, the joined text is printed, the flag
 * falls and the message itself stays readable.
 */
#include "builder/files/shown_message.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownMessage, PrintsTheLineAndLowersTheFlag) {
  Reporter local;
  local.setError("Error move in file", "p.exe");
  testing::internal::CaptureStdout();
  showMessage(local);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed, "Error move in file p.exe\n");
  EXPECT_FALSE(local.error);
  EXPECT_STREQ(local.message.c_str(), "Error move in file p.exe");
}

}  // namespace
