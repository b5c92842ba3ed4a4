#include "builder/package/record_buffer.h"

void appendRecord(FileOperations& package, const void* record, uint32_t size) {
  package.appendToBuffer(record, size);
  if (package.length + size > BufferSize) flushRecords(package);
}

void flushRecords(FileOperations& package) {
  if (package.length == 0) return;
  package.writeBuffer(package.length);
  package.length = 0;
}
