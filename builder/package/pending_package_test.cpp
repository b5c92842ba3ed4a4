#include "builder/package/pending_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/test_support.h"

namespace {

using testing_support::resetReporter;
using testing_support::ScopedFolder;

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder))
    names.insert(item.path().filename().string());
  return names;
}

void fill(const std::string& path, const std::string& bytes) {
  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), file);
  fclose(file);
}

TEST(PendingPackage, OnlyACommittedPackageTakesTheName) {
  for (bool earlier : {false, true}) {
    for (bool committed : {false, true}) {
      resetReporter();
      ScopedFolder folder;
      std::string name = folder.path("pkg.exe");
      if (earlier) folder.write("pkg.exe", "earlier package");
      {
        PendingPackage pending;
        ASSERT_TRUE(pending.create(name)) << reporter.message.c_str();
        // Beside the package: in its folder, so that the move cannot cross disks.
        std::string temporary = pending.temporary(), root = folder.path();
        EXPECT_TRUE(std::filesystem::exists(temporary));
        EXPECT_EQ(temporary.substr(0, root.size()), root);
        EXPECT_EQ(temporary.find_first_of("\\/", root.size()), std::string::npos) << temporary;
        fill(pending.temporary(), "new package");
        if (committed) {
          EXPECT_TRUE(pending.commit());
        }
      }
      std::set<std::string> left = namesIn(folder.path());
      if (committed || earlier) {
        EXPECT_EQ(left, std::set<std::string>{"pkg.exe"});
        EXPECT_EQ(ScopedFolder::read(name), committed ? "new package" : "earlier package");
      } else {
        EXPECT_TRUE(left.empty());
      }
      EXPECT_FALSE(reporter.error);
    }
  }
}

TEST(PendingPackage, RefusesWhatCannotBecomeAPackage) {
  ScopedFolder folder;
  std::string sep(1, testing_support::separator());
  std::filesystem::create_directory(folder.path("taken.exe"));
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {folder.path("taken.exe"), "File not create  " + folder.path("taken.exe")},
      {folder.path("a" + sep + "b" + sep + "pkg.exe"),
       "Not create directory " + folder.path("a" + sep + "b" + sep + "pkg.exe")},
  };
  for (const auto& c : cases) {
    resetReporter();
    PendingPackage pending;
    EXPECT_FALSE(pending.create(c.name));
    EXPECT_EQ(reporter.message.c_str(), c.message);
  }
  resetReporter();
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"taken.exe"});
}

TEST(PendingPackage, ALinkIsWrittenWhereItPoints) {
  ScopedFolder folder;
  std::filesystem::create_directory(folder.path("out"));
  std::error_code failed;
  std::filesystem::create_symlink(std::filesystem::path("out") / "target.exe",
                                  folder.path("pkg.exe"), failed);
  if (failed) GTEST_SKIP() << "no symbolic links here";
  resetReporter();
  PendingPackage pending;
  ASSERT_TRUE(pending.create(folder.path("pkg.exe")));
  fill(pending.temporary(), "through the link");
  ASSERT_TRUE(pending.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("pkg.exe")));
  EXPECT_EQ(ScopedFolder::read(folder.path("out") + testing_support::separator() + "target.exe"),
            "through the link");
  EXPECT_EQ(namesIn(folder.path("out")), std::set<std::string>{"target.exe"});
}

}  // namespace
