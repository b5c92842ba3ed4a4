#include "common/reporter.h"

#include <gtest/gtest.h>

namespace {

struct Composition {
  const char* text;
  const char* subject;
  const char* message;
};

TEST(Reporter, ComposesTextAndSubject) {
  const Composition cases[] = {
      {"Build start ", nullptr, "Build start "},
      {"Error in path", "", "Error in path "},
      {"Error in path", "a.exe", "Error in path a.exe"},
      {"File not found ", "*.txt", "File not found  *.txt"},
  };
  for (const Composition& c : cases) {
    Reporter local;
    local.setError(c.text, c.subject);
    EXPECT_TRUE(local.error);
    EXPECT_STREQ(local.message.c_str(), c.message) << c.text;
  }
}

TEST(Reporter, KeepsOnlyTheLatestMessage) {
  Reporter local;
  local.setError("first", "a");
  local.setError("second");
  EXPECT_STREQ(local.message.c_str(), "second");
}

}  // namespace
