// Rewrites the version resource of a package's stub copy with the product's
// name, version and company, in place of the stub's fixed-width placeholders.
#pragma once

#include <stdint.h>

#include <string>

/// Where the product strings live inside the version block.
constexpr char16_t VersionPrefix[] = u"\\StringFileInfo\\040904b0\\";

class ResourceChange {
 public:
  /// Checks the path ("fname too length") and asks the size of the file's
  /// version information ("Error find resource in "), recording failures.
  explicit ResourceChange(const char* path);
  virtual ~ResourceChange();

  /// Maps "name", "version", "company" to their keys and adds the pair; false
  /// for another word or a refused pair (a bad version records its message).
  bool setString(const std::string& word, const std::string& value);
  /// Adds one pair; false (nothing recorded) when too long or a fourth pair,
  /// false with "Error format " when a text does not decode.
  bool addString(const std::string& key, const std::string& value);
  /// Writes the held texts into the version block and the block into the file
  /// as its language-0 version resource; false with the failure recorded.
  /// With no texts held it writes nothing and returns true.
  bool update();
  /// Empties the held texts; `count` stays.
  void clear();

  std::u16string keys[3];
  std::u16string values[3];
  int32_t count = 0;
  char16_t fileName[260] = {};
  uint32_t infoSize = 0;
};

/// Parses up to four numbers, filled from the right (1.2 gives 0.0.1.2).
/// Records "string too length" (and returns true with zeros) or "Error format ".
bool parseVersion(const std::string& text, uint16_t parts[4]);
