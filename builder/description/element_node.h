// One element of the installation description and the list that holds its
// children. Nodes never move once added: the description's `current` and
// `lastAdded` point at nodes while their siblings keep being appended.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/description/element_schema.h"

struct ElementNode;

/// An ordered list of nodes with value semantics (copying copies every node and
/// its subtree) whose nodes keep their addresses when more are appended.
class NodeList {
 public:
  NodeList() = default;
  NodeList(const NodeList& other);
  NodeList& operator=(const NodeList& other);
  NodeList(NodeList&&) noexcept = default;
  NodeList& operator=(NodeList&&) noexcept = default;
  ~NodeList();

  size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }
  ElementNode& operator[](size_t i) { return *nodes_[i]; }
  const ElementNode& operator[](size_t i) const { return *nodes_[i]; }

  /// The nodes in order, read-only, for a range-for.
  class ConstIterator {
   public:
    explicit ConstIterator(std::vector<std::unique_ptr<ElementNode>>::const_iterator at)
        : at_(at) {}
    const ElementNode& operator*() const { return **at_; }
    ConstIterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator!=(const ConstIterator& other) const { return at_ != other.at_; }

   private:
    std::vector<std::unique_ptr<ElementNode>>::const_iterator at_;
  };
  ConstIterator begin() const { return ConstIterator(nodes_.begin()); }
  ConstIterator end() const { return ConstIterator(nodes_.end()); }
  /// Appends a copy of `node`; returns the new node, which stays where it is.
  ElementNode& push_back(const ElementNode& node);
  void clear();

 private:
  std::vector<std::unique_ptr<ElementNode>> nodes_;
};

struct ElementNode {
  std::string name;  // the row's name; "!--" for a comment
  std::string value;
  const ElementRow* row = nullptr;
  NodeList children;
  uint32_t line = 0;  // where a scripted build's file gave it, from 1; 0: unknown
};
