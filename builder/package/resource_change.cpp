/*
 * Collects the product's texts and writes them over the placeholders in an executable's version
 * block. The constructor asks the block's size, setString() and addString() check each text and
 * hold it as UTF-16 in `keys` and `values`, and update() reads the block, changes it in memory and
 * writes it back once. parseVersion() serves twice: to check a version when it is set, and to give
 * its numbers for the block's binary part. A failed constructor leaves `infoSize` at 0, which
 * makes a later update() with texts fail.
 */
#include "builder/package/resource_change.h"

#include <stdlib.h>
#include <string.h>

#include <memory>

#include "builder/package/version_block.h"
#include "common/byte_view.h"
#include "common/msg_inf_err.h"
#include "common/text.h"
#include "common/utf8.h"
#include "platform/version_resource.h"

namespace {

// Equals the size of the `fileName` array, terminator included.
constexpr size_t PathRoom = 260;
constexpr size_t ValueLimit = 50;        // bytes; the stub's rooms hold 50 characters
constexpr size_t VersionLimit = 15;      // bytes, for the two version strings
constexpr size_t VersionTextLimit = 15;  // characters parseVersion takes, exclusive
// Equals the size of the `keys` and `values` arrays, which `count` indexes.
constexpr int32_t MaxPairs = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number whose digits start at `at`: above 2147483647 it counts as
// 2147483647, and only its low 16 bits are kept.
uint16_t numberAt(const std::string& text, size_t at) {
  uint64_t n = 0;
  for (size_t i = at; i < text.size() && isDigit(text[i]); ++i) {
    n = n * 10 + static_cast<uint64_t>(text[i] - '0');
    // Capping at every digit also keeps `n` from overflowing on long runs. 70000 becomes 4464 by
    // its low 16 bits, while 4294967296 is capped first and becomes 65535.
    if (n > 2147483647) n = 2147483647;
  }
  return static_cast<uint16_t>(n & 0xFFFF);
}

struct BlockDeleter {
  void operator()(uint8_t* p) const { free(p); }
};

}  // namespace

bool parseVersion(const std::string& text, uint16_t parts[4]) {
  for (int i = 0; i < 4; ++i) parts[i] = 0;
  if (text.size() >= VersionTextLimit) {
    reporter.setError("string too length", text.c_str());
    return true;
  }
  int index = 3;
  size_t digitStart = text.size();  // none yet
  // Walks from the last character to the first, storing a number at each separator on its left. In
  // "1.2" the dot stores 2 in parts[3], then position 0 stores 1 in parts[2]; an empty text leaves
  // four zeros.
  for (size_t i = text.size(); i-- > 0;) {
    char c = text[i];
    bool separator = c == '.' || c == ',' || c == ' ';
    if (isDigit(c)) digitStart = i;
    // The leftmost number has no separator before it, so reaching position 0 closes it too.
    if (separator || i == 0) {
      // A fifth number has no place left. On this failure `parts` keeps what was stored so far.
      if (index < 0) {
        reporter.setError("Error format ", text.c_str());
        return false;
      }
      parts[index--] = digitStart < text.size() ? numberAt(text, digitStart) : 0;
    }
    if (!separator && !isDigit(c)) {
      reporter.setError("Error format ", text.c_str());
      return false;
    }
  }
  return true;
}

ResourceChange::ResourceChange(const char* path) {
  count = 0;
  if (strlen(path) >= PathRoom) {
    reporter.setError("fname too length", path);
    return;
  }
  // A path that does not convert leaves the name empty, which skips the size query and ends in the
  // same message as a file without version data.
  if (!platform::pathToWide(path, fileName, PathRoom)) fileName[0] = 0;
  infoSize = fileName[0] ? platform::versionInfoSize(fileName) : 0;
  if (infoSize == 0) reporter.setError("Error find resource in ", path);
}

ResourceChange::~ResourceChange() { clear(); }

void ResourceChange::clear() {
  for (int i = 0; i < MaxPairs; ++i) {
    keys[i].clear();
    values[i].clear();
  }
}

bool ResourceChange::setString(const std::string& word, const std::string& value) {
  if (word == "name") return addString("ProductName", value);
  if (word == "version") {
    uint16_t parts[4];
    return parseVersion(value, parts) && addString("ProductVersion", value);
  }
  if (word == "company") return addString("CompanyName", value);
  return false;
}

