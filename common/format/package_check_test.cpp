/*
 * Checks the hash of a data area and the text forms of the records a package carries about itself.
 * The hash is compared with the xxHash library's own result over a copy whose value field is
 * zeroed beforehand, so the two reach the number by separate ways. The record tests pass values
 * through fixed fields of SettingValueRoom bytes and also look at what a refused text leaves in
 * the output.
 */
#include "common/format/package_check.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "platform/wide_text.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

// The factor 7 is odd, so each run of 256 bytes holds every value once and zero only once (at i =
// 219); zeroing a 20-byte field therefore always changes the area.
std::vector<uint8_t> sampleArea(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

TEST(DataAreaHash, IsPlainXxh32WhenTheFieldLiesBeyond) {
  DataAreaHash empty(1000);
  EXPECT_EQ(empty.digest(), 0x02CC5D05u);
  DataAreaHash abc(1000);
  abc.update("abc", 3);
  EXPECT_EQ(abc.digest(), 0x32D153FFu);
}

TEST(DataAreaHash, CountsTheValueFieldAsZerosHoweverTheBytesArrive) {
  std::vector<uint8_t> area = sampleArea(1000);
  // The field at the start, inside a stripe, on a stripe's start, as a record
  // has it, at the end, and none (a package without the record).
  const uint64_t fields[] = {0, 7, 16, settingValueOffset(2), 1000 - SettingValueRoom, UINT64_MAX};
  // Pieces that end before, inside, across and after the field and the stripes.
  const size_t pieceSizes[] = {1, 7, 16, 20, 33, 129, 131, 150, 1000};
  for (uint64_t field : fields) {
    std::vector<uint8_t> zeroed = area;
    // UINT64_MAX stands for no field and must skip this, as the write would land outside the
    // vector.
    if (field != UINT64_MAX) memset(zeroed.data() + field, 0, SettingValueRoom);
    uint32_t expected = XXH32(zeroed.data(), zeroed.size(), 0);
    for (size_t piece : pieceSizes) {
      DataAreaHash hash(field);
      for (size_t at = 0; at < area.size(); at += piece) {
        // The last piece is cut to what remains: pieces of 33 leave 10 bytes at 990.
        hash.update(area.data() + at, area.size() - at < piece ? area.size() - at : piece);
      }
      EXPECT_EQ(hash.digest(), expected) << "field at " << field << ", pieces of " << piece;
    }
  }
}

TEST(PackageCheck, FormatsAndParsesTheCheckText) {
  char value[SettingValueRoom];
  // The first value needs its leading zero kept to make eight digits; the other two cover all
  // sixteen digits.
  for (uint32_t check : {0x0badf00du, 0x01234567u, 0x89abcdefu}) {
    formatCheck(check, value);
    EXPECT_EQ(strlen(value), CheckTextLength);
    uint32_t hash = 0;
    ASSERT_TRUE(parseCheck(value, &hash)) << value;
    EXPECT_EQ(hash, check) << value;
  }
  formatCheck(0x0badf00du, value);
  EXPECT_STREQ(value, "xxh32:0badf00d");
}

TEST(PackageCheck, RefusesCheckTextsItCannotRead) {
  // The last entries try the neighbours of the digit ranges: '/' and ':' around 0 to 9, '`' and
  // 'g' around a to f.
  const char* const refused[] = {
      "",
      "xxh32:",
      "xxh32:0badf00",
      "xxh32:0badf00d0",
      "xxh32:0BADF00D",
      "XXH32:0badf00d",
      "xxh64:0badf00d",
      "xxh32:0badf0zd",
      "xxh32: badf00d",
      "xxh32:0badf00g",
      "xxh32:0badf0:d",
      "xxh32:0badf0`d",
      "xxh32:0badf0/d",
  };
  for (const char* text : refused) {
    char value[SettingValueRoom] = {};
    strncpy(value, text, SettingValueRoom - 1);
    // The 7 shows that a refusal leaves the output untouched.
    uint32_t hash = 7;
    EXPECT_FALSE(parseCheck(value, &hash)) << text;
    EXPECT_EQ(hash, 7u) << text;
  }
  char unterminated[SettingValueRoom];
  memset(unterminated, 'a', sizeof unterminated);
  uint32_t hash = 0;
  EXPECT_FALSE(parseCheck(unterminated, &hash));
  char cut[SettingValueRoom] = "xxh32:0bad";
  memcpy(cut + 11, "f00d", 4);  // a NUL among the digits
  EXPECT_FALSE(parseCheck(cut, &hash));
}

TEST(PackageCheck, ReadsCodePages) {
  struct Case {
    const char* text;
    bool read;
    uint32_t codePage;
  };
  const Case cases[] = {
      {"65001", true, 65001}, {"1252", true, 1252}, {"1", true, 1},       {"65535", true, 65535},
      {"65536", false, 0},    {"0", false, 0},      {"01252", false, 0},  {"", false, 0},
      {"12a", false, 0},      {"-1", false, 0},     {"999999", false, 0}, {" 1252", false, 0},
  };
  for (const Case& c : cases) {
    char value[SettingValueRoom] = {};
    strncpy(value, c.text, SettingValueRoom - 1);
    uint32_t codePage = 0;
    EXPECT_EQ(parseCodePage(value, &codePage), c.read) << c.text;
    // Refused texts expect 0, the value set before the call.
    EXPECT_EQ(codePage, c.codePage) << c.text;
  }
  char value[SettingValueRoom];
  formatCodePage(platform::Utf8CodePage, value);
  EXPECT_STREQ(value, "65001");
}

TEST(PackageCheck, FindsTheFirstRecordOfAKey) {
  SettingRecord records[3] = {};
  strcpy(records[0].key, ColorKey);
  strcpy(records[1].key, CheckKey);
  strcpy(records[2].key, CheckKey);
  EXPECT_EQ(findSetting(records, 3, CheckKey), 1);
  EXPECT_EQ(findSetting(records, 3, CodePageKey), -1);
  // A key's beginning is no match.
  EXPECT_EQ(findSetting(records, 3, "package/chec"), -1);
  // The count bounds the search, although the array holds the key.
  EXPECT_EQ(findSetting(records, 0, CheckKey), -1);
}

}  // namespace
