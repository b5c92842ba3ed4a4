// Rewrites the version resource of a package's stub copy with the product's
// name, version and company, in place of the stub's fixed-width placeholders.
#pragma once

#include <stdint.h>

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
  /// Checks the path ("fname too length") and asks the size of the file's
  /// version information ("Error find resource in "), recording failures.
  /// Messages name `shownName` when given (the package, for its temporary copy).
  ResourceChange(Reporter& reporter, const char* path, const char* shownName = nullptr);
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
  std::string fileName;  // passed on as it is: bytes on POSIX
  uint32_t infoSize = 0;
};

/// Parses up to four numbers of at most 65535, filled from the right (1.2
/// gives 0.0.1.2). Records "string too length" in `report` (and returns true
/// with zeros) or "Error format " (and returns false).
bool parseVersion(Reporter& report, const std::string& text, uint16_t parts[4]);

/// The length of `stub` once its version resource is rewritten, as our own PE
/// code rewrites it (the system's rewrite has made it no longer); the length
/// as it is when the stub cannot be read so.
uint64_t stubSizeAfterRewrite(platform::StubImage stub);
