/*
 * Checks volumeOf on real folders under a scratch folder: that different spellings and levels not
 * made yet give the same identity, and that the length up to the first missing level is told.
 * Identities are compared with each other, as their text depends on the system.
 */
#include "platform/disk_space.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/wide_text.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::separator;

std::u16string wide(const std::string& path) {
  char16_t out[1024];
  // A path that does not convert becomes "", which volumeOf takes as the current folder.
  return platform::widen(path.c_str(), 0, out, 1024) ? out : u"";
}

std::u16string identityOf(const std::u16string& folder) {
  platform::Volume volume;
  if (!platform::volumeOf(folder.c_str(), &volume)) return u"(unknown)";
  return volume.identity;
}

TEST(VolumeOf, EverySpellingAndMissingLevelNamesTheOneVolume) {
  const bool windows = separator() == '\\';
  testing_support::ScopedFolder scratch;
  std::u16string here = wide(scratch.path("sub") + separator());
  scratch.write("file.bin", "x");
  ASSERT_EQ(identityOf(here), identityOf(wide(scratch.path()))) << "a missing level";
  // Two failed calls would compare equal above, so the identity must also be a real one.
  ASSERT_NE(identityOf(here), u"(unknown)");
  // The second path goes on below file.bin, a file, so the search has to climb past it to the
  // scratch folder.
  const std::u16string same[] = {
      wide(scratch.path("missing") + separator() + "deeper" + separator()),
      wide(scratch.path("file.bin") + separator() + "under" + separator()),
      windows ? u"\\\\?\\" + here : here,
  };
  for (const std::u16string& folder : same) {
    EXPECT_EQ(identityOf(folder), identityOf(here)) << std::string(folder.begin(), folder.end());
  }
  EXPECT_NE(identityOf(u""), u"(unknown)") << "the current folder";
  if (windows) {
    EXPECT_EQ(identityOf(u"\\\\nohost.invalid\\share\\x\\"), u"(unknown)") << "a share";
  }
}

// The check that counts a tree not made yet on one question trusts the end of
// its first missing level; an existing folder leaves the field alone.
TEST(VolumeOf, TellsWhereTheMissingLevelsStart) {
  testing_support::ScopedFolder scratch;
  const std::string top = scratch.path("missing") + separator();
  const struct {
    std::u16string folder;
    size_t missing;
  } cases[] = {
      {wide(top + "deeper" + separator() + "deepest" + separator()), wide(top).size()},
      {wide(top), wide(top).size()},
      {wide(scratch.path() + separator()), 12345},
  };
  for (const auto& c : cases) {
    platform::Volume volume;
    // A mark no path here has as its length: still there after the call, it shows the field was
    // not written.
    volume.missing = 12345;
    ASSERT_TRUE(platform::volumeOf(c.folder.c_str(), &volume));
    EXPECT_EQ(volume.missing, c.missing) << std::string(c.folder.begin(), c.folder.end());
  }
}

}  // namespace
