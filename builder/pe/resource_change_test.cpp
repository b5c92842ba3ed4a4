#include "builder/pe/resource_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builder/pe/version_block.h"
#include "test_programs.h"
#include "tests/support/builder/pe_bytes.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace {

using namespace pe_testing;
using testing_support::resetReporter;
using testing_support::ScopedFolder;

// Wraps the four numbers so that they compare by value and can be filled from braces; p[0] is the
// leftmost part of the version.
struct Parts {
  uint16_t p[4];
  bool operator==(const Parts& o) const { return std::equal(p, p + 4, o.p); }
};

TEST(ParseVersion, FillsFromTheRight) {
  Reporter report;
  const struct {
    const char* text;
    Parts parts;
  } cases[] = {
      {"1.2.3.4", {{1, 2, 3, 4}}},
      {"1.2", {{0, 0, 1, 2}}},
      {"7", {{0, 0, 0, 7}}},
      {"1,2 3", {{0, 1, 2, 3}}},
      {"", {{0, 0, 0, 0}}},
      {"65535.0.65535", {{0, 65535, 0, 65535}}},
      {"0065535", {{0, 0, 0, 65535}}},
      {"65535.65535.1.1", {{65535, 65535, 1, 1}}},  // the room's 15 characters
  };
  for (const auto& c : cases) {
    resetReporter(report);
    Parts parts{{9, 9, 9, 9}};
    EXPECT_TRUE(parseVersion(report, c.text, parts.p)) << c.text;
    EXPECT_TRUE(parts == c.parts) << c.text << " gives " << parts.p[0] << "." << parts.p[1] << "."
                                  << parts.p[2] << "." << parts.p[3];
    EXPECT_FALSE(report.error) << c.text;
  }
}

TEST(ParseVersion, RefusesWithItsMessages) {
  Reporter report;
  const struct {
    const char* text;
    bool result;
    const char* message;
  } cases[] = {
      {"1, 2, 3, 4", false, "Error format  1, 2, 3, 4"},
      {"1.2.3.4.5", false, "Error format  1.2.3.4.5"},
      {"1.2a", false, "Error format  1.2a"},
      {"v1", false, "Error format  v1"},
      {"70000.1.1.1", false, "Error format  70000.1.1.1"},
      {"1.65536", false, "Error format  1.65536"},
      {"99999999999", false, "Error format  99999999999"},
      {"1..2", false, "Error format  1..2"},  // an empty number
      {"1.", false, "Error format  1."},
      {".5", false, "Error format  .5"},
      {"1.2.", false, "Error format  1.2."},
      {"1111.222.333.444", true, "string too length 1111.222.333.444"},
  };
  for (const auto& c : cases) {
    resetReporter(report);
    Parts parts{{9, 9, 9, 9}};
    EXPECT_EQ(parseVersion(report, c.text, parts.p), c.result) << c.text;
    EXPECT_TRUE(report.error);
    EXPECT_STREQ(report.message.c_str(), c.message);
    if (c.result) {
      EXPECT_TRUE((parts == Parts{{0, 0, 0, 0}}));
    }
  }
  resetReporter(report);
}

TEST(ResourceChange, ConstructorRefusesLongPathsAndFilesWithoutVersion) {
  Reporter report;
  ScopedFolder folder;
  std::string longPath(260, 'a');
  std::string missing = folder.path("missing.exe");
  std::string plain = folder.write("plain.exe", "not an executable");
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {longPath, "fname too length " + longPath},
      {missing, "Error find resource in  " + missing},
      {plain, "Error find resource in  " + plain},
  };
  for (const auto& c : cases) {
    resetReporter(report);
    ResourceChange change(report, c.path.c_str());
    EXPECT_TRUE(report.error);
    EXPECT_EQ(report.message.c_str(), c.message);
    EXPECT_EQ(change.infoSize, 0u);
    ASSERT_TRUE(change.addString("ProductName", "x"));
    EXPECT_FALSE(change.update());
    EXPECT_STREQ(report.message.c_str(), "Error read resource");
  }
  resetReporter(report);
}

