/*
 * Checks the path lookup and the fixed record test against one 260-byte block spelled out in hex.
 * Each test takes a fresh copy from golden and, where it needs damage, cuts it short or changes
 * its bytes. The offsets used belong to that block: StringFileInfo at 92, its table at 128,
 * ProductName at 152, VarFileInfo at 192. A change to the hex that shifts a node has to move them
 * too.
 */
#include "builder/pe/version_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// VS_VERSION_INFO (fixed record at 40) > StringFileInfo > 040904b0 >
// ProductName "ab" (value at 184, room 3), and VarFileInfo > Translation.
const char* const GoldenHex =
    "040134000000560053005f00560045005200530049004f004e005f0049004e00"
    "46004f0000000000bd04effe0000010002000100040003000000000000000000"
    "3f00000000000000040000000100000000000000000000000000000062000000"
    "010053007400720069006e006700460069006c00650049006e0066006f000000"
    "3e00000001003000340030003900300034006200300000002600030001005000"
    "72006f0064007500630074004e0061006d006500000000006100620000000000"
    "440000000100560061007200460069006c00650049006e0066006f0000000000"
    "2400040000005400720061006e0073006c006100740069006f006e0000000000"
    "0904b004";

std::vector<uint8_t> golden() {
  std::vector<uint8_t> bytes;
  std::string hex = GoldenHex;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

void put16(std::vector<uint8_t>* bytes, size_t at, uint16_t value) {
  (*bytes)[at] = static_cast<uint8_t>(value);
  (*bytes)[at + 1] = static_cast<uint8_t>(value >> 8);
}

const char16_t* const ProductName = u"\\StringFileInfo\\040904b0\\ProductName";

TEST(VersionBlock, FindsValuesByPath) {
  // The room is 3 characters for "ab" with its NUL but 4 bytes for the binary Translation. Other
  // letter case or no leading separator must give the same place.
  const struct {
    const char16_t* path;
    uint32_t offset, room;
  } cases[] = {
      {u"\\", 40, 52},
      {ProductName, 184, 3},
      {u"\\stringfileinfo\\040904B0\\PRODUCTNAME", 184, 3},
      {u"StringFileInfo\\040904b0\\ProductName", 184, 3},
      {u"\\VarFileInfo\\Translation", 256, 4},
  };
  std::vector<uint8_t> block = golden();
  ASSERT_EQ(block.size(), 260u);
  for (const auto& c : cases) {
    version_block::Place place{};
    ASSERT_TRUE(version_block::findValue(block.data(), block.size(), c.path, &place));
    EXPECT_EQ(place.offset, c.offset);
    EXPECT_EQ(place.room, c.room);
  }
}

TEST(VersionBlock, MissingPathsAndNodesWithoutValue) {
  // StringFileInfo exists but has no value. ProductNam and ProductNameX differ from the key by one
  // unit at its end, ProductName has no children, and 040904b0 sits under StringFileInfo, not
  // VarFileInfo.
  const char16_t* const cases[] = {
      u"\\StringFileInfo\\040904b0\\CompanyName",       u"\\StringFileInfo",
      u"\\StringFileInfo\\040904b0\\ProductNam",        u"\\StringFileInfo\\040904b0\\ProductNameX",
      u"\\StringFileInfo\\040904b0\\ProductName\\more", u"\\VarFileInfo\\040904b0\\ProductName",
  };
  std::vector<uint8_t> block = golden();
  for (const char16_t* path : cases) {
    version_block::Place place{};
    EXPECT_FALSE(version_block::findValue(block.data(), block.size(), path, &place));
  }
}

TEST(VersionBlock, RecognizesTheFixedRecord) {
  std::vector<uint8_t> block = golden();
  EXPECT_TRUE(version_block::isFixedInfo(block.data(), block.size(), {40, 52}));
  // Refused in turn: a room one byte short, an offset that misses the signature, a record that
  // would end at 292, and a block cut one byte before the record's end at 92.
  EXPECT_FALSE(version_block::isFixedInfo(block.data(), block.size(), {40, 51}));
  EXPECT_FALSE(version_block::isFixedInfo(block.data(), block.size(), {44, 52}));
  EXPECT_FALSE(version_block::isFixedInfo(block.data(), block.size(), {240, 52}));
  EXPECT_FALSE(version_block::isFixedInfo(block.data(), 91, {40, 52}));
  block[40] ^= 1;
  EXPECT_FALSE(version_block::isFixedInfo(block.data(), block.size(), {40, 52}));
}

// Each truncated copy lives in a buffer of its own size, so a read past its end
// shows under the address sanitizer; its root claims just that size, so the
// walk goes on into the children.
TEST(VersionBlock, TruncatedBlocksNeverReachPastTheirEnd) {
  std::vector<uint8_t> full = golden();
  for (size_t size = 0; size < full.size(); ++size) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<ptrdiff_t>(size));
    // Below 2 bytes there is no whole length field to rewrite.
    if (size >= 2) put16(&cut, 0, static_cast<uint16_t>(size));
    const struct {
      const char16_t* path;
      uint32_t unit;
    } lookups[] = {{u"\\", 1}, {ProductName, 2}, {u"\\VarFileInfo\\Translation", 1}};
    for (const auto& lookup : lookups) {
      version_block::Place place{};
      // The root's value is found from size 92 on and ProductName's from 190; VarFileInfo ends at
      // 260, so no cut holds Translation.
      if (version_block::findValue(cut.data(), cut.size(), lookup.path, &place)) {
        EXPECT_LE(place.offset + uint64_t{place.room} * lookup.unit, size);
      }
    }
  }
  version_block::Place place{};
  // ProductName, its table and StringFileInfo all end at 190, so this is the shortest cut that
  // holds them; at 189 StringFileInfo already reaches past the root.
  std::vector<uint8_t> cut(full.begin(), full.begin() + 190);
  put16(&cut, 0, 190);
  EXPECT_TRUE(version_block::findValue(cut.data(), cut.size(), ProductName, &place));
  cut.pop_back();
  put16(&cut, 0, 189);
  EXPECT_FALSE(version_block::findValue(cut.data(), cut.size(), ProductName, &place));
}

TEST(VersionBlock, RefusesNodesThatLieAboutTheirLengths) {
  // Field 152 is ProductName's wLength and 154 its wValueLength. A length of 60 reaches 212, past
  // the table's end at 190; 4 characters need 8 bytes from 184, up to 192; a length of 28 ends the
  // node at 180, just where the key's NUL starts.
  const struct {
    const char* what;
    size_t field;
    uint16_t value;
  } cases[] = {
      {"value node of length 0", 152, 0},      {"value node longer than its parent", 152, 60},
      {"value longer than its node", 154, 4},  {"key without its NUL", 152, 28},
      {"table shorter than a header", 128, 2}, {"StringFileInfo of a bare header", 92, 6},
      {"root longer than the block", 0, 1000},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> block = golden();
    put16(&block, c.field, c.value);
    version_block::Place place{};
    EXPECT_FALSE(version_block::findValue(block.data(), block.size(), ProductName, &place))
        << c.what;
  }
}

}  // namespace
