#include "common/package_check.h"

#include <string.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

constexpr char CheckPrefix[] = "xxh32:";
constexpr size_t PrefixLength = sizeof CheckPrefix - 1;
constexpr char HexDigits[] = "0123456789abcdef";

XXH32_state_t* stateOf(unsigned char* bytes) { return reinterpret_cast<XXH32_state_t*>(bytes); }

// Reads the field only up to its NUL, or its end when it has none.
size_t fieldLength(const char (&value)[SettingValueRoom]) {
  const void* nul = memchr(value, '\0', SettingValueRoom);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - value) : SettingValueRoom;
}

}  // namespace

static_assert(sizeof(XXH32_state_t) <= 48 && alignof(XXH32_state_t) <= 8,
              "the hash state fits its room");

DataAreaHash::DataAreaHash(uint64_t valueOffset) : valueOffset_(valueOffset) {
  XXH32_reset(stateOf(state_), 0);
}

void DataAreaHash::update(const void* bytes, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  uint64_t end = position_ + n;
  uint64_t zeroEnd = valueOffset_ + SettingValueRoom;
  if (end <= valueOffset_ || position_ >= zeroEnd) {
    feed(p, n);
    return;
  }
  // The part before the value field, the field as zeros, the part after it.
  size_t before = position_ < valueOffset_ ? static_cast<size_t>(valueOffset_ - position_) : 0;
  // With valueOffset_ 130, position_ 129 and 20 bytes, end is 149 and zeroEnd 150: before is 1,
  // inside 19, and nothing follows. Both counts are taken ahead of the first feed(), which moves
  // position_.
  size_t inside = static_cast<size_t>((end < zeroEnd ? end : zeroEnd) - position_) - before;
  static const unsigned char zeros[SettingValueRoom] = {};
  feed(p, before);
  feed(zeros, inside);
  feed(p + before + inside, n - before - inside);
}

void DataAreaHash::feed(const void* bytes, size_t n) {
  if (n == 0) return;
  XXH32_update(stateOf(state_), bytes, n);
  position_ += n;
}

uint32_t DataAreaHash::digest() const {
  return XXH32_digest(reinterpret_cast<const XXH32_state_t*>(state_));
}

int32_t findSetting(const SettingRecord* records, uint32_t count, const char* key) {
  size_t length = strlen(key);
  for (uint32_t i = 0; i < count && i < INT32_MAX; ++i) {
    // Comparing the NUL as well keeps a key from matching a longer one that begins with it. The
    // key and its NUL must fit in the 30-byte key field.
    if (memcmp(records[i].key, key, length + 1) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

void formatCheck(uint32_t hash, char (&value)[SettingValueRoom]) {
  memset(value, 0, SettingValueRoom);
  memcpy(value, CheckPrefix, PrefixLength);
  // The highest digit comes first, as the shift runs from 28 down to 0. The NUL after the 14
  // characters is left by the memset.
  for (size_t i = 0; i < 8; ++i) value[PrefixLength + i] = HexDigits[hash >> (28 - 4 * i) & 0xF];
}

bool parseCheck(const char (&value)[SettingValueRoom], uint32_t* hash) {
  if (fieldLength(value) != CheckTextLength || memcmp(value, CheckPrefix, PrefixLength) != 0) {
    return false;
  }
  uint32_t result = 0;
  for (size_t i = PrefixLength; i < CheckTextLength; ++i) {
    // The count of 16 leaves out the NUL that ends HexDigits.
    const char* digit = static_cast<const char*>(memchr(HexDigits, value[i], 16));
    if (!digit) return false;
    result = result << 4 | static_cast<uint32_t>(digit - HexDigits);
  }
  *hash = result;
  return true;
}

void formatCodePage(uint32_t codePage, char (&value)[SettingValueRoom]) {
  memset(value, 0, SettingValueRoom);
  // Ten digits hold the largest uint32_t, 4294967295.
  char digits[10];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + codePage % 10);
    codePage /= 10;
  } while (codePage != 0);
  for (size_t i = 0; i < n; ++i) value[i] = digits[n - 1 - i];
}

bool parseCodePage(const char (&value)[SettingValueRoom], uint32_t* codePage) {
  size_t length = fieldLength(value);
  // Five digits give at most 99999, so result cannot overflow. Refusing a leading zero also
  // refuses 0 itself.
  if (length == 0 || length > 5 || value[0] == '0') return false;
  uint32_t result = 0;
  for (size_t i = 0; i < length; ++i) {
    if (value[i] < '0' || value[i] > '9') return false;
    result = result * 10 + static_cast<uint32_t>(value[i] - '0');
  }
  if (result > 0xFFFF) return false;
  *codePage = result;
  return true;
}
