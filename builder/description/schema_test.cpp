/*
 * Pins the element tables and the functions that search them. The first tests compare whole tables
 * with literal copies, so a moved or renumbered row fails at once. The later ones walk the tables
 * and check rules that tie rows, record keys and value rules together. Rows are named by their
 * index throughout, and lookups are compared by pointer: a function must return the table's own
 * row, not an equal one.
 */
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "builder/description/element_schema.h"

namespace {

const ElementRow* row(int index) { return &elementSchema[index]; }

// Rows 0 to 12 carry the consecutive codes 9 to 21; the last two rows break the run with 7 and 24.
// A parent is given as a row index, so progress (row 4) names row 3, the interface, which in turn
// names row 0.
TEST(ElementSchema, RowsKeepTheirOrderAndCodes) {
  const int32_t codes[ElementRowCount] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 7, 24};
  const int parents[ElementRowCount] = {-1, 0, 0, 0, 3, 3, -1, 6, 6, 6, -1, 10, 10, -1, 0};
  for (int i = 0; i < ElementRowCount; ++i) {
    EXPECT_EQ(elementSchema[i].code, codes[i]) << i;
    EXPECT_EQ(elementSchema[i].parent, parents[i] < 0 ? nullptr : row(parents[i])) << i;
    // Row 13 is the comment, whose closing tag is not its name behind a slash.
    const std::string closing = i == 13 ? "--" : std::string("/") + elementSchema[i].name;
    EXPECT_EQ(elementSchema[i].closingTag, closing) << i;
  }
  const char* required[] = {"installer", "name", "file", "name"};
  int next = 0;
  for (const ElementRow& r : elementSchema) {
    if (r.required != 1) continue;
    // Stops before a fifth required row would read past the array; the check after the loop
    // catches a missing one.
    ASSERT_LT(next, 4);
    EXPECT_STREQ(r.name, required[next++]);
  }
  EXPECT_EQ(next, 4);
  // With flags of 0 or 1, a sum of 2 means that both are set.
  EXPECT_EQ(elementSchema[1].valueRequired + elementSchema[11].valueRequired, 2);
  EXPECT_EQ(elementSchema[10].limit, -1);
  EXPECT_EQ(elementSchema[13].limit, -1);
}

TEST(ElementSchema, CommandWordsAndValueRules) {
  const char* words[CommandWordCount] = {"open",  "save",    "view", "test",
                                         "build", "comment", "exit"};
  for (int i = 0; i < CommandWordCount; ++i) {
    EXPECT_STREQ(commandWords[i].word, words[i]);
    // The codes run from 2 for "open" to 8 for "exit".
    EXPECT_EQ(commandWords[i].code, i + 2);
  }
  EXPECT_EQ(valueRules[0].element, Token::Progress);
  EXPECT_STREQ(valueRules[0].allowed[0], "bar");
  EXPECT_STREQ(valueRules[0].allowed[1], "percent");
  // A null ends each list of allowed values, so its place fixes the list's length.
  EXPECT_EQ(valueRules[0].allowed[2], nullptr);
  EXPECT_EQ(valueRules[1].element, Token::Color);
  EXPECT_STREQ(valueRules[1].allowed[0], "red");
  EXPECT_STREQ(valueRules[1].allowed[1], "green");
  EXPECT_STREQ(valueRules[1].allowed[2], "blue");
  EXPECT_EQ(valueRules[1].allowed[3], nullptr);
  EXPECT_EQ(valueRules[2].element, Token::Compression);
  EXPECT_STREQ(valueRules[2].allowed[0], "none");
  EXPECT_STREQ(valueRules[2].allowed[1], "lzma");
  EXPECT_EQ(valueRules[2].allowed[2], nullptr);
}

TEST(ElementSchema, RowByCode) {
  // Codes of command words have no row, except 7, which "comment" shares with row 13. The others
  // lie in gaps of the table or outside it.
  for (int32_t code : {1, 2, 3, 4, 5, 6, 8, 22, 23, 0, -1, 25}) {
    EXPECT_EQ(rowByCode(code), nullptr) << code;
  }
  EXPECT_EQ(rowByCode(Token::Comment), row(13));
  EXPECT_EQ(rowByCode(Token::Compression), row(14));
  // Holds only while these codes and rows run in step: code 20 must give row 20 - 9 = 11.
  for (int32_t code = Token::Installer; code <= Token::FileExtract; ++code) {
    EXPECT_EQ(rowByCode(code), row(code - Token::Installer)) << code;
  }
}

struct RowLookup {
  const char* name;
  int parent;  // row index, -1 for none
  int found;   // row index, -1 for none
};

