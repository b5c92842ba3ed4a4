#include "tests/support/package_image.h"

#include <string.h>

#include "common/package_check.h"

namespace testing_support {
namespace {

template <typename Record>
void appendRecord(std::string* bytes, const Record& record) {
  bytes->append(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace

void PackageImage::set(const std::string& key, const std::string& value) {
  SettingRecord record = {};
  memcpy(record.key, key.data(), std::min(key.size(), sizeof record.key));
  memcpy(record.value, value.data(), std::min(value.size(), sizeof record.value));
  settings.push_back(record);
}

FileEntry entryOf(const PackedFile& file) {
  FileEntry entry = {};
  memcpy(entry.name, file.name.data(), std::min(file.name.size(), sizeof entry.name));
  memcpy(entry.folder, file.folder.data(), std::min(file.folder.size(), sizeof entry.folder));
  entry.size = static_cast<uint32_t>(file.bytes.size());
  entry.modified = file.modified;
  entry.attributes = file.attributes;
  return entry;
}

size_t PackageImage::entriesOffset() const {
  size_t records = settings.size() + (checked ? 1 : 0);
  return executableSize + records * SettingRecordSize + settingsPadding;
}

size_t PackageImage::contentsOffset() const {
  return entriesOffset() + files.size() * FileEntrySize + entriesPadding;
}

std::string PackageImage::bytes() const {
  std::string out(executableSize, '\0');
  out[0] = 'M';
  out[1] = 'Z';
  std::vector<SettingRecord> records = settings;
  if (checked) {
    records.push_back({});
    memcpy(records.back().key, CheckKey, sizeof CheckKey);
  }
  uint32_t settingsSize =
      static_cast<uint32_t>(records.size() * SettingRecordSize) + settingsPadding;
  uint32_t entriesSize = static_cast<uint32_t>(files.size() * FileEntrySize) + entriesPadding;
  encodeHeader({executableSize, settingsSize, entriesSize},
               reinterpret_cast<uint8_t*>(&out[HeaderOffset]));
  for (const SettingRecord& record : records) appendRecord(&out, record);
  out.append(settingsPadding, '\x5a');
  for (const PackedFile& file : files) appendRecord(&out, entryOf(file));
  out.append(entriesPadding, '\x5a');
  for (const PackedFile& file : files) out += file.bytes;
  if (checked) {
    uint32_t index = static_cast<uint32_t>(records.size() - 1);
    DataAreaHash hash(settingValueOffset(index));
    hash.update(out.data() + executableSize, out.size() - executableSize);
    formatCheck(hash.digest(), records.back().value);
    out.replace(executableSize + static_cast<size_t>(settingValueOffset(index)), SettingValueRoom,
                records.back().value, SettingValueRoom);
  }
  return out;
}

}  // namespace testing_support
