/*
 * Walks a version block from its root down to the node a path names and reports where that node's
 * value lies. findValue reads the root, then hands each path part to findChild, which steps over
 * siblings until keyIs matches, while readNode bounds each node by its parent's end. Offsets count
 * from the block's start, which is also what the padding is measured from. isFixedInfo then judges
 * a place already found.
 */
#include "builder/pe/version_block.h"

#include "common/byte_view.h"

namespace version_block {
namespace {

constexpr uint64_t NodeHeaderSize = 6;  // wLength, wValueLength, wType
constexpr uint16_t TextType = 1;

// Rounds up to a multiple of 4: a root key of 15 characters and its NUL ends at 6 + 32 = 38, so
// the value starts at 40.
uint64_t align4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

struct Node {
  uint64_t start;
  uint64_t end;  // start + wLength
  uint64_t key;  // first key character
  uint64_t value;
  uint64_t valueBytes;
  uint32_t room;
  uint64_t children;  // first child, may equal end
};

// Reads the node at `start` that must end by `limit`. Every field is checked
// against the node's own length, so a lying child cannot reach past its parent.
bool readNode(const ByteView& bytes, uint64_t start, uint64_t limit, Node* node) {
  uint16_t length = 0, valueLength = 0, type = 0;
  if (!bytes.u16(start, &length) || !bytes.u16(start + 2, &valueLength) ||
      !bytes.u16(start + 4, &type))
    return false;
  // The least node is a header and the NUL of an empty key, 8 bytes; refusing less also keeps
  // findChild's walk moving forward.
  if (length < NodeHeaderSize + 2 || start + length > limit || !bytes.has(start, length))
    return false;
  node->start = start;
  node->end = start + length;
  node->key = start + NodeHeaderSize;
  uint64_t at = node->key;
  for (uint16_t c = 1; c != 0; at += 2) {
    if (at + 2 > node->end || !bytes.u16(at, &c)) return false;
  }
  node->value = align4(at);
  node->room = valueLength;
  node->valueBytes = type == TextType ? uint64_t{valueLength} * 2 : valueLength;
  if (node->valueBytes == 0) {
    node->children = node->value < node->end ? node->value : node->end;
    return true;
  }
  if (node->value + node->valueBytes > node->end) return false;
  node->children = align4(node->value + node->valueBytes);
  // The padding after a last value may lie outside wLength: a value ending at 190 gives 192, cut
  // back to 190 so that no child is looked for.
  if (node->children > node->end) node->children = node->end;
  return true;
}

char16_t lowerAscii(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Compares the node's key with the path component [name, name + length).
bool keyIs(const ByteView& bytes, const Node& node, const char16_t* name, size_t length) {
  for (size_t i = 0; i <= length; ++i) {
    uint16_t c = 0;
    if (!bytes.u16(node.key + 2 * i, &c)) return false;
    if (i == length) return c == 0;
    if (lowerAscii(c) != lowerAscii(name[i])) return false;
  }
  return false;
}

bool findChild(const ByteView& bytes, const Node& parent, const char16_t* name, size_t length,
               Node* found) {
  uint64_t at = parent.children;
  while (at + NodeHeaderSize <= parent.end) {
    Node child;
    // A malformed sibling ends the search, since its length cannot lead to the next one.
    if (!readNode(bytes, at, parent.end, &child)) return false;
    if (keyIs(bytes, child, name, length)) {
      *found = child;
      return true;
    }
    at = align4(child.end);
  }
  return false;
}

}  // namespace

bool findValue(const uint8_t* block, size_t size, const char16_t* path, Place* out) {
  ByteView bytes(block, size);
  Node node;
  if (!readNode(bytes, 0, size, &node)) return false;
  const char16_t* part = path;
  while (*part == u'\\') ++part;
  while (*part) {
    size_t length = 0;
    while (part[length] && part[length] != u'\\') ++length;
    // Parent and result may be the same node: findChild writes only on a match and then returns at
    // once.
    if (!findChild(bytes, node, part, length, &node)) return false;
    part += length;
    while (*part == u'\\') ++part;
  }
  out->offset = static_cast<uint32_t>(node.value);
  out->room = node.room;
  return node.valueBytes > 0;
}

bool isFixedInfo(const uint8_t* block, size_t size, const Place& place) {
  ByteView bytes(block, size);
  uint32_t signature = 0;
  return place.room >= FixedInfoSize && bytes.has(place.offset, FixedInfoSize) &&
         bytes.u32(place.offset, &signature) && signature == FixedInfoSignature;
}

}  // namespace version_block
