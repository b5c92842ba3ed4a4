#include "builder/description/element_node.h"

NodeList::NodeList(const NodeList& other) {
  nodes_.reserve(other.nodes_.size());
  for (const std::unique_ptr<ElementNode>& node : other.nodes_) {
    nodes_.push_back(std::make_unique<ElementNode>(*node));
  }
}

NodeList& NodeList::operator=(const NodeList& other) {
  // Copy first: `other` may lie inside one of the nodes about to go.
  NodeList copy(other);
  nodes_ = std::move(copy.nodes_);
  return *this;
}

NodeList::~NodeList() = default;

ElementNode& NodeList::push_back(const ElementNode& node) {
  nodes_.push_back(std::make_unique<ElementNode>(node));
  return *nodes_.back();
}

void NodeList::clear() { nodes_.clear(); }
