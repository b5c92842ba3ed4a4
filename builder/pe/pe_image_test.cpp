#include "builder/pe/pe_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_programs.h"
#include "tests/support/builder/pe_bytes.h"

namespace {

using namespace pe_testing;

// Standard resource type numbers for version information and manifests, and the language
// identifier of US English.
constexpr uint32_t Version = 16, Manifest = 24, English = 1033;

// Returns a copy because the parsed image dies with the call. A file that does not parse gives an
// empty vector; one that does must contain version resource 1, since the result is dereferenced
// directly.
std::vector<uint8_t> version(const std::vector<uint8_t>& file) {
  pe::Image image;
  return image.parse(file.data(), file.size()) ? *image.findResource(Version, 1)
                                               : std::vector<uint8_t>();
}

// Rounds up to a multiple of `to`, which must not be zero: 0x1234 with 0x200 gives 0x1400, while
// 0x1400 stays as it is.
uint32_t alignUp(uint32_t n, uint32_t to) { return (n + to - 1) / to * to; }

class PeImageTest : public ::testing::Test {
 protected:
  // Only the stub is parsed here, so a test on `roomy` has to call parse itself. A failed ASSERT
  // in SetUp keeps the test body from running on empty input.
  void SetUp() override {
    stub = readProgram(StubProgram);
    ASSERT_FALSE(stub.empty()) << StubProgram;
    ASSERT_TRUE(image.parse(stub.data(), stub.size())) << image.why();
    // Its resources are not the last section, and its headers have room.
    roomy = readProgram(BuilderProgram);
    ASSERT_FALSE(roomy.empty()) << BuilderProgram;
  }

  // Header fields that must agree with the section table after a rewrite.
  static void expectConsistent(const std::vector<uint8_t>& b) {
    Layout at(b);
    uint32_t fileAlignment = get32(b, at.optional + 36);
    uint32_t sectionAlignment = get32(b, at.optional + 32);
    size_t last = get16(b, at.sectionCount) - 1;
    // Within a section header, 8 is the virtual size, 12 the virtual address, 16 the raw size and
    // 20 the raw file offset.
    uint32_t va = get32(b, at.section(last) + 12), size = get32(b, at.section(last) + 8);
    uint32_t raw = get32(b, at.section(last) + 16), offset = get32(b, at.section(last) + 20);
    EXPECT_EQ(get32(b, at.directory(2)), va) << "resource directory in the last section";
    // The directory records the unpadded length, equal to the section's virtual size; the raw size
    // below is that length padded to the file alignment.
    EXPECT_EQ(get32(b, at.directory(2) + 4), size);
    EXPECT_EQ(raw % fileAlignment, 0u);
    EXPECT_EQ(offset % fileAlignment, 0u);
    EXPECT_EQ(va % sectionAlignment, 0u);
    EXPECT_GE(raw, size);
    // SizeOfImage ends at the last section's end rounded to the section alignment: 0x5000 + 0x1234
    // with alignment 0x1000 gives 0x7000.
    EXPECT_EQ(get32(b, at.optional + 56), alignUp(va + size, sectionAlignment)) << "SizeOfImage";
    EXPECT_EQ(get32(b, at.optional + 64), loaderChecksum(b, at.optional + 64));
  }

  std::vector<uint8_t> stub;
  std::vector<uint8_t> roomy;
  pe::Image image;
};

TEST_F(PeImageTest, ReadsTheStubsResources) {
  const std::vector<uint8_t>* version = image.findResource(Version, 1);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->size(), 788u);
  // A version block starts with its own length as a 16-bit number, so a match shows the data was
  // read from its true start.
  EXPECT_EQ(get16(*version, 0), 788u);
  ASSERT_NE(image.findResource(Manifest, 1), nullptr);
  EXPECT_EQ(image.findResource(Version, 2), nullptr);
  EXPECT_EQ(image.findResource(6, 1), nullptr);
  EXPECT_EQ(image.bytes(), stub);
}

