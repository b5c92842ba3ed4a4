#include "builder/description/description.h"

#include <stdio.h>

#include "platform/program_text.h"

Description docInstaller;

namespace {

// The description speaks for itself on standard output; it never raises the
// reporter's flag.
void say(const std::string& line) {
  std::string shown = platform::utf8ToProgramText(line);
  fwrite(shown.data(), 1, shown.size(), stdout);
}

}  // namespace

NodeList& Description::scope() { return current ? current->children : root; }

void Description::setPending(const std::string& word, const char* value) {
  pending.children.clear();
  pending.row = nullptr;
  const ElementRow* row = findRow(word.c_str(), current ? current->row : nullptr);
  if (!row) {
    say("Element " + word + " not defined in current block\n");
    return;
  }
  if (!value && row->valueRequired == 1) {
    say(" Value for element " + word + " absent\n");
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
    say("element " + pending.name + " not addition\n");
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
    say("Token " + std::to_string(code) + " not foud\n");
    return nullptr;
  }
  if (!row->parent) return nullptr;
  return findNode(root, row->parent->code);
}

ElementNode* Description::findNode(NodeList& nodes, int32_t code) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    ElementNode& node = nodes[i];
    if (node.row && node.row->code == code) return &node;
    if (ElementNode* found = findNode(node.children, code)) return found;
  }
  return nullptr;
}

bool Description::seekChild(const std::string& name) {
  NodeList& nodes = scope();
  cursor = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) {
      cursor = static_cast<uint32_t>(i);
      return true;
    }
  }
  return false;
}

bool Description::seekNextFile() {
  NodeList& nodes = scope();
  for (size_t i = size_t{cursor} + 1; i < nodes.size(); ++i) {
    if (nodes[i].name == Word::File) {
      cursor = static_cast<uint32_t>(i);
      return true;
    }
  }
  return false;
}

bool Description::readPair(std::string& name, std::string& value, bool restart) {
  NodeList& nodes = scope();
  // A cursor left over from another block selects nothing rather than a stray node.
  if (cursor >= nodes.size()) return false;
  if (restart) pairIndex = 0;
  NodeList& children = nodes[cursor].children;
  if (pairIndex >= children.size()) return false;
  name = children[pairIndex].name;
  value = children[pairIndex].value;
  ++pairIndex;
  return true;
}
