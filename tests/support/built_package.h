// A package as PackageBuilder writes it, for the tests that spoil one: what
// they find wrong is then wrong with a package the builder really makes. This
// header names only the package format, so that the stub's tests, too, use it
// without a header of the builder's; builder/built_package.cpp runs the builder.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "common/format/package_format.h"

namespace testing_support {

/// A source file the description lists: `bytes` under `name`.
struct SourceFile {
  std::string name;
  std::string bytes;
};

/// What the description asks for.
struct PackageRequest {
  std::string extract;  // the installer's folder for every file
  std::vector<std::pair<std::string, std::string>> interface;  // ("progress", "bar"), ...
  std::vector<SourceFile> files;
};

/// The bytes of a built package and where its parts lie in them.
struct BuiltPackage {
  std::string bytes;
  PackageHeader header = {};
  uint32_t checkIndex = 0;  // of the "package/check" record

  size_t setting(uint32_t index) const {
    return header.dataOffset + size_t{index} * SettingRecordSize;
  }
  size_t settingValue(uint32_t index) const {
    return header.dataOffset + static_cast<size_t>(settingValueOffset(index));
  }
  size_t checkValue() const { return settingValue(checkIndex); }
  size_t entry(uint32_t index) const {
    return static_cast<size_t>(entriesOffset(header)) + size_t{index} * FileEntrySize;
  }
  size_t contents() const { return static_cast<size_t>(contentsOffset(header)); }
};

/// Builds `request` through PackageBuilder's steps, from collecting to the
/// finished check, behind a stand-in for the stub's executable (the test
/// program on Windows carries no stub), from a description and a reporter of
/// its own; a step that fails fails the test.
BuiltPackage buildPackage(const PackageRequest& request);

}  // namespace testing_support
