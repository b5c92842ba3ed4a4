/*
 * Runs extractionParts over tables of folders, first without places and then with them, and
 * compares both its answer and the parts it fills in.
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
  // Only a part that is exactly ".." is refused, so "..." stays as an ordinary name.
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
    // Parts are compared only for folders that stay inside, since a refusal leaves behind what was
    // added before the "..": "C" and "x" for the folder "C:\x\..\..\".
    if (c.inside) {
      EXPECT_EQ(parts, c.parts) << c.folder;
    }
  }
}

TEST(ExtractPaths, PlacesGetFoldersOfTheirOwn) {
  struct Case {
    const char* folder;
    bool places;
    std::vector<std::string> parts;
  };
  // "%programw6432%" comes back as "ProgramW6432", so the part takes the place's own spelling and
  // not the entry's. The last row shows that a place counts only at the very start of the folder.
  const Case cases[] = {
      {"%ProgramFiles%\\App\\", true, {"ProgramFiles", "App", "a.txt"}},
      {"%programw6432%\\App\\", true, {"ProgramW6432", "App", "a.txt"}},
      {"%LOCALAPPDATA%\\", true, {"LOCALAPPDATA", "a.txt"}},
      {"%TEMP%", true, {"TEMP", "a.txt"}},
      {"%WINDIR%\\Fonts\\", true, {"WINDIR", "Fonts", "a.txt"}},
      // Without the record a percent sign is a character like any other.
      {"%ProgramFiles%\\App\\", false, {"%ProgramFiles%", "App", "a.txt"}},
      {"C:\\%TEMP%\\", true, {"C", "%TEMP%", "a.txt"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    EXPECT_TRUE(extractionParts(c.folder, "a.txt", &parts, c.places)) << c.folder;
    EXPECT_EQ(parts, c.parts) << c.folder;
  }
  std::vector<std::string> parts;
  // A place at the start does not excuse what follows: the rest after "%TEMP%" is still cut up and
  // its ".." refused.
  EXPECT_FALSE(extractionParts("%TEMP%\\..\\", "a.txt", &parts, true));
}

}  // namespace
