// Reads the settings records the stub acts on: any record's value by its key,
// and the words of the progress colour.
#pragma once

#include <stdint.h>

#include "common/format/package_format.h"
#include "common/format/record_list.h"

class SettingsReader {
 public:
  explicit SettingsReader(const RecordList<SettingRecord>& settings) : settings_(settings) {}

  /// The next word of letters in `value` (a 20-byte value field, read no
  /// further than its end), skipping blanks, "|" and other non-letters. The
  /// empty word at the end, after which the next value starts from its front.
  const char* nextWord(const char* value);
  /// Console foreground bits of the "interface/color" words: blue 1, green 2,
  /// red 4 (exact, case-sensitive); 0 without such a record.
  uint16_t colorAttribute();
  /// The value field of the first record under `key`, null without one. The
  /// field need not end in a NUL: compare with sameValue.
  const char* value(const char* key) const;

 private:
  char word_[SettingValueRoom] = {};
  uint32_t position_ = 0;
  const RecordList<SettingRecord>& settings_;
};

/// True when the value field `value` holds exactly `text` (shorter than the field).
bool sameValue(const char* value, const char* text);
