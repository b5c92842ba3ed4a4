/*
 * Checks the hints for misspelt words and the edit counts beneath them.
 */
#include "builder/description/nearest_word.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The null cases lie just out of reach: "na" is two edits from "name" but may have only one, and
// "installerxyz" is three from "installer" but may have two.
TEST(NearestWordTest, NamesTheWordASlipMeant) {
  struct Case {
    const char* typed;
    const char* meant;  // null: no word is near enough
  } cases[] = {
      {"nme", "name"},        {"Name", "name"},          {"instaler", "installer"},
      {"extarct", "extract"}, {"interfce", "interface"}, {"fiel", "file"},
      {"prodcut", "product"}, {"colour", "color"},       {"buidl", "build"},
      {"xyz", nullptr},       {"na", nullptr},           {"installerxyz", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const char* found = nearestWord(c.typed);
    if (c.meant) {
      ASSERT_NE(found, nullptr) << c.typed;
      EXPECT_STREQ(found, c.meant) << c.typed;
    } else {
      EXPECT_EQ(found, nullptr) << c.typed << " -> " << found;
    }
  }
}

TEST(NearestWordTest, CountsASwapAsOneEdit) {
  EXPECT_EQ(wordDistance("ab", "ba"), 1u);
  // Two changed letters, k to s and e to i, and an added g.
  EXPECT_EQ(wordDistance("kitten", "sitting"), 3u);
  EXPECT_EQ(wordDistance("", "file"), 4u);
  EXPECT_EQ(wordDistance("FILE", "file"), 0u);
}

}  // namespace