TEST_F(PeImageTest, AddsANeutralVersionBesideEveryOtherResource) {
  std::vector<uint8_t> version = *image.findResource(Version, 1);
  std::vector<uint8_t> manifest = *image.findResource(Manifest, 1);
  std::vector<uint8_t> block(version.rbegin(), version.rend());
  ASSERT_TRUE(image.putResource(Version, 1, 0, block.data(), static_cast<uint32_t>(block.size())))
      << image.why();

  pe::Image again;
  ASSERT_TRUE(again.parse(image.bytes().data(), image.bytes().size())) << again.why();
  EXPECT_EQ(*again.findResource(Version, 1), block) << "language 0 comes first";
  const pe::ResourceNode* english = findLeaf(again.resources(), Version, 1, English);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->data, version);
  EXPECT_EQ(*again.findResource(Manifest, 1), manifest);
  EXPECT_EQ(again.resources().children.size(), 2u);

  // The stub's resources are its last section: rewritten where they are.
  const std::vector<uint8_t>& out = image.bytes();
  Layout at(out);
  size_t last = get16(stub, at.sectionCount) - 1;
  uint32_t resources = get32(stub, at.section(last) + 20);
  EXPECT_EQ(get16(out, at.sectionCount), get16(stub, at.sectionCount));
  EXPECT_EQ(get32(out, at.section(last) + 20), resources);
  uint32_t headers = get32(stub, at.optional + 60);
  EXPECT_TRUE(std::equal(stub.begin() + headers, stub.begin() + resources, out.begin() + headers))
      << "every other section stays as it was";
  expectConsistent(out);
}

TEST_F(PeImageTest, KeepsTheStubsRelocationsWhenItsResourcesGrow) {
  constexpr size_t BaseRelocations = 5;
  constexpr uint16_t DynamicBase = 0x40, NxCompat = 0x100, RelocsStripped = 1;
  Layout at(stub);
  size_t last = get16(stub, at.sectionCount) - 1;
  ASSERT_NE(get32(stub, at.directory(BaseRelocations) + 4), 0u) << "the stub has relocations";
  ASSERT_LT(get32(stub, at.directory(BaseRelocations)), get32(stub, at.section(last) + 12))
      << "before the resources";
  EXPECT_EQ(get16(stub, at.optional + 70) & (DynamicBase | NxCompat), DynamicBase | NxCompat);
  EXPECT_EQ(get16(stub, at.pe + 22) & RelocsStripped, 0);

  std::vector<uint8_t> big(5000, 'b');
  ASSERT_TRUE(image.putResource(Version, 1, 0, big.data(), 5000)) << image.why();
  const std::vector<uint8_t>& out = image.bytes();
  EXPECT_GT(get32(out, at.section(last) + 16), get32(stub, at.section(last) + 16)) << "grown";
  EXPECT_GT(get32(out, at.optional + 56), get32(stub, at.optional + 56)) << "SizeOfImage";
  for (size_t field : {at.directory(BaseRelocations), at.directory(BaseRelocations) + 4})
    EXPECT_EQ(get32(out, field), get32(stub, field));
  EXPECT_EQ(get16(out, at.optional + 70), get16(stub, at.optional + 70)) << "DllCharacteristics";
  EXPECT_EQ(get16(out, at.pe + 22), get16(stub, at.pe + 22)) << "Characteristics";
  EXPECT_TRUE(std::equal(stub.begin() + static_cast<ptrdiff_t>(at.sections),
                         stub.begin() + static_cast<ptrdiff_t>(at.section(last)),
                         out.begin() + static_cast<ptrdiff_t>(at.sections)))
      << "the other sections' headers stay";
  uint32_t headers = get32(stub, at.optional + 60), resources = get32(stub, at.section(last) + 20);
  EXPECT_TRUE(std::equal(stub.begin() + headers, stub.begin() + resources, out.begin() + headers))
      << "the relocations and all else before the resources stay";
  expectConsistent(out);
}

