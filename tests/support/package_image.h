// Test-only: packages made in memory, byte for byte as the builder lays them
// out, to be written into a scoped folder and read back by the stub's logic.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "common/package_format.h"

namespace testing_support {

struct PackedFile {
  std::string name;
  std::string folder;
  std::string bytes;
  int64_t modified = 1700000000;
  uint32_t attributes = 0x20;
};

struct PackageImage {
  std::vector<SettingRecord> settings;
  std::vector<PackedFile> files;
  uint32_t executableSize = 64;  // stand-in for the stub's executable
  uint32_t settingsPadding = 0;  // stray bytes after the records, counted in settingsSize
  uint32_t entriesPadding = 0;
  bool checked = false;  // a "package/check" record after the others, of the bytes as laid out

  void set(const std::string& key, const std::string& value);
  /// The package file's bytes.
  std::string bytes() const;
  /// Where the data area starts in bytes(), and the first file's bytes.
  size_t dataOffset() const { return executableSize; }
  size_t contentsOffset() const;
};

/// The entry the image holds for `file`.
FileEntry entryOf(const PackedFile& file);

}  // namespace testing_support
