#include "common/format/package_check.h"

#include <string.h>

#include "common/byte_view.h"

namespace {

// XXH32 as its authors define it; the library's version, tuned for every
// compiler and alignment, is three times the size in the stub.
constexpr uint32_t Prime1 = 2654435761u, Prime2 = 2246822519u, Prime3 = 3266489917u,
                   Prime4 = 668265263u, Prime5 = 374761393u;

uint32_t rotateLeft(uint32_t x, unsigned bits) { return x << bits | x >> (32 - bits); }

uint32_t mixLane(uint32_t lane, const uint8_t* bytes) {
  return rotateLeft(lane + loadU32(bytes) * Prime2, 13) * Prime1;
}

constexpr char CheckPrefix[] = "xxh32:";
constexpr size_t PrefixLength = sizeof CheckPrefix - 1;
constexpr char HexDigits[] = "0123456789abcdef";

// Reads the field only up to its NUL, or its end when it has none.
size_t fieldLength(const char (&value)[SettingValueRoom]) {
  const void* nul = memchr(value, '\0', SettingValueRoom);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - value) : SettingValueRoom;
}

}  // namespace

DataAreaHash::DataAreaHash(uint64_t valueOffset)
    : lanes_{Prime1 + Prime2, Prime2, 0, 0u - Prime1}, valueOffset_(valueOffset) {}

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
  size_t inside = static_cast<size_t>((end < zeroEnd ? end : zeroEnd) - position_) - before;
  static const unsigned char zeros[SettingValueRoom] = {};
  feed(p, before);
  feed(zeros, inside);
  feed(p + before + inside, n - before - inside);
}

// Stripes of 16 bytes, one lane each 4; a part stripe waits in pending_.
void DataAreaHash::feed(const void* bytes, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  while (n > 0) {
    uint32_t held = static_cast<uint32_t>(position_ & 15);
    const uint8_t* stripe = p;
    size_t take = 16;
    if (held != 0 || n < 16) {
      take = 16 - held < n ? 16 - held : n;
      memcpy(pending_ + held, p, take);
      stripe = pending_;
    }
    position_ += take;
    p += take;
    n -= take;
    if ((position_ & 15) == 0) {
      for (int i = 0; i < 4; ++i) lanes_[i] = mixLane(lanes_[i], stripe + 4 * i);
    }
  }
}

uint32_t DataAreaHash::digest() const {
  uint32_t h = Prime5;
  if (position_ >= 16) {
    h = rotateLeft(lanes_[0], 1) + rotateLeft(lanes_[1], 7) + rotateLeft(lanes_[2], 12) +
        rotateLeft(lanes_[3], 18);
  }
  h += static_cast<uint32_t>(position_);
  uint32_t left = static_cast<uint32_t>(position_ & 15);
  const uint8_t* p = pending_;
  for (; left >= 4; left -= 4, p += 4) h = rotateLeft(h + loadU32(p) * Prime3, 17) * Prime4;
  for (; left > 0; --left, ++p) h = rotateLeft(h + *p * Prime5, 11) * Prime1;
  h = (h ^ h >> 15) * Prime2;
  h = (h ^ h >> 13) * Prime3;
  return h ^ h >> 16;
}

int32_t findSetting(const SettingRecord* records, uint32_t count, const char* key) {
  size_t length = strlen(key);
  for (uint32_t i = 0; i < count && i < INT32_MAX; ++i) {
    if (memcmp(records[i].key, key, length + 1) == 0) return static_cast<int32_t>(i);
  }
  return -1;
}

void formatCheck(uint32_t hash, char (&value)[SettingValueRoom]) {
  memset(value, 0, SettingValueRoom);
  memcpy(value, CheckPrefix, PrefixLength);
  for (size_t i = 0; i < 8; ++i) value[PrefixLength + i] = HexDigits[hash >> (28 - 4 * i) & 0xF];
}

bool parseCheck(const char (&value)[SettingValueRoom], uint32_t* hash) {
  if (fieldLength(value) != CheckTextLength || memcmp(value, CheckPrefix, PrefixLength) != 0) {
    return false;
  }
  uint32_t result = 0;
  for (size_t i = PrefixLength; i < CheckTextLength; ++i) {
    const char* digit = static_cast<const char*>(memchr(HexDigits, value[i], 16));
    if (!digit) return false;
    result = result << 4 | static_cast<uint32_t>(digit - HexDigits);
  }
  *hash = result;
  return true;
}

void formatCodePage(uint32_t codePage, char (&value)[SettingValueRoom]) {
  memset(value, 0, SettingValueRoom);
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
