// Test helpers over an installation description.
#pragma once

#include <gtest/gtest.h>

#include "builder/description/description.h"
#include "common/reporter.h"

namespace testing_support {

/// Empties `doc`: no nodes, nothing pending, no block.
inline void resetDescription(Description& doc) {
  doc.root.clear();
  doc.pending = ElementNode();
  doc.current = nullptr;
  doc.lastAdded = nullptr;
}

/// Adds `word` (`value` null: none) to `block` (null: the top level) of `doc`
/// in the interpreter's order: `current`, then setPending, then addPending.
/// Returns `lastAdded`, which an overwrite leaves as it was.
inline ElementNode* addElement(Description& doc, ElementNode* block, const char* word,
                               const char* value = nullptr) {
  doc.current = block;
  doc.setPending(word, value);
  doc.addPending(block);
  return doc.lastAdded;
}

/// A test with a description of its own, empty at the start, and the reporter
/// it records its refusals in.
class DescriptionTest : public ::testing::Test {
 protected:
  /// addElement on the test's description.
  ElementNode* addElement(ElementNode* block, const char* word, const char* value = nullptr) {
    return testing_support::addElement(doc, block, word, value);
  }

  Reporter report;
  Description doc{report};
};

}  // namespace testing_support
