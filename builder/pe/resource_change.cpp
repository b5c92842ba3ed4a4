#include "builder/pe/resource_change.h"

#include <stdlib.h>
#include <string.h>

#include <memory>

#include "base/utf8.h"
#include "builder/description/element_words.h"
#include "builder/pe/pe_image.h"
#include "builder/pe/version_access.h"
#include "builder/pe/version_block.h"
#include "common/byte_view.h"
#include "common/messages.h"
#include "common/text.h"
#include "platform/file_status.h"

namespace {

constexpr size_t PathRoom = 260;
constexpr size_t ValueLimit = 50;    // UTF-16 characters: the stub's rooms hold 50
constexpr size_t VersionLimit = 15;  // the same, for the two version strings
constexpr uint32_t PartLimit = 65535;
constexpr int32_t MaxPairs = 3;
using version_access::NeutralLanguage;
using version_access::VersionName;
using version_access::VersionType;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '.' || c == ',' || c == ' '; }

// The number whose digits start at `at`; false when it is above 65535.
bool numberAt(const std::string& text, size_t at, uint16_t* out) {
  uint32_t n = 0;
  for (size_t i = at; i < text.size() && isDigit(text[i]); ++i) {
    n = n * 10 + static_cast<uint32_t>(text[i] - '0');
    if (n > PartLimit) return false;
  }
  *out = static_cast<uint16_t>(n);
  return true;
}

struct BlockDeleter {
  void operator()(uint8_t* p) const { free(p); }
};

}  // namespace

bool parseVersion(Reporter& report, const std::string& text, uint16_t parts[4]) {
  for (int i = 0; i < 4; ++i) parts[i] = 0;
  if (text.size() > VersionLimit) {
    report.setError(msg::StringTooLong, text.c_str());
    return true;
  }
  if (text.empty()) return true;
  // Left to right, each number a run of digits ended by a separator or the end.
  uint16_t numbers[4];
  int count = 0;
  for (size_t start = 0;; ++start) {
    size_t end = start;
    while (end < text.size() && isDigit(text[end])) ++end;
    bool separated = end == text.size() || isSeparator(text[end]);
    if (end == start || !separated || count == 4 || !numberAt(text, start, &numbers[count])) {
      report.setError(msg::ErrorFormat, text.c_str());
      return false;
    }
    ++count;
    if (end == text.size()) break;
    start = end;
  }
  for (int i = 0; i < count; ++i) parts[4 - count + i] = numbers[i];
  return true;
}

ResourceChange::ResourceChange(Reporter& reporter, const char* path) : report(reporter) {
  if (strlen(path) >= PathRoom) {
    report.setError(msg::FileNameTooLong, path);
    return;
  }
  file = platform::openFile(path, "r+b");
  ownsFile = file != nullptr;
  infoSize = version_access::infoSize(file);
  if (infoSize == 0) report.setError(msg::ErrorFindResource, path);
}

ResourceChange::ResourceChange(Reporter& reporter, FILE* stream, const char* shownName)
    : report(reporter), file(stream) {
  infoSize = version_access::infoSize(file);
  if (infoSize == 0) report.setError(msg::ErrorFindResource, shownName);
}

ResourceChange::~ResourceChange() {
  clear();
  if (ownsFile) fclose(file);
}

void ResourceChange::clear() {
  for (int i = 0; i < MaxPairs; ++i) {
    keys[i].clear();
    values[i].clear();
  }
}

bool ResourceChange::setString(const std::string& word, const std::string& value) {
  if (word == Word::Name) return addString("ProductName", value);
  if (word == Word::Version) {
    uint16_t parts[4];
    // A text too long for its room is refused with its message.
    bool parsed = parseVersion(report, value, parts);
    return parsed && value.size() <= VersionLimit && addString("ProductVersion", value);
  }
  if (word == Word::Company) return addString("CompanyName", value);
  return false;
}

bool ResourceChange::addString(const std::string& key, const std::string& value) {
  std::u16string wideKey, wideValue;
  if (!decodeUtf8(key, &wideKey) || !decodeUtf8(value, &wideValue)) {
    report.setError(msg::ErrorFormat, value.c_str());
    return false;
  }
  // The rooms count UTF-16 characters; a longer text would leave the placeholders.
  bool version = key == "ProductVersion" || key == "FileVersion";
  if (wideValue.size() > (version ? VersionLimit : ValueLimit)) {
    report.setError(msg::ValueTooLong, value.c_str());
    return false;
  }
  // A later text for the same key replaces the earlier, as later children do.
  for (int32_t i = 0; i < count && i < MaxPairs; ++i) {
    if (keys[i] == wideKey) {
      values[i] = wideValue;
      return true;
    }
  }
  if (count >= MaxPairs) return false;
  keys[count] = wideKey;
  values[count] = wideValue;
  ++count;
  return true;
}

