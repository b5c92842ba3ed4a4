/*
 * Checks the split of folder and name against a table of absolute, relative, network and
 * drive-relative folders.
 */
#include "builder/inspect/extract_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractPaths, EveryFolderStaysInsideTheTarget) {
  struct Case {
    const char* folder;
    const char* name;
    bool inside;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"", "a.txt", true, {"a.txt"}},
      {"C:\\Program\\Acme\\", "a.txt", true, {"C", "Program", "Acme", "a.txt"}},
      {"d:sub\\", "a.txt", true, {"d", "sub", "a.txt"}},
      {"installed\\data\\", "logo.bin", true, {"installed", "data", "logo.bin"}},
      {"\\root\\", "a", true, {"root", "a"}},
      {"\\\\server\\share\\", "a", true, {"server", "share", "a"}},
      {"a/b\\.\\c\\\\", "x", true, {"a", "b", "c", "x"}},
      {"..\\", "a.txt", false, {}},
      {"C:\\x\\..\\..\\", "a.txt", false, {}},
      {"a/../", "a.txt", false, {}},
      {"...\\", "a", true, {"...", "a"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    EXPECT_EQ(extractionParts(c.folder, c.name, &parts), c.inside) << c.folder;
    // On refusal the list may hold the parts gathered so far, so it is not compared.
    if (c.inside) {
      EXPECT_EQ(parts, c.parts) << c.folder;
    }
  }
}

}  // namespace