TEST_F(PeImageTest, PutsResourcesThatAreNotLastInANewSection) {
  ASSERT_TRUE(image.parse(roomy.data(), roomy.size())) << image.why();
  uint8_t block[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(image.putResource(Version, 1, 0, block, 6)) << image.why();
  const std::vector<uint8_t>& out = image.bytes();
  Layout at(out);
  size_t count = get16(roomy, at.sectionCount);
  EXPECT_EQ(get16(out, at.sectionCount), count + 1);
  uint32_t oldEnd = 0;
  for (size_t i = 0; i < count; ++i) {
    // Takes the furthest raw end over all sections, so the result does not depend on the table
    // being in file order.
    oldEnd = std::max(oldEnd, get32(roomy, at.section(i) + 20) + get32(roomy, at.section(i) + 16));
  }
  EXPECT_EQ(get32(out, at.section(count) + 20), oldEnd) << "the new section follows the others";
  // The old resource section stays in the file and stays counted, so the total grows by the full
  // raw size of the new one.
  EXPECT_EQ(
      get32(out, at.optional + 8),
      get32(roomy, at.optional + 8) + get32(out, at.section(get16(out, at.sectionCount) - 1) + 16))
      << "SizeOfInitializedData";
  uint32_t headers = get32(roomy, at.optional + 60);
  EXPECT_TRUE(std::equal(roomy.begin() + headers, roomy.begin() + oldEnd, out.begin() + headers))
      << "every old section stays where it was";
  expectConsistent(out);
}

TEST_F(PeImageTest, RewritesTheLastResourceSectionInPlace) {
  std::vector<uint8_t> first(100, 'a'), second(3000, 'b');
  ASSERT_TRUE(image.putResource(Version, 1, 0, first.data(), 100)) << image.why();
  // A copy, since bytes() returns a reference to the vector that the second rewrite changes. The
  // second value is 30 times larger, so the same section has to grow without moving.
  std::vector<uint8_t> once = image.bytes();
  ASSERT_TRUE(image.putResource(Version, 1, 0, second.data(), 3000)) << image.why();
  const std::vector<uint8_t>& twice = image.bytes();
  Layout at(twice);
  EXPECT_EQ(get16(twice, at.sectionCount), get16(once, at.sectionCount));
  size_t added = at.section(get16(once, at.sectionCount) - 1);  // the new resource section
  EXPECT_EQ(get32(twice, added + 20), get32(once, added + 20));
  EXPECT_TRUE(std::equal(once.begin() + 0x400, once.begin() + get32(once, added + 20),
                         twice.begin() + 0x400));
  EXPECT_EQ(*image.findResource(Version, 1), second);
  EXPECT_EQ(findLeaf(image.resources(), Version, 1, English)->data, version(stub));
  expectConsistent(twice);
}

TEST_F(PeImageTest, KeepsWhatFollowsTheSections) {
  std::string tail = "package data after the executable";
  stub.insert(stub.end(), tail.begin(), tail.end());
  ASSERT_TRUE(image.parse(stub.data(), stub.size()));
  uint8_t block[8] = {1, 2, 3};
  ASSERT_TRUE(image.putResource(Version, 1, 0, block, 8)) << image.why();
  const std::vector<uint8_t>& out = image.bytes();
  EXPECT_EQ(std::string(out.end() - static_cast<ptrdiff_t>(tail.size()), out.end()), tail);
}

TEST_F(PeImageTest, GivesAnImageWithoutResourcesItsFirst) {
  // A zero address and size in data directory 2 mean the image has no resources, although the old
  // section's bytes are still present.
  set32(&roomy, Layout(roomy).directory(2), 0);
  set32(&roomy, Layout(roomy).directory(2) + 4, 0);
  ASSERT_TRUE(image.parse(roomy.data(), roomy.size())) << image.why();
  EXPECT_TRUE(image.resources().children.empty());
  uint8_t block[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(image.putResource(Version, 1, 0, block, 6)) << image.why();
  EXPECT_EQ(*image.findResource(Version, 1), std::vector<uint8_t>(block, block + 6));
  EXPECT_EQ(image.resources().children.size(), 1u);
  expectConsistent(image.bytes());
}

TEST_F(PeImageTest, KeepsNamedResources) {
  std::vector<uint8_t> builder = readProgram(BuilderProgram);
  ASSERT_TRUE(image.parse(builder.data(), builder.size())) << image.why();
  uint8_t block[4] = {};
  ASSERT_TRUE(image.putResource(Version, 1, 0, block, 4)) << image.why();
  pe::Image again;
  ASSERT_TRUE(again.parse(image.bytes().data(), image.bytes().size())) << again.why();
  const pe::ResourceNode* embedded = nullptr;
  for (const pe::ResourceNode& type : again.resources().children)
    if (type.id.named && type.id.name == u"BINARY" && !type.children.empty() &&
        type.children[0].id.name == u"IDU_SAMPLEEXE" && !type.children[0].children.empty())
      embedded = &type.children[0].children[0];
  ASSERT_NE(embedded, nullptr);
  EXPECT_EQ(embedded->data, stub);
}

// Offsets inside the stub's resource tree: the first entry of each level.
struct TreeOffsets {
  // Follows the first entry at each of the three levels: type, name, language. A directory has a
  // 16-byte header followed by 8-byte entries, whose second half is an offset from the section
  // start. Its top bit marks a subdirectory and is masked off: 0x80000030 leads to section + 0x30.
  // The language entry points at a data entry instead, so nothing is masked there.
  explicit TreeOffsets(const std::vector<uint8_t>& b) : section(resourceFileOffset(b)) {
    rootEntry = section + 16;
    size_t names = section + (get32(b, rootEntry + 4) & 0x7FFFFFFF);
    size_t languages = section + (get32(b, names + 16 + 4) & 0x7FFFFFFF);
    dataEntry = section + get32(b, languages + 16 + 4);
  }
  size_t section, rootEntry, dataEntry;
};

TEST_F(PeImageTest, RefusesMalformedExecutables) {
  const struct {
    const char* why;
    // Changes a good copy in one place. Writing 0x80000000 into the first root entry's offset
    // names a subdirectory at offset 0, the root itself, which makes a loop. An entry identifier
    // of 0xFFFFFFF0 has the top bit set, so it is read as a name at offset 0x7FFFFFF0, far outside
    // the file. A high byte of 0x7F makes the section count at least 32512.
    std::function<void(std::vector<uint8_t>*)> harm;
  } cases[] = {
      {"not an executable (no MZ header)", [](std::vector<uint8_t>* b) { (*b)[0] = 'X'; }},
      {"not an executable (no MZ header)", [](std::vector<uint8_t>* b) { b->resize(1); }},
      {"not a PE executable (no PE header)",
       [](std::vector<uint8_t>* b) { set32(b, 0x3C, 0xFFFFFFF0); }},
      {"not a PE executable (no PE header)", [](std::vector<uint8_t>* b) { b->resize(0x40); }},
      {"truncated optional header",
       [](std::vector<uint8_t>* b) { b->resize(Layout(*b).optional + 50); }},
      {"optional header too short",
       [](std::vector<uint8_t>* b) { set32(b, Layout(*b).pe + 20, 90); }},
      {"data directories beyond the optional header",
       [](std::vector<uint8_t>* b) { set32(b, Layout(*b).optional + 92, 1000); }},
      {"bad file or section alignment",
       [](std::vector<uint8_t>* b) { set32(b, Layout(*b).optional + 36, 0x300); }},
      {"too many sections",
       [](std::vector<uint8_t>* b) { (*b)[Layout(*b).sectionCount + 1] = 0x7F; }},
      {"section table beyond the end of the file",
       [](std::vector<uint8_t>* b) { b->resize(Layout(*b).sections + 100); }},
      {"section data beyond the end of the file",
       [](std::vector<uint8_t>* b) { set32(b, Layout(*b).section(0) + 20, 0xFFFFFF00); }},
      {"section data beyond the end of the file",
       [](std::vector<uint8_t>* b) { b->resize(b->size() - 1); }},
      {"resource directory outside the file",
       [](std::vector<uint8_t>* b) { set32(b, Layout(*b).directory(2), 0x7FFF0000); }},
      {"resource directory entries outside the file",
       [](std::vector<uint8_t>* b) { set32(b, resourceFileOffset(*b) + 12, 0xFFFF0000); }},
      {"resource tree refers back to itself",
       [](std::vector<uint8_t>* b) { set32(b, TreeOffsets(*b).rootEntry + 4, 0x80000000); }},
      {"resource data outside the file",
       [](std::vector<uint8_t>* b) { set32(b, TreeOffsets(*b).dataEntry, 0x7FFFFFF0); }},
      {"resource data entry outside the file",
       [](std::vector<uint8_t>* b) { set32(b, TreeOffsets(*b).rootEntry + 4 + 8, 0x7FFFFFF0); }},
      {"resource name outside the file",
       [](std::vector<uint8_t>* b) { set32(b, TreeOffsets(*b).rootEntry, 0xFFFFFFF0); }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = stub;
    c.harm(&bytes);
    pe::Image harmed;
    EXPECT_FALSE(harmed.parse(bytes.data(), bytes.size())) << c.why;
    EXPECT_STREQ(harmed.why(), c.why);
  }
}

// A copy of exactly each length, so a read past the end shows under the sanitizer.
TEST_F(PeImageTest, EveryTruncationIsRefused) {
  // Even the longest cut, one byte short, must fail, because the last section's raw data runs to
  // the end of the stub.
  for (size_t size = 0; size < stub.size(); ++size) {
    std::vector<uint8_t> cut(stub.begin(), stub.begin() + static_cast<ptrdiff_t>(size));
    pe::Image truncated;
    EXPECT_FALSE(truncated.parse(cut.data(), cut.size())) << size;
  }
}

// These inputs must still parse, so that the refusal comes from putResource.
TEST_F(PeImageTest, RefusesLayoutsItCannotRewrite) {
  const struct {
    const char* why;
    std::function<void(std::vector<uint8_t>*)> harm;
  } cases[] = {
      {"the rewritten resources do not read back",
       [](std::vector<uint8_t>* b) {
         // The resource section last, and an earlier section mapped over its
         // start: the tree is read from there, where a rewrite never reaches.
         pe::Image once;
         uint8_t first[4] = {};
         ASSERT_TRUE(once.parse(b->data(), b->size()));
         // Moves the resources into a new last section, giving the steps below a known section to
         // cover.
         ASSERT_TRUE(once.putResource(Version, 1, 0, first, 4));
         *b = once.bytes();
         Layout at(*b);
         size_t count = get16(*b, at.sectionCount);
         size_t earlier = at.section(count - 2), resource = at.section(count - 1);
         uint32_t rva = get32(*b, resource + 12), raw = get32(*b, earlier + 20);
         // The earlier section now maps 0x200 bytes from rva - 0x100, so the resource address rva
         // falls at raw + 0x100 in its data. The 16 zero bytes written there form a directory
         // header with no entries, which parses as an empty tree.
         set32(b, earlier + 8, 0x200);
         set32(b, earlier + 12, rva - 0x100);
         set32(b, earlier + 16, 0x200);
         std::fill(b->begin() + raw + 0x100, b->begin() + raw + 0x110, 0);
       }},
      {"no room for another section header",
       [](std::vector<uint8_t>* b) {
         Layout at(*b);
         (*b)[at.section(get16(*b, at.sectionCount)) + 3] = 1;  // the slot after the last
       }},
      {"the executable is signed: its certificate would move",
       [](std::vector<uint8_t>* b) {
         // Directory 4, the certificate table, holds a file offset rather than a memory address.
         // It is set before the resize, while size() is still the offset where the 8 appended
         // bytes will start.
         set32(b, Layout(*b).directory(4), static_cast<uint32_t>(b->size()));
         set32(b, Layout(*b).directory(4) + 4, 8);
         b->resize(b->size() + 8, 0xCC);
       }},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = roomy;
    c.harm(&bytes);
    pe::Image harmed;
    ASSERT_TRUE(harmed.parse(bytes.data(), bytes.size())) << c.why << ": " << harmed.why();
    uint8_t block[4] = {};
    EXPECT_FALSE(harmed.putResource(Version, 1, 0, block, 4)) << c.why;
    EXPECT_STREQ(harmed.why(), c.why);
    // A refusal must leave the image usable as it was, so the bytes are compared with the harmed
    // input, not with `roomy`.
    EXPECT_EQ(harmed.bytes(), bytes) << "unchanged after a refusal";
  }
}

}  // namespace