namespace {

// The place of a value (`text`: its room counts UTF-16 units), checked to lie
// inside the block as the caller counts it: a node may give a text's key a
// binary value, whose room counts bytes.
bool findValue(const uint8_t* block, uint32_t size, const char16_t* subBlock, bool text,
               version_block::Place* out) {
  version_block::Place place;
  if (!version_block::findValue(block, size, subBlock, &place)) return false;
  uint64_t bytes = text ? uint64_t{place.room} * 2 : place.room;
  if (!ByteView(block, size).has(place.offset, bytes)) return false;
  *out = place;
  return true;
}

// The version's numbers as the fixed file and product versions.
bool setFixedVersions(Reporter& report, uint8_t* block, uint32_t size,
                      const std::u16string& value) {
  version_block::Place fixed;
  if (!findValue(block, size, u"\\", false, &fixed) ||
      !version_block::isFixedInfo(block, size, fixed))
    return false;
  uint16_t p[4];
  parseVersion(report, encodeUtf8(value), p);
  uint32_t high = static_cast<uint32_t>(p[0]) << 16 | p[1];
  uint32_t low = static_cast<uint32_t>(p[2]) << 16 | p[3];
  storeU32(block + fixed.offset + version_block::FileVersionMsOffset, high);
  storeU32(block + fixed.offset + version_block::FileVersionLsOffset, low);
  storeU32(block + fixed.offset + version_block::ProductVersionMsOffset, high);
  storeU32(block + fixed.offset + version_block::ProductVersionLsOffset, low);
  return true;
}

// Writes `value` over the room of string `key`, the rest of it NUL. False with
// the failure recorded.
bool setText(Reporter& report, uint8_t* block, uint32_t size, const std::u16string& key,
             const std::u16string& value) {
  version_block::Place place;
  if (!findValue(block, size, (VersionPrefix + key).c_str(), true, &place)) {
    report.setError(msg::ErrorReadResource);
    return false;
  }
  if (value.size() >= place.room) {  // another stub with a smaller room
    report.setError(msg::StringTooLong, encodeUtf8(value).c_str());
    return false;
  }
  uint8_t* room = block + place.offset;
  memset(room, 0, uint64_t{place.room} * 2);
  for (size_t k = 0; k < value.size(); ++k) storeU16(room + 2 * k, value[k]);
  return true;
}

// The block's own length, as its first field states it: a resource may hold
// more after it.
uint32_t blockLength(const uint8_t* block, uint32_t size) {
  uint16_t length = 0;
  return ByteView(block, size).u16(0, &length) && length != 0 && length <= size ? length : size;
}

}  // namespace

bool ResourceChange::update() {
  if (count == 0) return true;  // a product without texts leaves the file as it is
  if (infoSize == 0) {
    report.setError(msg::ErrorReadResource);
    return false;
  }
  std::unique_ptr<uint8_t, BlockDeleter> owned(static_cast<uint8_t*>(malloc(infoSize)));
  if (!owned) outOfMemory();
  uint8_t* block = owned.get();
  if (!version_access::readInfo(file, block, infoSize)) {
    report.setError(msg::ErrorReadResource);
    return false;
  }
  for (int32_t i = 0; i < count && i < MaxPairs; ++i) {
    bool version = keys[i] == u"ProductVersion";
    if (version && !setFixedVersions(report, block, infoSize, values[i])) {
      report.setError(msg::ErrorReadResource);
      return false;
    }
    if (!setText(report, block, infoSize, keys[i], values[i])) return false;
    // Tools show the file's version from this text: it is the product's too.
    if (version && !setText(report, block, infoSize, u"FileVersion", values[i])) return false;
  }
  // The texts name the update's two steps: making it, and writing it out.
  switch (version_access::writeBlock(file, block, blockLength(block, infoSize))) {
    case version_access::Write::Done:
      return true;
    case version_access::Write::Unreadable:
    case version_access::Write::Refused:
      report.setError(msg::ErrorUpdateResource);
      return false;
    case version_access::Write::NotWritten:
      break;
  }
  report.setError(msg::ErrorEndUpdateResource);
  return false;
}

uint64_t stubSizeAfterRewrite(platform::StubImage stub) {
  pe::Image image;
  if (!image.parse(stub.bytes, stub.size)) return stub.size;
  const std::vector<uint8_t>* found = image.findResource(VersionType, VersionName);
  if (!found) return stub.size;
  std::vector<uint8_t> block = *found;  // the same length as the rewritten one
  if (!image.putResource(VersionType, VersionName, NeutralLanguage, block.data(),
                         static_cast<uint32_t>(block.size())))
    return stub.size;
  return image.bytes().size() > stub.size ? image.bytes().size() : stub.size;
}
