#include "builder/description/element_schema.h"

#include <string.h>

const ElementRow* rowByCode(int32_t code) {
  for (const ElementRow& row : elementSchema) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// Case counts, and only a direct parent matches: "name" under row 6 gives row 7, under row 10 row
// 11.
const ElementRow* findRow(const char* name, const ElementRow* parent) {
  for (const ElementRow& row : elementSchema) {
    if (row.parent == parent && strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

bool isBlock(const ElementRow* row) {
  if (!row) return false;
  for (const ElementRow& other : elementSchema) {
    if (other.parent == row) return true;
  }
  return false;
}

// Progress (13) measured from installer: its parent interface is not the ancestor, so the level
// rises from 1 to 2, and the next link is installer, which ends the climb.
int rowLevel(const ElementRow* ancestor, int32_t code) {
  const ElementRow* row = rowByCode(code);
  if (!row || !row->parent) return 0;
  int level = 1;
  for (const ElementRow* p = row->parent; p != ancestor; p = p->parent) {
    // Must come before the step reads p->parent. With a null ancestor the loop condition stops
    // first, and the result is the full depth.
    if (!p) return -1;
    ++level;
  }
  return level;
}

const ElementRow* topLevelRow(const ElementRow* row) {
  while (row && row->parent) row = row->parent;
  return row;
}

int rowDepth(const ElementRow* row) {
  int depth = 0;
  for (; row && row->parent; row = row->parent) ++depth;
  return depth;
}
