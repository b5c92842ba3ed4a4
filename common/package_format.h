// Layout of an installation package, shared by the builder that writes it and
// the stub that reads it back. All integers little-endian, texts NUL-terminated
// and zero-padded inside their fields.
//
//   offset 0            the stub executable (its version resource rewritten)
//   offset 28           PackageHeader, inside the MS-DOS header (12 bytes)
//   dataOffset          settingsSize bytes of SettingRecord (50 each)
//   + settingsSize      entriesSize bytes of FileEntry (544 each)
//   + entriesSize       the files' bytes, in entry order, back to back
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr uint32_t HeaderOffset = 28;
constexpr uint32_t PathRoom = 260;  // 259 characters and a NUL

struct PackageHeader {
  uint32_t dataOffset;
  uint32_t settingsSize;
  uint32_t entriesSize;
};

constexpr uint32_t SettingKeyRoom = 30;
constexpr uint32_t SettingValueRoom = 20;

struct SettingRecord {
  char key[SettingKeyRoom];
  char value[SettingValueRoom];
};

struct FileEntry {
  char name[PathRoom];
  char folder[PathRoom];
  uint32_t size;
  uint32_t reserved1;
  int64_t modified;  // seconds since 1970-01-01 UTC
  uint32_t attributes;
  uint32_t reserved2;
};

static_assert(sizeof(PackageHeader) == 4 + 4 + 4, "header is 12 bytes");
static_assert(offsetof(PackageHeader, settingsSize) == 4, "header layout");
static_assert(offsetof(PackageHeader, entriesSize) == 8, "header layout");

static_assert(sizeof(SettingRecord) == SettingKeyRoom + SettingValueRoom, "record is 50 bytes");
static_assert(offsetof(SettingRecord, value) == 30, "record layout");

static_assert(sizeof(FileEntry) == 544, "entry is 544 bytes");
static_assert(offsetof(FileEntry, folder) == 260, "entry layout");
static_assert(offsetof(FileEntry, size) == 520, "entry layout");
static_assert(offsetof(FileEntry, modified) == 528, "entry layout");
static_assert(offsetof(FileEntry, attributes) == 536, "entry layout");

constexpr uint32_t SettingRecordSize = sizeof(SettingRecord);
constexpr uint32_t FileEntrySize = sizeof(FileEntry);
