#include "common/format/package_check.h"

#include <string.h>

#include "common/byte_view.h"

namespace {

// XXH32 as its authors define it; the library's version, tuned for every
// compiler and alignment, is three times the size in the stub.
constexpr uint32_t Prime1 = 2654435761u, Prime2 = 2246822519u, Prime3 = 3266489917u,
                   Prime4 = 668265263u, Prime5 = 374761393u;

uint32_t rotateLeft(uint32_t x, unsigned bits) { return x << bits | x >> (32 - bits); }

// A word loaded whole: the byte-wise load of loadU32 becomes a call at -Oz.
// Both programs run on little-endian processors only.
uint32_t mixLane(uint32_t lane, const uint8_t* bytes) {
  uint32_t word;
  memcpy(&word, bytes, 4);
  return rotateLeft(lane + word * Prime2, 13) * Prime1;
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

// A piece at a time: up to the value field, within it (as zeros), after it;
// of each, whole stripes of 16 bytes in place, a part stripe into pending_.
void DataAreaHash::update(const void* bytes, size_t n) {
  static const unsigned char zeros[SettingValueRoom] = {};
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  while (n > 0) {
    uint64_t toField = valueOffset_ - position_;  // past the field: wraps, as large as can be
    size_t take = toField < n ? static_cast<size_t>(toField) : n;
    const unsigned char* from = p;
    uint64_t into = position_ - valueOffset_;
    if (position_ >= valueOffset_ && into < SettingValueRoom) {
      size_t rest = SettingValueRoom - static_cast<size_t>(into);
      take = rest < n ? rest : n;
      from = zeros;
    }
    uint32_t held = static_cast<uint32_t>(position_ & 15);
    if (held != 0 || take < 16) {
      take = take < 16 - held ? take : 16 - held;
      memcpy(pending_ + held, from, take);
      if (held + take == 16) mixStripes(pending_, 1);
    } else {
      take &= ~size_t{15};
      mixStripes(from, take / 16);
    }
    position_ += take;
    p += take;
    n -= take;
  }
}

// The lanes stay in registers across the stripes, which doubles the stub's
// speed over one stripe at a time.
void DataAreaHash::mixStripes(const uint8_t* p, size_t count) {
  uint32_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
  for (; count > 0; --count, p += 16) {
    a = mixLane(a, p);
    b = mixLane(b, p + 4);
    c = mixLane(c, p + 8);
    d = mixLane(d, p + 12);
  }
  lanes_[0] = a;
  lanes_[1] = b;
  lanes_[2] = c;
  lanes_[3] = d;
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
  // A NUL, like any other byte that is no digit, ends the text too early.
  if (value[CheckTextLength] != '\0' || memcmp(value, CheckPrefix, PrefixLength) != 0) return false;
  uint32_t result = 0;
  for (size_t i = PrefixLength; i < CheckTextLength; ++i) {
    uint32_t digit = static_cast<unsigned char>(value[i]) - uint32_t{'0'};
    if (digit > 9) {
      digit = static_cast<unsigned char>(value[i]) - uint32_t{'a'};
      if (digit > 5) return false;
      digit += 10;
    }
    result = result << 4 | digit;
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
