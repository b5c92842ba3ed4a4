// The records a package carries about itself, under the "package/" prefix: a
// check of its data area and the code page of its names. They follow the
// "interface/" records; a stub that looks up only those keys never sees them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/package_format.h"

constexpr char CheckKey[] = "package/check";
constexpr char CodePageKey[] = "package/codepage";
constexpr uint32_t CheckTextLength = 14;  // "xxh32:" and 8 lower-case hex digits
constexpr uint32_t Utf8CodePage = 65001;

/// XXH32 (seed 0) of a data area fed in order from its first byte (at
/// dataOffset); the 20-byte value field of the check record counts as zeros.
class DataAreaHash {
 public:
  /// `valueOffset`: where the check record's value field lies, counted from
  /// dataOffset (record index × 50 + 30).
  explicit DataAreaHash(uint64_t valueOffset);
  /// The next `n` bytes of the data area.
  void update(const void* bytes, size_t n);
  /// The hash of everything fed so far.
  uint32_t digest() const;

 private:
  void feed(const void* bytes, size_t n);

  alignas(8) unsigned char state_[48];
  uint64_t position_ = 0;
  uint64_t valueOffset_;
};

/// Offset of the value field of record `index` from dataOffset.
inline uint64_t settingValueOffset(uint32_t index) {
  return uint64_t{index} * SettingRecordSize + SettingKeyRoom;
}

/// Index of the first record whose key is exactly `key`; -1 when there is none.
int32_t findSetting(const SettingRecord* records, uint32_t count, const char* key);

/// Fills `value` (zero-padded) with the check text of `hash`.
void formatCheck(uint32_t hash, char (&value)[SettingValueRoom]);
/// False when `value` is not exactly "xxh32:" and 8 lower-case hex digits.
bool parseCheck(const char (&value)[SettingValueRoom], uint32_t* hash);

/// Fills `value` (zero-padded) with the decimal `codePage`.
void formatCodePage(uint32_t codePage, char (&value)[SettingValueRoom]);
/// False when `value` is not a plain decimal number from 1 to 65535.
bool parseCodePage(const char (&value)[SettingValueRoom], uint32_t* codePage);
