#include "stub/settings_reader.h"

#include <ctype.h>
#include <string.h>

namespace {

bool isLetter(char c) { return isalpha(static_cast<unsigned char>(c)) != 0; }

// The colour words in one text, each ended by its zero, in the order of their
// bits: blue 1, green 2, red 4. A table of pointers would cost the stub a
// relocation apiece.
constexpr char ColorNames[] = "blue\0green\0red\0";

// Whether `word` is the text at `at` in ColorNames, its zero included.
constexpr bool colorAt(size_t at, const char* word) {
  size_t i = 0;
  while (word[i] && ColorNames[at + i] == word[i]) ++i;
  return !word[i] && !ColorNames[at + i];
}
static_assert(colorAt(0, ColorBlue) && colorAt(5, ColorGreen) && colorAt(11, ColorRed),
              "ColorNames spells the format's colours");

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
    uint16_t bit = 1;
    for (const char* name = ColorNames; *name;
         name += strlen(name) + 1, bit = static_cast<uint16_t>(bit << 1)) {
      if (strcmp(word, name) == 0) bits |= bit;
    }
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
