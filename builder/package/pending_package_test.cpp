#include "builder/package/pending_package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/file_replace.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::resetReporter;
using testing_support::ScopedFolder;

std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder))
    names.insert(item.path().filename().string());
  return names;
}

// The names in `folder` apart from the hidden one a pending package may have
// (Windows: "~sfx...", a file system without unnamed files: ".sfx...").
std::set<std::string> shownIn(const std::string& folder) {
  // A package still pending may or may not show a hidden name, depending on the file system, so
  // checks made before the commit compare this filtered set.
  std::set<std::string> names;
  for (const std::string& name : namesIn(folder))
    if (name.compare(0, 4, "~sfx") != 0 && name.compare(0, 4, ".sfx") != 0) names.insert(name);
  return names;
}

// Writes `bytes` as the whole package through its stream.
void fill(Reporter& report, PendingPackage& pending, const std::string& bytes) {
  FILE* file = pending.stream();
  ASSERT_NE(file, nullptr) << report.message.c_str();
  ASSERT_EQ(fseek(file, 0, SEEK_SET), 0);
  EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
  EXPECT_EQ(fclose(file), 0);
}

TEST(PendingPackage, OnlyACommittedPackageTakesTheName) {
  Reporter report;
  for (bool earlier : {false, true}) {
    for (bool committed : {false, true}) {
      resetReporter(report);
      ScopedFolder folder;
      std::string name = folder.path("pkg.exe");
      if (earlier) folder.write("pkg.exe", "earlier package");
      {
        PendingPackage pending(report);
        ASSERT_TRUE(pending.create(name)) << report.message.c_str();
        fill(report, pending, "new package");
        // Until the move the final name is as it was: not made, not emptied.
        EXPECT_EQ(shownIn(folder.path()),
                  earlier ? std::set<std::string>{"pkg.exe"} : std::set<std::string>{});
        if (earlier) {
          EXPECT_EQ(ScopedFolder::read(name), "earlier package");
        }
        EXPECT_LE(namesIn(folder.path()).size(), shownIn(folder.path()).size() + 1);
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
      EXPECT_FALSE(report.error);
    }
  }
}

TEST(PendingPackage, AFailedBuildLeavesAnotherBuildsPackage) {
  Reporter report;
  // Two builds of one name: the first to start fails after the second is done.
  resetReporter(report);
  ScopedFolder folder;
  std::string name = folder.path("pkg.exe");
  {
    PendingPackage failing(report), finishing(report);
    ASSERT_TRUE(failing.create(name)) << report.message.c_str();
    fill(report, failing, "the failed build's bytes");
    ASSERT_TRUE(finishing.create(name)) << report.message.c_str();
    fill(report, finishing, "the finished package");
    ASSERT_TRUE(finishing.commit());
  }
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"pkg.exe"});
  EXPECT_EQ(ScopedFolder::read(name), "the finished package");
  EXPECT_FALSE(report.error);
}

TEST(PendingPackage, ItsStreamTakesTheStubRewrittenInPlace) {
  Reporter report;
  // The stub copy goes in through the stream, its version is rewritten in
  // place through it, longer or shorter; then the package goes on from where
  // the rewritten copy ends.
  for (const std::string& rewritten :
       {std::string("MZ stub, its version rewritten"), std::string("MZ")}) {
    resetReporter(report);
    ScopedFolder folder;
    std::string name = folder.path("pkg.exe");
    {
      PendingPackage pending(report);
      ASSERT_TRUE(pending.create(name)) << report.message.c_str();
      FILE* file = pending.stream();
      ASSERT_NE(file, nullptr);
      setvbuf(file, nullptr, _IONBF, 0);  // as the builder writes it
      fputs("MZ stub", file);
      ASSERT_TRUE(platform::replaceContent(file, reinterpret_cast<const uint8_t*>(rewritten.data()),
                                           rewritten.size()));
      ASSERT_EQ(fseek(file, 0, SEEK_END), 0);
      fputs(" + data", file);
      ASSERT_EQ(fclose(file), 0);
      ASSERT_TRUE(pending.commit());
    }
    EXPECT_EQ(ScopedFolder::read(name), rewritten + " + data");
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"pkg.exe"});
  }
}

TEST(PendingPackage, RefusesWhatCannotBecomeAPackage) {
  Reporter report;
  ScopedFolder folder;
  std::string sep(1, testing_support::separator());
  std::filesystem::create_directory(folder.path("taken.exe"));
  std::string tooLong = folder.path(std::string(260 - folder.path().size(), 'n'));
  const struct {
    std::string name;
    std::string message;
  } cases[] = {
      {folder.path("taken.exe"), "File not create  " + folder.path("taken.exe")},
      {folder.path("a" + sep + "b" + sep + "pkg.exe"),
       "Not create directory " + folder.path("a" + sep + "b" + sep + "pkg.exe")},
      {tooLong, "fname too length " + tooLong},
#ifdef _WIN32
      {"NUL", "File not create  NUL"},
#endif
  };
  for (const auto& c : cases) {
    resetReporter(report);
    PendingPackage pending(report);
    EXPECT_FALSE(pending.create(c.name));
    EXPECT_EQ(report.message.c_str(), c.message);
  }
  resetReporter(report);
  EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"taken.exe"});
}

TEST(PendingPackage, ANameOfUpTo259CharactersIsMeasuredAsItIs) {
  Reporter report;
  // The hidden name beside it is longer: it is not what must fit.
  for (size_t length : {250u, 255u, 259u}) {
    resetReporter(report);
    ScopedFolder folder;
    std::string sep(1, testing_support::separator());
    std::string inner = std::string(length - folder.path().size() - 6, 'f');
    std::filesystem::create_directory(folder.path(inner));
    std::string name = folder.path(inner + sep + "a.exe");
    ASSERT_EQ(name.size(), length);
    {
      PendingPackage pending(report);
      ASSERT_TRUE(pending.create(name)) << length << ": " << report.message.c_str();
      fill(report, pending, "long");
      PendingPackage failing(report);
      ASSERT_TRUE(failing.create(name)) << length << ": " << report.message.c_str();
      ASSERT_TRUE(pending.commit()) << length;
    }
    EXPECT_EQ(namesIn(folder.path(inner)), std::set<std::string>{"a.exe"}) << length;
    EXPECT_FALSE(report.error);
  }
}

TEST(PendingPackage, ALinkIsWrittenWhereItPoints) {
  Reporter report;
  ScopedFolder folder;
  std::filesystem::create_directory(folder.path("out"));
  std::error_code failed;
  std::filesystem::create_symlink(std::filesystem::path("out") / "target.exe",
                                  folder.path("pkg.exe"), failed);
  if (failed) GTEST_SKIP() << "no symbolic links here";
  folder.write("out" + std::string(1, testing_support::separator()) + "target.exe", "earlier");
  resetReporter(report);
  PendingPackage pending(report);
  ASSERT_TRUE(pending.create(folder.path("pkg.exe")));
  fill(report, pending, "through the link");
  ASSERT_TRUE(pending.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("pkg.exe")));
  EXPECT_EQ(ScopedFolder::read(folder.path("out") + testing_support::separator() + "target.exe"),
            "through the link");
  EXPECT_EQ(namesIn(folder.path("out")), std::set<std::string>{"target.exe"});
}

}  // namespace
