// Test helpers over the one description of the run.
#pragma once

#include <gtest/gtest.h>

#include "builder/description/description.h"

namespace testing_support {

/// Empties the description: no nodes, nothing pending, no block, cursor at 0.
inline void resetDocInstaller() {
  docInstaller.root.clear();
  docInstaller.pending = ElementNode();
  docInstaller.current = nullptr;
  docInstaller.lastAdded = nullptr;
  docInstaller.pairIndex = 0;
  docInstaller.cursor = 0;
}

/// Adds `word` (`value` null: none) to `block` (null: the top level) in the
/// interpreter's order: `current`, then setPending, then addPending.
/// Returns `lastAdded`, which an overwrite leaves as it was.
inline ElementNode* addElement(ElementNode* block, const char* word, const char* value = nullptr) {
  docInstaller.current = block;
  docInstaller.setPending(word, value);
  docInstaller.addPending(block);
  return docInstaller.lastAdded;
}

/// Starts every test with an empty description and leaves none behind.
class DescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override { resetDocInstaller(); }
  void TearDown() override { resetDocInstaller(); }
};

}  // namespace testing_support