// The parent decides between equal names: "name" is row 1 under row 0, row 7 under row 6 and row
// 11 under row 10. Case counts, a longer word such as "names" does not match, and a nested element
// is not found from the top or from its grandparent.
TEST(ElementSchema, FindRowMatchesNameAndParent) {
  const RowLookup cases[] = {
      {"name", -1, -1},       {"name", 6, 7},          {"name", 0, 1},      {"name", 10, 11},
      {"extract", 10, 12},    {"extract", 0, 2},       {"Name", 0, -1},     {"!--", -1, 13},
      {"installer", -1, 0},   {"file", -1, 10},        {"progress", 0, -1}, {"progress", 3, 4},
      {"color", 3, 5},        {"installer", 0, -1},    {"", -1, -1},        {"names", 0, -1},
      {"compression", 0, 14}, {"compression", -1, -1},
  };
  for (const RowLookup& c : cases) {
    const ElementRow* parent = c.parent < 0 ? nullptr : row(c.parent);
    const ElementRow* expected = c.found < 0 ? nullptr : row(c.found);
    EXPECT_EQ(findRow(c.name, parent), expected) << c.name << " under " << c.parent;
  }
}

struct Level {
  int ancestor;  // row index, -1 for none
  int32_t code;
  int level;
};

// Progress (13) reaches row 0 through the interface, so its level there is 2, and a row is at
// level 0 of itself. The comment's code 7 and the rowless 22 also give 0, while -1 means that the
// row's parents never lead to the ancestor.
TEST(ElementSchema, RowLevelCountsParentLinks) {
  const Level cases[] = {
      {0, 13, 2}, {0, 10, 1},  {0, 9, 0},   {0, 7, 0},   {0, 22, 0},
      {3, 13, 1}, {6, 13, -1}, {10, 20, 1}, {0, 20, -1}, {6, 16, 1},
  };
  for (const Level& c : cases) {
    EXPECT_EQ(rowLevel(row(c.ancestor), c.code), c.level) << c.ancestor << " " << c.code;
  }
}

// Color (row 5) climbs through row 3 to row 0, which makes its top 0 and its depth 2. A null row
// has no top and depth 0.
TEST(ElementSchema, TopLevelRowAndDepth) {
  const int tops[ElementRowCount] = {0, 0, 0, 0, 0, 0, 6, 6, 6, 6, 10, 10, 10, 13, 0};
  const int depths[ElementRowCount] = {0, 1, 1, 1, 2, 2, 0, 1, 1, 1, 0, 1, 1, 0, 1};
  for (int i = 0; i < ElementRowCount; ++i) {
    EXPECT_EQ(topLevelRow(row(i)), row(tops[i])) << i;
    EXPECT_EQ(rowDepth(row(i)), depths[i]) << i;
  }
  EXPECT_EQ(topLevelRow(nullptr), nullptr);
  EXPECT_EQ(rowDepth(nullptr), 0);
}

// Rows 0, 3, 6 and 10 are just those that the first test lists as parents.
TEST(ElementSchema, BlocksAreTheRowsOthersSitUnder) {
  const bool blocks[ElementRowCount] = {true,  false, false, true,  false, false, true, false,
                                        false, false, true,  false, false, false, false};
  for (int i = 0; i < ElementRowCount; ++i) EXPECT_EQ(isBlock(row(i)), blocks[i]) << i;
  EXPECT_FALSE(isBlock(nullptr));
}

// The builder collects the records from the interface's values, and the stub
// looks up only the "interface/" keys: a key elsewhere would never arrive.
TEST(ElementSchema, RecordKeysSitOnTheInterfaceValues) {
  const ElementRow* interfaceRow = rowByCode(Token::Interface);
  for (const ElementRow& r : elementSchema) {
    if (!r.recordKey) continue;
    EXPECT_EQ(r.parent, interfaceRow) << r.name;
    EXPECT_FALSE(isBlock(&r)) << r.name;
    // Ten characters are the whole prefix, slash included.
    EXPECT_EQ(strncmp(r.recordKey, "interface/", 10), 0) << r.recordKey;
    // Strictly less, which leaves a byte for the ending zero.
    EXPECT_LT(strlen(r.recordKey), size_t{SettingKeyRoom}) << r.recordKey;
  }
  EXPECT_STREQ(rowByCode(Token::Progress)->recordKey, ProgressKey);
  EXPECT_STREQ(rowByCode(Token::Color)->recordKey, ColorKey);
}

// A rule on a block, or on a code without a row, would never apply.
TEST(ElementSchema, ValueRulesRestrictValues) {
  for (const ValueRule& rule : valueRules) {
    const ElementRow* r = rowByCode(rule.element);
    // Must stop here on null: isBlock accepts null and answers false, but the message below reads
    // the row's name.
    ASSERT_NE(r, nullptr) << rule.element;
    EXPECT_FALSE(isBlock(r)) << r->name;
  }
}

}  // namespace
