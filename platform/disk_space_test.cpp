#include "platform/disk_space.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/wide_text.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::separator;

std::u16string wide(const std::string& path) {
  char16_t out[1024];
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
  ASSERT_NE(identityOf(here), u"(unknown)");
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

}  // namespace
