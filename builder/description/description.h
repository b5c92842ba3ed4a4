// An installation description: a tree of element nodes that the console
// builds, the checks and the text form walk, and the package builder queries.
// Nothing is ever removed.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/description/element_node.h"
#include "common/reporter.h"

class Description {
 public:
  /// Records its refusals in `report`, for its owner to show.
  explicit Description(Reporter& report) : report_(report) {}
  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;
  virtual ~Description() = default;

  /// Prepares an element under `current`'s row; `value` null means none.
  /// Records its refusals ("Element ... not defined in current block",
  /// " Value for element ... absent"), after which the pending element is absent.
  void setPending(const std::string& word, const char* value);
  /// Adds the prepared element to `block`'s children (null: the top level),
  /// overwriting in place where the row allows one per block; records
  /// "element ... not addition" where the block takes no such element.
  void addPending(ElementNode* block);
  /// Appends a comment (null text: empty) to `current`'s children or the top level.
  void addComment(const char* text);
  /// The block an element of `code` belongs in: null for top-level rows (and,
  /// with "Token ... not foud" recorded, for codes without a row).
  ElementNode* findBlock(int32_t code);
  /// Depth-first, pre-order search of `nodes` for a node of `code`.
  static ElementNode* findNode(NodeList& nodes, int32_t code);
  static const ElementNode* findNode(const NodeList& nodes, int32_t code);

  /// The first node of `code`, depth first in the description's order; null
  /// when there is none. Reads nothing but the tree.
  const ElementNode* find(int32_t code) const { return findNode(root, code); }
  /// The value of the first child of `node` named `word`; null when `node` is
  /// null or has no such child.
  static const std::string* childValue(const ElementNode* node, const char* word);

  ElementNode pending;  // prepared when its row is set; a refusal clears the row
  NodeList root;
  ElementNode* current = nullptr;
  ElementNode* lastAdded = nullptr;
  uint32_t line = 0;  // given to each element prepared: the line being read

 private:
  NodeList& scope();

  Reporter& report_;
};
