/*
 * Picks the shared text that fits a failed call's errno value.
 */
#include "common/messages.h"

#include <errno.h>

const char* failureMessage(int error, const char* otherwise) {
  return error == ENOENT ? msg::NoSuchFile : otherwise;
}
