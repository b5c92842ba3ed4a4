/*
 * Gathers records in the package's buffer, checking after each append so that a next record of
 * equal size fits.
 */
#include "builder/package/record_blocks.h"

void appendRecord(FileOperations& package, const void* record, uint32_t size) {
  package.appendBlock(record, size);
  if (package.length + size > BufferSize) flushRecords(package);
}

void flushRecords(FileOperations& package) {
  if (package.length == 0) return;
  package.writeBlock(package.length);
  package.length = 0;
}
