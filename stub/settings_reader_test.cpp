#include "stub/settings_reader.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "stub/progress_display.h"

namespace {

SettingRecord record(const char* key, const char* value, size_t valueBytes = 0) {
  SettingRecord r = {};
  strncpy(r.key, key, sizeof r.key);
  memcpy(r.value, value, valueBytes ? valueBytes : strlen(value));
  return r;
}

std::vector<std::string> words(SettingsReader* settingsReader, const char* value) {
  std::vector<std::string> out;
  for (int guard = 0; guard < 30; ++guard) {
    std::string word = settingsReader->nextWord(value);
    if (word.empty()) return out;
    out.push_back(word);
  }
  ADD_FAILURE() << "no end of words in " << value;
  return out;
}

TEST(InterpreterTest, NextWordSplitsAtBlanksBarsAndOtherMarks) {
  RecordList<SettingRecord> none;
  SettingsReader settingsReader(none);
  struct Case {
    const char* value;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"red|green", {"red", "green"}},
      {"  red green\tblue ", {"red", "green", "blue"}},
      {"|||", {}},
      {"", {}},
      {"red,2green", {"red", "green"}},
  };
  for (const Case& c : cases) {
    char field[SettingValueRoom] = {};
    memcpy(field, c.value, strlen(c.value));
    EXPECT_EQ(words(&settingsReader, field), c.expected) << c.value;
  }
  // The position starts again at the front once a value is used up.
  char value[SettingValueRoom] = "blue";
  EXPECT_EQ(words(&settingsReader, value), std::vector<std::string>{"blue"});
  EXPECT_EQ(words(&settingsReader, value), std::vector<std::string>{"blue"});
}

TEST(InterpreterTest, NextWordStaysInsideAFieldWithoutNul) {
  RecordList<SettingRecord> none;
  SettingsReader settingsReader(none);
  char field[SettingValueRoom];
  memset(field, 'r', sizeof field);
  std::vector<std::string> got = words(&settingsReader, field);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::string(19, 'r'));
  EXPECT_EQ(got[1], "r");
}

TEST(InterpreterTest, ColorAttributeCollectsExactWords) {
  struct Case {
    const char* value;
    uint16_t expected;
  };
  const Case cases[] = {
      {"red|green", 6}, {"red green blue", 7}, {"green blue", 3}, {"Red", 0},
      {"blue", 1},      {"purple", 0},         {"", 0},
  };
  for (const Case& c : cases) {
    RecordList<SettingRecord> settings;
    settings.append(record(ProgressKey, ProgressBar));
    settings.append(record(ColorKey, c.value));
    settings.append(record(ColorKey, ColorRed));  // only the first counts
    SettingsReader settingsReader(settings);
    EXPECT_EQ(settingsReader.colorAttribute(), c.expected) << c.value;
  }
  RecordList<SettingRecord> none;
  none.append(record("interface/colour", ColorRed));
  EXPECT_EQ(SettingsReader(none).colorAttribute(), 0);
}

TEST(InterpreterTest, ProgressModeSelectsADisplayOnlyOnExactValues) {
  struct Case {
    const char* value;
    ProgressCallback expected;
  };
  const Case cases[] = {
      {ProgressPercent, &ProgressDisplay::showPercent},
      {ProgressBar, &ProgressDisplay::showBar},
      {"Bar", nullptr},
      {"bars", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    RecordList<SettingRecord> settings;
    settings.append(record(ColorKey, ColorRed));
    settings.append(record(ProgressKey, c.value));
    settings.append(record(ProgressKey, ProgressPercent));
    SettingsReader settingsReader(settings);
    EXPECT_EQ(selectDisplay(settingsReader.value(ProgressKey)), c.expected) << c.value;
  }
  RecordList<SettingRecord> none;
  EXPECT_EQ(SettingsReader(none).value(ProgressKey), nullptr);
  EXPECT_EQ(selectDisplay(nullptr), nullptr);

  // A value field filled to its end holds neither word.
  RecordList<SettingRecord> full;
  full.append(record(ProgressKey, "percentpercentpercen", SettingValueRoom));
  EXPECT_EQ(selectDisplay(SettingsReader(full).value(ProgressKey)), nullptr);
}

}  // namespace
