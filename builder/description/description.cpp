#include "builder/description/description.h"

NodeList& Description::scope() { return current ? current->children : root; }

void Description::setPending(const std::string& word, const char* value) {
  pending.children.clear();
  pending.row = nullptr;
  const ElementRow* row = findRow(word.c_str(), current ? current->row : nullptr);
  if (!row) {
    report_.setError(("Element " + word + " not defined in current block").c_str());
    return;
  }
  if (!value && row->valueRequired == 1) {
    report_.setError((" Value for element " + word + " absent").c_str());
    return;
  }
  pending.name = word;
  pending.value = value ? value : "";
  pending.row = row;
  pending.line = line;
}

void Description::addPending(ElementNode* block) {
  if (!pending.row) return;
  NodeList& target = block ? block->children : root;
  if (block && rowLevel(block->row, pending.row->code) == -1) {
    report_.setError(("element " + pending.name + " not addition").c_str());
    return;
  }
  if (pending.row->limit == 1) {
    for (size_t i = 0; i < target.size(); ++i) {
      ElementNode& node = target[i];
      if (node.row && node.row->code == pending.row->code) {
        node.name = pending.name;
        node.value = pending.value;
        node.row = pending.row;
        node.line = pending.line;
        return;
      }
    }
  }
  lastAdded = &target.push_back(pending);
}

void Description::addComment(const char* text) {
  pending.children.clear();
  pending.row = rowByCode(Token::Comment);
  pending.name = pending.row->name;
  pending.value = text ? text : "";
  scope().push_back(pending);
}

ElementNode* Description::findBlock(int32_t code) {
  const ElementRow* row = rowByCode(code);
  if (!row) {
    report_.setError(("Token " + std::to_string(code) + " not foud").c_str());
    return nullptr;
  }
  if (!row->parent) return nullptr;
  return findNode(root, row->parent->code);
}

ElementNode* Description::findNode(NodeList& nodes, int32_t code) {
  const NodeList& read = nodes;
  return const_cast<ElementNode*>(findNode(read, code));
}

const ElementNode* Description::findNode(const NodeList& nodes, int32_t code) {
  for (const ElementNode& node : nodes) {
    if (node.row && node.row->code == code) return &node;
    if (const ElementNode* found = findNode(node.children, code)) return found;
  }
  return nullptr;
}

const std::string* Description::childValue(const ElementNode* node, const char* word) {
  if (!node) return nullptr;
  for (const ElementNode& child : node->children) {
    if (child.name == word) return &child.value;
  }
  return nullptr;
}
