// The one installation description of the run: a tree of element nodes that
// the console builds, the checks and the text form walk, and the package
// builder reads through its cursor. Nothing is ever removed.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/description/element_node.h"

class Description {
 public:
  virtual ~Description() = default;

  /// Prepares an element under `current`'s row; `value` null means none.
  /// Prints its own refusals ("Element ... not defined in current block",
  /// " Value for element ... absent"), after which the pending element is absent.
  void setPending(const std::string& word, const char* value);
  /// Adds the prepared element to `block`'s children (null: the top level),
  /// overwriting in place where the row allows one per block.
  void addPending(ElementNode* block);
  /// Appends a comment (null text: empty) to `current`'s children or the top level.
  void addComment(const char* text);
  /// The block an element of `code` belongs in: null for top-level rows (and,
  /// with "Token ... not foud" printed, for codes without a row).
  ElementNode* findBlock(int32_t code);
  /// Depth-first, pre-order search of `nodes` for a node of `code`.
  static ElementNode* findNode(NodeList& nodes, int32_t code);

  /// Selects the first node named `name` among `current`'s children (or the top level).
  bool seekChild(const std::string& name);
  /// Selects the next "file" node after the selected one; false keeps the cursor.
  bool seekNextFile();
  /// The next child of the selected node (from the first with `restart`);
  /// false, outputs untouched, when none is left or the cursor selects no node.
  bool readPair(std::string& name, std::string& value, bool restart);

  ElementNode pending;  // prepared when its row is set; a refusal clears the row
  NodeList root;
  ElementNode* current = nullptr;
  ElementNode* lastAdded = nullptr;
  uint32_t pairIndex = 0;
  uint32_t cursor = 0;
  uint32_t line = 0;  // given to each element prepared: the line being read

 private:
  NodeList& scope();
};

/// The description of the run.
extern Description docInstaller;
