// Rewrites the version resource of a package's stub copy with the product's
// name, version and company, in place of the stub's fixed-width placeholders.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "common/reporter.h"
#include "platform/embedded_stub.h"

/// Where the product strings live inside the version block.
constexpr char16_t VersionPrefix[] = u"\\StringFileInfo\\040904b0\\";

class ResourceChange {
 public:
  /// Holds texts only: for checking them before any file exists. Every
  /// refusal is recorded in `reporter`.
  explicit ResourceChange(Reporter& reporter) : report(reporter) {}
  /// Checks the path ("fname too length"), opens the file for reading and
  /// writing and asks the size of its version information ("Error find
  /// resource in "), recording failures. The file is closed with this object.
  ResourceChange(Reporter& reporter, const char* path);
  /// The same for `stream`, open for reading and writing, which stays the
  /// caller's; the messages name `shownName` (the package).
  ResourceChange(Reporter& reporter, FILE* stream, const char* shownName);
  ResourceChange(const ResourceChange&) = delete;
  ResourceChange& operator=(const ResourceChange&) = delete;
  virtual ~ResourceChange();

  /// Maps "name", "version", "company" to their keys and adds the pair; false
  /// for another word or a refused pair (a bad version records its message).
  bool setString(const std::string& word, const std::string& value);
  /// Adds one pair. False with "string too length " when the text has more
  /// UTF-16 characters than the stub's room holds, with "Error format " when
  /// it does not decode; false without a message for a fourth key. A key
  /// held already takes the new text.
  bool addString(const std::string& key, const std::string& value);
  /// Writes the held texts into the version block and the block into the file
  /// as its language-0 version resource; false with the failure recorded.
  /// The version text also becomes the FileVersion text, and its numbers the
  /// fixed file and product versions. With no texts held it writes nothing.
  bool update();
  /// Empties the held texts; `count` stays.
  void clear();

  Reporter& report;
  std::u16string keys[3];
  std::u16string values[3];
  int32_t count = 0;
  FILE* file = nullptr;
  bool ownsFile = false;  // opened by the path constructor
  uint32_t infoSize = 0;
};

/// Parses up to four numbers of at most 65535, filled from the right (1.2
/// gives 0.0.1.2). Records "string too length" in `report` (and returns true
/// with zeros) or "Error format " (and returns false).
bool parseVersion(Reporter& report, const std::string& text, uint16_t parts[4]);

/// The length of `stub` once its version resource is rewritten; the length as
/// it is when the stub cannot be read so.
uint64_t stubSizeAfterRewrite(platform::StubImage stub);