TEST(ResourceChange, SetStringMapsWordsAndRefusesLongValues) {
  Reporter report;
  resetReporter(report);
  ResourceChange change(report, "");
  resetReporter(report);
  EXPECT_FALSE(change.setString("comment", "x"));
  EXPECT_FALSE(report.error) << "another word records nothing";
  // The rooms count UTF-16 characters, not the bytes of the UTF-8 text.
  const std::string e50 = [] {
    std::string t;
    for (int i = 0; i < 50; ++i) t += "\xC3\xA9";
    return t;
  }();
  const struct {
    const char* key;
    std::string value;
  } tooLong[] = {
      {"ProductName", std::string(51, 'n')},
      {"CompanyName", e50 + "x"},
      {"ProductName", "\xF0\x9F\x93\xA6" + std::string(49, 'n')},  // two UTF-16 units
      {"FileVersion", std::string(16, '1')},
      {"ProductVersion", std::string(16, '1')},
  };
  for (const auto& c : tooLong) {
    resetReporter(report);
    EXPECT_FALSE(change.addString(c.key, c.value)) << c.value;
    EXPECT_EQ(report.message.c_str(), "string too length  " + c.value);
  }
  resetReporter(report);
  EXPECT_TRUE(change.setString("name", std::string(49, 'x')));
  EXPECT_TRUE(change.setString("name", std::string(50, 'n'))) << "a later name replaces";
  EXPECT_TRUE(change.setString("version", "1.2.3.4"));
  EXPECT_TRUE(change.setString("company", e50));
  EXPECT_TRUE(change.setString("company", "Example"));
  EXPECT_FALSE(change.addString("FileVersion", "1")) << "a fourth key";
  EXPECT_FALSE(report.error);
  ASSERT_EQ(change.count, 3);
  EXPECT_EQ(change.keys[0], u"ProductName");
  EXPECT_EQ(change.values[0], std::u16string(50, u'n'));
  EXPECT_EQ(change.keys[1], u"ProductVersion");
  EXPECT_EQ(change.values[1], u"1.2.3.4");
  EXPECT_EQ(change.keys[2], u"CompanyName");
  EXPECT_EQ(change.values[2], u"Example");
  change.clear();
  EXPECT_TRUE(change.values[0].empty());
  EXPECT_EQ(change.count, 3);
}

TEST(ResourceChange, SetStringRefusesBadVersions) {
  Reporter report;
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1.2.3.4.5", "Error format  1.2.3.4.5"},
      {"1.x", "Error format  1.x"},
      {"1111.2222.3333.4", "string too length 1111.2222.3333.4"},
      {"1.2.3.70000", "Error format  1.2.3.70000"},
      {"1..2", "Error format  1..2"},
  };
  for (const auto& c : cases) {
    resetReporter(report);
    ResourceChange change(report, "");
    resetReporter(report);
    EXPECT_FALSE(change.setString("version", c.text));
    EXPECT_STREQ(report.message.c_str(), c.message);
    EXPECT_EQ(change.count, 0);
  }
  resetReporter(report);
}

TEST(ResourceChange, SetStringTakesAVersionThatFillsItsRoom) {
  Reporter report;
  resetReporter(report);
  ResourceChange change(report, "");
  resetReporter(report);
  EXPECT_TRUE(change.setString("version", "65535.65535.1.1"));
  EXPECT_FALSE(report.error) << report.message.c_str();
  EXPECT_EQ(change.count, 1);
}

TEST(ResourceChange, TextsThatAreNotUtf8) {
  Reporter report;
  resetReporter(report);
  ResourceChange change(report, "");
  resetReporter(report);
  // The console's texts are UTF-8 on both builders.
  EXPECT_FALSE(change.setString("name", "Caf\xE9"));
  EXPECT_STREQ(report.message.c_str(), "Error format  Caf\xE9");
  resetReporter(report);
  EXPECT_TRUE(change.setString("company", "Caf\xC3\xA9 \xF0\x9F\x93\xA6"));
  EXPECT_EQ(change.values[change.count - 1], u"Caf\u00E9 \U0001F4E6");
  resetReporter(report);
}

// A copy of the stub in a scoped folder, patched and read back with our own PE code.
class PatchTest : public ::testing::Test {
 protected:
  Reporter report;

  void SetUp() override {
    resetReporter(report);
    stub = readProgram(StubProgram);
    ASSERT_FALSE(stub.empty());
  }
  void TearDown() override { resetReporter(report); }

  // The file name is fixed, so a second call within one test puts its bytes at the same path.
  std::string copy(const std::vector<uint8_t>& bytes) {
    return folder.write("setup.exe", std::string(bytes.begin(), bytes.end()));
  }

  // Runs a build's sequence; false with the reporter's message when it stopped.
  bool patch(const std::string& path,
             const std::vector<std::pair<std::string, std::string>>& pairs) {
    ResourceChange change(report, path.c_str());
    if (report.error) return false;
    for (const auto& [word, value] : pairs)
      if (!change.setString(word, value)) return false;
    return change.update();
  }

  // Returns the whole room, NULs included, and not just the text up to the first NUL. Remains of a
  // longer earlier text would thus show up in a comparison.
  static std::u16string text(const std::vector<uint8_t>& block, const char16_t* key) {
    version_block::Place place{};
    std::u16string path = std::u16string(VersionPrefix) + key;
    if (!version_block::findValue(block.data(), block.size(), path.c_str(), &place))
      return u"(missing)";
    std::u16string value;
    // The room counts UTF-16 units while the offset counts bytes, hence the factor 2.
    for (uint32_t i = 0; i < place.room; ++i)
      value += static_cast<char16_t>(get16(block, place.offset + 2 * i));
    return value;
  }

