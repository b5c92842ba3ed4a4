// The stub's own start-up: it runs over msvcrt.dll without the mingw start-up
// code and without libstdc++, which together would triple its size.
#include <stdio.h>
#include <stdlib.h>

#include "stub/runtime.h"

namespace {

using Handler = void (*)();

// Destructors of the process-wide objects, registered as their constructors run.
Handler exitHandlers[16];
int exitHandlerCount = 0;

}  // namespace

extern "C" int atexit(Handler handler) {
  if (exitHandlerCount == 16) return -1;
  exitHandlers[exitHandlerCount++] = handler;
  return 0;
}

extern "C" void __cxa_pure_virtual() { abort(); }

// stdout and its kin reach msvcrt.dll's stream table through this pointer. The
// library's own version carries unwind tables, a whole section of their own.
namespace {
FILE* __cdecl standardStream(unsigned index) { return &_iob[index]; }
}  // namespace
extern "C" FILE*(__cdecl* streamOfIndex)(unsigned)__asm__("__imp____acrt_iob_func");
FILE*(__cdecl* streamOfIndex)(unsigned) = standardStream;

// msvcrt.dll's own two read the stream's flags as these do, with no lock;
// each import would cost more than its code.
extern "C" int feof(FILE* stream) { return stream->_flag & _IOEOF; }
extern "C" int ferror(FILE* stream) { return stream->_flag & _IOERR; }

void* operator new(size_t n) {
  void* p = malloc(n ? n : 1);
  if (!p) abort();
  return p;
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }

// Laid out by the linker: a -1, the constructors, then a 0.
extern "C" Handler __CTOR_LIST__[];

void runConstructors() {
  int count = 0;
  while (__CTOR_LIST__[count + 1]) ++count;
  while (count > 0) __CTOR_LIST__[count--]();
}

void runDestructors() {
  while (exitHandlerCount > 0) exitHandlers[--exitHandlerCount]();
}
