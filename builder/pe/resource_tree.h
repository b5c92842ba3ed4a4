// The resource tree of a PE executable (type, name, language) and its layout
// as a resource section: directory tables, names, data entries, data.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace pe {

/// One level of a resource path: a number, or a name when `named`.
struct ResourceId {
  bool named = false;
  uint32_t id = 0;
  std::u16string name;
};

/// A directory (with `children`) or a leaf (with `data`) of the resource tree.
struct ResourceNode {
  ResourceId id;
  bool leaf = false;
  uint32_t characteristics = 0, timeDateStamp = 0;  // directory header, kept as found
  uint16_t majorVersion = 0, minorVersion = 0;
  std::vector<ResourceNode> children;
  std::vector<uint8_t> data;
  uint32_t codePage = 0, reserved = 0;
};

/// The same ids, directory headers, data and code pages, level by level.
bool operator==(const ResourceNode& a, const ResourceNode& b);

/// Puts a leaf at type/name/language under the root, numbered entries kept in
/// ascending order after the named ones; a leaf already there is replaced.
void setLeaf(ResourceNode* root, uint32_t type, uint32_t name, uint32_t language,
             std::vector<uint8_t> data);

/// The bytes of a resource section that holds `root` and is loaded at `rva`.
/// Entries keep their order; data is 8-byte aligned.
std::vector<uint8_t> layOutTree(const ResourceNode& root, uint32_t rva);

}  // namespace pe
