#include "stub/settings_reader.h"

#include <ctype.h>
#include <string.h>

namespace {

bool isLetter(char c) { return isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

const char* SettingsReader::nextWord(const char* value) {
  memset(word_, 0, sizeof word_);
  // A damaged package may fill the field without a NUL: its end ends the value.
  while (position_ < SettingValueRoom && value[position_] != '\0' && !isLetter(value[position_])) {
    ++position_;
  }
  if (position_ >= SettingValueRoom || value[position_] == '\0') {
    position_ = 0;
    return word_;
  }
  uint32_t n = 0;
  while (position_ < SettingValueRoom && isLetter(value[position_]) && n + 1 < sizeof word_) {
    word_[n++] = value[position_++];
  }
  return word_;
}

uint16_t SettingsReader::colorAttribute() {
  const char* color = value(ColorKey);
  if (!color) return 0;
  uint16_t bits = 0;
  for (const char* word = nextWord(color); *word; word = nextWord(color)) {
    if (strcmp(word, ColorBlue) == 0) bits |= 1;
    if (strcmp(word, ColorGreen) == 0) bits |= 2;
    if (strcmp(word, ColorRed) == 0) bits |= 4;
  }
  return bits;
}

const char* SettingsReader::value(const char* key) const {
  for (const SettingRecord& record : settings_) {
    if (strncmp(record.key, key, SettingKeyRoom) == 0) return record.value;
  }
  return nullptr;
}

bool sameValue(const char* value, const char* text) {
  return strncmp(value, text, SettingValueRoom) == 0;
}
