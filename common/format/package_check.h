// The values of the records a package carries about itself (CheckKey,
// CodePageKey): a check of its data area and the code page of its names.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/format/package_format.h"

constexpr uint32_t CheckTextLength = 14;  // "xxh32:" and 8 lower-case hex digits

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
  void mixStripes(const uint8_t* stripes, size_t count);

  uint32_t lanes_[4];
  uint8_t pending_[16] = {};
  uint64_t position_ = 0;
  uint64_t valueOffset_;
};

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
