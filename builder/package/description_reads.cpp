/*
 * Looks values up by moving the description's own cursor, which is set to the block before the
 * element is sought, so even a failed lookup changes it.
 */
#include "builder/package/description_reads.h"

bool selectElement(Description& doc, int32_t code, const char* element) {
  doc.current = doc.findBlock(code);
  return doc.seekChild(element);
}

bool firstChildValue(Description& doc, int32_t code, const char* element, const char* child,
                     std::string* value) {
  if (!selectElement(doc, code, element)) return false;
  std::string name, text;
  // True starts at the first child, false goes on from the last one read.
  for (bool more = doc.readPair(name, text, true); more; more = doc.readPair(name, text, false)) {
    if (name == child) {
      *value = text;
      return true;
    }
  }
  return false;
}