  // Gives the text as a full room must hold it: "1.2" in a room of 16 gets 13 NULs. The value must
  // not be longer than the room, as the subtraction is unsigned.
  static std::u16string padded(const std::u16string& value, size_t room) {
    return value + std::u16string(room - value.size(), u'\0');
  }

  // Uses EXPECT because the fatal ASSERT macros work only in functions that return void; after a
  // failed parse the test goes on with the image as it is.
  static pe::Image parsed(const std::string& path) {
    std::vector<uint8_t> bytes = readProgram(path.c_str());
    pe::Image image;
    EXPECT_TRUE(image.parse(bytes.data(), bytes.size())) << image.why();
    return image;
  }

  ScopedFolder folder;
  // The program as read from disk, never altered by the tests: they patch or harm copies of it and
  // compare results with it.
  std::vector<uint8_t> stub;
};

TEST_F(PatchTest, WritesTheProductTextsAsANeutralVersion) {
  std::string path = copy(stub);
  ASSERT_TRUE(patch(path, {{"name", "Setup Tool"}, {"version", "1.2.3.4"}, {"company", "Example"}}))
      << report.message.c_str();
  EXPECT_FALSE(report.error);
  pe::Image original = parsed(StubProgram), image = parsed(path);
  const pe::ResourceNode* neutral = findLeaf(image.resources(), 16, 1, 0);
  ASSERT_NE(neutral, nullptr);
  const std::vector<uint8_t>& block = neutral->data;
  EXPECT_EQ(block.size(), 788u);
  // The free-space check counts this length before the copy exists.
  uint64_t counted = stubSizeAfterRewrite({stub.data(), static_cast<uint32_t>(stub.size())});
  EXPECT_LE(readProgram(path.c_str()).size(), counted);
  EXPECT_GT(counted, stub.size());
  EXPECT_EQ(text(block, u"ProductName"), padded(u"Setup Tool", 51));
  EXPECT_EQ(text(block, u"CompanyName"), padded(u"Example", 51));
  EXPECT_EQ(text(block, u"ProductVersion"), padded(u"1.2.3.4", 16));
  EXPECT_EQ(text(block, u"FileVersion"), padded(u"1.2.3.4", 16));
  version_block::Place fixed{};
  ASSERT_TRUE(version_block::findValue(block.data(), block.size(), u"\\", &fixed));
  EXPECT_EQ(get32(block, fixed.offset + version_block::FileVersionMsOffset), 65538u);
  EXPECT_EQ(get32(block, fixed.offset + version_block::FileVersionLsOffset), 196612u);
  EXPECT_EQ(get32(block, fixed.offset + version_block::ProductVersionMsOffset), 65538u);
  EXPECT_EQ(get32(block, fixed.offset + version_block::ProductVersionLsOffset), 196612u);
  ASSERT_NE(findLeaf(image.resources(), 16, 1, 1033), nullptr);
  EXPECT_EQ(findLeaf(image.resources(), 16, 1, 1033)->data, *original.findResource(16, 1));
  ASSERT_NE(findLeaf(image.resources(), 24, 1, 1033), nullptr);
  EXPECT_EQ(findLeaf(image.resources(), 24, 1, 1033)->data, *original.findResource(24, 1));
}

TEST_F(PatchTest, ShortVersionAndFullRoom) {
  std::string path = copy(stub);
  std::string name(50, 'N');
  ASSERT_TRUE(patch(path, {{"version", "1.2"}, {"name", name}})) << report.message.c_str();
  pe::Image image = parsed(path);
  const std::vector<uint8_t>& block = *image.findResource(16, 1);
  EXPECT_EQ(text(block, u"ProductVersion"), padded(u"1.2", 16));
  EXPECT_EQ(text(block, u"ProductName"), padded(std::u16string(50, u'N'), 51));
  EXPECT_EQ(text(block, u"CompanyName"), padded(u"", 51)) << "untouched: the stub's empty room";
  version_block::Place fixed{};
  ASSERT_TRUE(version_block::findValue(block.data(), block.size(), u"\\", &fixed));
  EXPECT_EQ(get32(block, fixed.offset + version_block::FileVersionMsOffset), 0u);
  EXPECT_EQ(get32(block, fixed.offset + version_block::FileVersionLsOffset), 65538u);
  EXPECT_EQ(get32(block, fixed.offset + version_block::ProductVersionLsOffset), 65538u);
  EXPECT_EQ(text(block, u"FileVersion"), padded(u"1.2", 16));
}

