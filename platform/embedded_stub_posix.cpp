#include "platform/embedded_stub.h"

// Defined by the assembled copy of the stub's executable (embedded_stub.S).
extern "C" const unsigned char sfxStubBegin[];
extern "C" const unsigned char sfxStubEnd[];

namespace platform {

StubImage embeddedStub() {
  return {sfxStubBegin, static_cast<uint32_t>(sfxStubEnd - sfxStubBegin)};
}

}  // namespace platform
