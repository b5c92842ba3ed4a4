// Test-only: packages laid out by hand, for what the builder never writes or
// does not let a test choose: a name with "..", a device name, a field
// without its NUL, bytes after the records, times and attributes of its own.
// A test that spoils a sound package starts from buildPackage() instead.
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
  /// Where the data area starts in bytes(), the first entry and the first file's bytes.
  size_t dataOffset() const { return executableSize; }
  size_t entriesOffset() const;
  size_t contentsOffset() const;
};

/// The entry the image holds for `file`.
FileEntry entryOf(const PackedFile& file);

}  // namespace testing_support