bool ResourceChange::addString(const std::string& key, const std::string& value) {
  // Limits count bytes before decoding, so a text with multi-byte characters reaches them with
  // fewer characters.
  if (value.size() > ValueLimit) return false;
  if ((key == "ProductVersion" || key == "FileVersion") && value.size() > VersionLimit)
    return false;
  if (count >= MaxPairs) return false;
  std::u16string wideKey, wideValue;
  // Console texts come in the ANSI code page: taken as such where there is one.
  if (!decodeUtf8(key, &wideKey) ||
      (!decodeUtf8(value, &wideValue) && !platform::decodeAnsi(value, &wideValue))) {
    reporter.setError("Error format ", value.c_str());
    return false;
  }
  // A key added twice takes two slots; update() goes through them in order, so the later value
  // stands.
  keys[count] = wideKey;
  values[count] = wideValue;
  ++count;
  return true;
}

namespace {

// The place of `subBlock`'s value, checked to lie inside the block.
bool findPlace(const uint8_t* block, uint32_t size, const std::u16string& subBlock, bool text,
               platform::VersionPlace* place) {
  if (!platform::queryVersionValue(block, size, subBlock.c_str(), place)) return false;
  // A text's room is counted in 16-bit units and a binary value's in bytes, hence the doubling
  // before the bounds check.
  uint64_t bytes = text ? uint64_t{place->room} * 2 : place->room;
  return ByteView(block, size).has(place->offset, bytes);
}

bool setFileVersion(uint8_t* block, uint32_t size, const std::u16string& value) {
  platform::VersionPlace fixed;
  if (!findPlace(block, size, u"\\", false, &fixed) ||
      !version_block::isFixedInfo(block, size, {fixed.offset, fixed.room}))
    return false;
  uint16_t p[4];
  parseVersion(encodeUtf8(value), p);
  storeU32(block + fixed.offset + version_block::FileVersionMsOffset,
           static_cast<uint32_t>(p[0]) << 16 | p[1]);
  storeU32(block + fixed.offset + version_block::FileVersionLsOffset,
           static_cast<uint32_t>(p[2]) << 16 | p[3]);
  return true;
}

// The block's own length, without what the system's reader appends to it.
uint32_t blockLength(const uint8_t* block, uint32_t size) {
  // The block starts with its own 16-bit length. A zero, or a length beyond the buffer, falls back
  // to the whole buffer.
  uint16_t length = 0;
  return ByteView(block, size).u16(0, &length) && length != 0 && length <= size ? length : size;
}

}  // namespace

bool ResourceChange::update() {
  if (count == 0) return true;  // a product without texts leaves the file as it is
  if (infoSize == 0) {
    reporter.setError("Error read resource");
    return false;
  }
  std::unique_ptr<uint8_t, BlockDeleter> owned(static_cast<uint8_t*>(malloc(infoSize)));
  if (!owned) outOfMemory();
  uint8_t* block = owned.get();
  if (!platform::readVersionInfo(fileName, block, infoSize)) {
    reporter.setError("Error read resource");
    return false;
  }
  // All changes are made in memory, so a failure at any pair returns before the file is touched.
  for (int32_t i = 0; i < count && i < MaxPairs; ++i) {
    // The product version goes into the block twice: as numbers in the fixed part here, and as
    // text below.
    if (keys[i] == u"ProductVersion" && !setFileVersion(block, infoSize, values[i])) {
      reporter.setError("Error read resource");
      return false;
    }
    platform::VersionPlace place;
    if (!findPlace(block, infoSize, VersionPrefix + keys[i], true, &place)) {
      reporter.setError("Error read resource");
      return false;
    }
    // Equality is refused too, since one unit must stay zero as the terminator: a room of 51 takes
    // 50 units.
    if (values[i].size() >= place.room) {  // another stub with a smaller room
      reporter.setError("string too length", encodeUtf8(values[i]).c_str());
      return false;
    }
    uint8_t* room = block + place.offset;
    // Clears the whole room first, or the tail of a longer placeholder would remain behind a
    // shorter text.
    memset(room, 0, uint64_t{place.room} * 2);
    for (size_t k = 0; k < values[i].size(); ++k) storeU16(room + 2 * k, values[i][k]);
  }
  switch (platform::writeVersionResource(fileName, block, blockLength(block, infoSize))) {
    case platform::ResourceWrite::Done:
      return true;
    case platform::ResourceWrite::BeginFailed:
    case platform::ResourceWrite::PutFailed:
      reporter.setError("Error update resource");
      return false;
    case platform::ResourceWrite::EndFailed:
      break;
  }
  reporter.setError("Error end update resource");
  return false;
}
