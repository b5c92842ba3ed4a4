/*
 * Both functions go through the kernel's link to the running executable.
 */
#include <string.h>
#include <unistd.h>

#include "platform/own_program.h"

namespace platform {

bool ownProgramPath(char (&path)[OwnPathRoom]) {
  memset(path, 0, sizeof path);
  // readlink adds no terminator; the last byte, zeroed above and never filled, is one.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) {
    path[0] = '\0';
    return false;
  }
  return true;
}

FILE* openOwnProgram() { return fopen("/proc/self/exe", "rb"); }

}  // namespace platform
