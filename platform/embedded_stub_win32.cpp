/*
 * Looks the stub up as a resource of the running executable; the bytes belong to the loaded
 * module, so callers never free them.
 */
#include <windows.h>

#include "platform/embedded_stub.h"

namespace platform {

StubImage embeddedStub() {
  HRSRC found = FindResourceA(nullptr, "IDU_SAMPLEEXE", "BINARY");
  if (!found) return {nullptr, 0};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {nullptr, 0};
  return {static_cast<const unsigned char*>(bytes), SizeofResource(nullptr, found)};
}

}  // namespace platform