// The builder's way: through the package's stream, which stays open and the
// caller's, with the messages naming the package.
TEST_F(PatchTest, ThroughTheCallersOpenStream) {
  std::string path = copy(stub);
  FILE* file = fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  {
    ResourceChange change(report, file, "pkg.exe");
    ASSERT_TRUE(change.setString("name", "Setup Tool"));
    ASSERT_TRUE(change.update()) << report.message.c_str();
  }
  ASSERT_EQ(fseek(file, 0, SEEK_END), 0);
  EXPECT_NE(fputs("data", file), EOF);
  ASSERT_EQ(fclose(file), 0);
  std::vector<uint8_t> bytes = readProgram(path.c_str());
  ASSERT_GT(bytes.size(), stub.size());
  EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "data") << "after the rewritten copy";
  pe::Image image;
  ASSERT_TRUE(image.parse(bytes.data(), bytes.size() - 4)) << image.why();
  EXPECT_EQ(text(*image.findResource(16, 1), u"ProductName"), padded(u"Setup Tool", 51));

  FILE* plain = fopen(folder.write("plain.exe", "not an executable").c_str(), "r+b");
  ASSERT_NE(plain, nullptr);
  resetReporter(report);
  {
    ResourceChange change(report, plain, "pkg.exe");
    EXPECT_STREQ(report.message.c_str(), "Error find resource in  pkg.exe");
  }
  EXPECT_EQ(fclose(plain), 0);
}

TEST_F(PatchTest, NoTextsLeaveTheFileAlone) {
  std::string path = copy(stub);
  EXPECT_TRUE(patch(path, {}));
  EXPECT_FALSE(report.error);
  EXPECT_EQ(readProgram(path.c_str()), stub);
}

// The stub's rooms are empty texts of full length: a package without a
// product shows nothing there, not the blanks and zeros of sfxstub.rc.
TEST_F(PatchTest, TheStubsRoomsAreEmptyTexts) {
  pe::Image image = parsed(StubProgram);
  const std::vector<uint8_t>& block = *image.findResource(16, 1);
  // 51 and 16 units, less one for the NUL, give the limits of 50 and 15 that addString applies
  // before it has seen any block.
  EXPECT_EQ(text(block, u"ProductName"), padded(u"", 51));
  EXPECT_EQ(text(block, u"CompanyName"), padded(u"", 51));
  EXPECT_EQ(text(block, u"ProductVersion"), padded(u"", 16));
  EXPECT_EQ(text(block, u"FileVersion"), padded(u"", 16));
}

TEST_F(PatchTest, ASecondPatchReplacesTheFirst) {
  std::string path = copy(stub);
  ASSERT_TRUE(patch(path, {{"name", "First"}})) << report.message.c_str();
  ASSERT_TRUE(patch(path, {{"name", "Second"}})) << report.message.c_str();
  pe::Image image = parsed(path);
  EXPECT_EQ(text(*image.findResource(16, 1), u"ProductName"), padded(u"Second", 51));
  ASSERT_EQ(image.resources().children.size(), 2u);
  EXPECT_EQ(image.resources().children[0].children[0].children.size(), 2u) << "languages 0, 1033";
}

// Stubs that do not have what the patch needs are left as they were.
TEST_F(PatchTest, RefusesStubsWithoutTheRoom) {
  auto key = [](const std::vector<uint8_t>& b, const char16_t* name) {
    std::vector<uint8_t> wide;
    for (const char16_t* c = name; *c; ++c) wide.insert(wide.end(), {static_cast<uint8_t>(*c), 0});
    return static_cast<size_t>(std::search(b.begin(), b.end(), wide.begin(), wide.end()) -
                               b.begin());
  };
  const struct {
    const char* what;
    size_t field;
    uint8_t value;
    const char* message;
  } cases[] = {
      {"room of 5", key(stub, u"ProductName") - 4, 5, "string too length Setup Tool"},
      {"room of 10, no place for the NUL", key(stub, u"ProductName") - 4, 10,
       "string too length Setup Tool"},
      {"no ProductName", key(stub, u"ProductName") + 2, 'X', "Error read resource"},
      {"no fixed record", key(stub, u"VS_VERSION_INFO") + 36, 0, "Error read resource"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> harmed = stub;
    harmed[c.field] = c.value;
    std::string path = copy(harmed);
    resetReporter(report);
    EXPECT_FALSE(patch(path, {{"version", "1.2.3.4"}, {"name", "Setup Tool"}})) << c.what;
    EXPECT_STREQ(report.message.c_str(), c.message) << c.what;
    EXPECT_EQ(readProgram(path.c_str()), harmed) << c.what << ": the file stays as it was";
  }
}

}  // namespace
