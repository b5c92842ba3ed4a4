// The system's version and resource functions do the work.
#include "builder/pe/version_access.h"
#include "platform/version_resource.h"

namespace version_access {

uint32_t infoSize(const char* path) { return platform::versionInfoSize(path); }

bool readInfo(const char* path, uint8_t* block, uint32_t size) {
  return platform::readVersionInfo(path, block, size);
}

// Converts the platform's place into the one shared with our own PE code; `out` stays untouched
// when the value is not found.
bool locateValue(const uint8_t* block, uint32_t size, const char16_t* subBlock,
                 version_block::Place* out) {
  platform::VersionPlace place;
  if (!platform::queryVersionValue(block, size, subBlock, &place)) return false;
  *out = {place.offset, place.room};
  return true;
}

// Translates the platform's outcome one to one, so callers need not know which implementation was
// built in.
Write writeBlock(const char* path, const uint8_t* block, uint32_t size) {
  switch (platform::writeVersionResource(path, block, size)) {
    case platform::ResourceWrite::Done:
      return Write::Done;
    case platform::ResourceWrite::BeginFailed:
      return Write::BeginFailed;
    case platform::ResourceWrite::PutFailed:
      return Write::PutFailed;
    case platform::ResourceWrite::EndFailed:
      // Leaves the switch for the final return, which also turns a value outside the enumeration
      // into a failure and never into Done.
      break;
  }
  return Write::EndFailed;
}

}  // namespace version_access
