#include "builder/pe/manifest_level.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ManifestLevel, ReadAndReplaced) {
  struct Case {
    const char* manifest;
    const char* level;     // as read; empty: none, and nothing replaced
    const char* replaced;  // with "highestAvailable"
  };
  const Case cases[] = {
      {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>", "asInvoker",
       "<requestedExecutionLevel level=\"highestAvailable\" uiAccess=\"false\"/>"},
      {"<requestedExecutionLevel uiAccess='false' level='requireAdministrator'/>",
       "requireAdministrator",
       "<requestedExecutionLevel uiAccess='false' level='highestAvailable'/>"},
      {"<v3:requestedExecutionLevel\n  level = \"asInvoker\" />", "asInvoker",
       "<v3:requestedExecutionLevel\n  level = \"highestAvailable\" />"},
      // A level-like attribute is not the level; the element's own tag only.
      {"<requestedExecutionLevel xlevel=\"a\" level=\"asInvoker\"/>", "asInvoker",
       "<requestedExecutionLevel xlevel=\"a\" level=\"highestAvailable\"/>"},
      {"<!-- requestedExecutionLevel level=\"x\" --><requestedExecutionLevel level=\"asInvoker\"/>",
       "asInvoker",
       "<!-- requestedExecutionLevel level=\"x\" --><requestedExecutionLevel "
       "level=\"highestAvailable\"/>"},
      {"<requestedExecutionLevels level=\"asInvoker\"/>", "", ""},
      {"<requestedExecutionLevel uiAccess=\"false\"/>", "", ""},
      {"<requestedExecutionLevel level=\"asInvoker", "", ""},
      {"<requestedExecutionLevel level=asInvoker/>", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(executionLevel(c.manifest), c.level) << c.manifest;
    std::string out = "untouched";
    bool replaced = withExecutionLevel(c.manifest, "highestAvailable", &out);
    EXPECT_EQ(replaced, c.replaced[0] != '\0') << c.manifest;
    EXPECT_EQ(out, replaced ? c.replaced : "untouched") << c.manifest;
  }
}

}  // namespace
