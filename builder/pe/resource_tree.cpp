/*
 * Puts single leaves into a resource tree and turns a tree into the bytes of a PE resource
 * section. setLeaf goes down by type, name and language through child(), which finds or creates
 * each level. layOutTree has plan() fix all offsets first and writes afterwards, because
 * directories refer to parts that lie behind them. The offsets are looked up by node address, so
 * the tree must stay unchanged in between.
 */
#include "builder/pe/resource_tree.h"

#include <stddef.h>

#include <algorithm>
#include <map>
#include <utility>

#include "common/byte_view.h"

namespace pe {
namespace {

constexpr uint32_t DirectoryHeaderSize = 16;
constexpr uint32_t EntrySize = 8;
constexpr uint32_t DataEntrySize = 16;
// Set in an entry's second word when it leads to a directory and not to a data entry; NameFlag
// does the same in the first word for a name instead of a number.
constexpr uint32_t SubdirectoryFlag = 0x80000000;
constexpr uint32_t NameFlag = 0x80000000;

// Rounds up to a multiple of `to`: with 8, 98 gives 104 and 104 stays.
size_t align(size_t n, size_t to) { return (n + to - 1) / to * to; }

// Returns a pointer into the parent's vector, valid only until that vector changes. Named entries
// are skipped, so a numbered one lands behind them.
ResourceNode* child(ResourceNode* parent, uint32_t id, bool leaf) {
  auto& children = parent->children;
  size_t at = 0;
  while (at < children.size() && (children[at].id.named || children[at].id.id < id)) ++at;
  if (at < children.size() && children[at].id.id == id && children[at].leaf == leaf)
    return &children[at];
  ResourceNode node;
  node.id.id = id;
  node.leaf = leaf;
  if (at < children.size() && children[at].id.id == id) {
    // The old node goes with all it held, so a number never appears twice among the children.
    children[at] = node;  // a directory where a leaf belongs, or the reverse
  } else {
    children.insert(children.begin() + static_cast<ptrdiff_t>(at), node);
  }
  return &children[at];
}

// Offsets of every part, from the section's start, in breadth-first order.
struct Layout {
  std::vector<const ResourceNode*> directories;
  std::vector<const ResourceNode*> leaves;
  std::map<const ResourceNode*, size_t> directoryAt, nameAt, dataEntryAt, dataAt;
  size_t size = 0;
};

// A root with one leaf of 10 bytes has three directories of 16 + 8 bytes at 0, 24 and 48. Its data
// entry follows at 72, the data at 88, and the size is 98 rounded up to 104.
Layout plan(const ResourceNode& root) {
  Layout layout;
  layout.directories.push_back(&root);
  // The vector grows while it is walked, so the loop goes by index; an iterator could be
  // invalidated by push_back.
  for (size_t i = 0; i < layout.directories.size(); ++i) {
    const ResourceNode* directory = layout.directories[i];
    layout.directoryAt[directory] = layout.size;
    layout.size += DirectoryHeaderSize + EntrySize * directory->children.size();
    for (const ResourceNode& node : directory->children)
      (node.leaf ? layout.leaves : layout.directories).push_back(&node);
  }
  for (const ResourceNode* directory : layout.directories) {
    for (const ResourceNode& node : directory->children) {
      if (!node.id.named) continue;
      layout.nameAt[&node] = layout.size;
      layout.size += 2 + 2 * node.id.name.size();
    }
  }
  // Names take 2 + 2n bytes and can end off the 8-byte grid.
  layout.size = align(layout.size, 8);
  for (const ResourceNode* leaf : layout.leaves) {
    layout.dataEntryAt[leaf] = layout.size;
    layout.size += DataEntrySize;
  }
  for (const ResourceNode* leaf : layout.leaves) {
    layout.dataAt[leaf] = layout.size;
    layout.size = align(layout.size + leaf->data.size(), 8);
  }
  return layout;
}

// The header only counts named and numbered entries, so the children must already stand with the
// named ones first.
void writeDirectory(const Layout& layout, const ResourceNode& directory, uint8_t* out) {
  uint16_t named = 0;
  for (const ResourceNode& node : directory.children)
    if (node.id.named) ++named;
  storeU32(out, directory.characteristics);
  storeU32(out + 4, directory.timeDateStamp);
  storeU16(out + 8, directory.majorVersion);
  storeU16(out + 10, directory.minorVersion);
  storeU16(out + 12, named);
  storeU16(out + 14, static_cast<uint16_t>(directory.children.size() - named));
  uint8_t* entry = out + DirectoryHeaderSize;
  for (const ResourceNode& node : directory.children) {
    uint32_t name =
        node.id.named ? NameFlag | static_cast<uint32_t>(layout.nameAt.at(&node)) : node.id.id;
    uint32_t target = node.leaf
                          ? static_cast<uint32_t>(layout.dataEntryAt.at(&node))
                          : SubdirectoryFlag | static_cast<uint32_t>(layout.directoryAt.at(&node));
    storeU32(entry, name);
    storeU32(entry + 4, target);
    entry += EntrySize;
  }
}

}  // namespace

bool operator==(const ResourceNode& a, const ResourceNode& b) {
  return a.id.named == b.id.named && a.id.id == b.id.id && a.id.name == b.id.name &&
         a.leaf == b.leaf && a.characteristics == b.characteristics &&
         a.timeDateStamp == b.timeDateStamp && a.majorVersion == b.majorVersion &&
         a.minorVersion == b.minorVersion && a.children == b.children && a.data == b.data &&
         a.codePage == b.codePage && a.reserved == b.reserved;
}

void setLeaf(ResourceNode* root, uint32_t type, uint32_t name, uint32_t language,
             std::vector<uint8_t> data) {
  ResourceNode* leaf = child(child(child(root, type, false), name, false), language, true);
  leaf->data = std::move(data);
  leaf->codePage = 0;
  leaf->reserved = 0;
}

std::vector<uint8_t> layOutTree(const ResourceNode& root, uint32_t rva) {
  Layout layout = plan(root);
  // Starts zeroed, so the alignment gaps are zeros.
  std::vector<uint8_t> out(layout.size);
  for (const ResourceNode* directory : layout.directories)
    writeDirectory(layout, *directory, &out[layout.directoryAt.at(directory)]);
  for (const auto& [node, at] : layout.nameAt) {
    storeU16(&out[at], static_cast<uint16_t>(node->id.name.size()));
    for (size_t i = 0; i < node->id.name.size(); ++i)
      storeU16(&out[at + 2 + 2 * i], node->id.name[i]);
  }
  for (const ResourceNode* leaf : layout.leaves) {
    uint8_t* entry = &out[layout.dataEntryAt.at(leaf)];
    size_t at = layout.dataAt.at(leaf);
    // Unlike the other offsets, which count from the section's start, this is an address in the
    // loaded image; a section placed at another rva has to be laid out again.
    storeU32(entry, rva + static_cast<uint32_t>(at));
    storeU32(entry + 4, static_cast<uint32_t>(leaf->data.size()));
    storeU32(entry + 8, leaf->codePage);
    storeU32(entry + 12, leaf->reserved);
    if (!leaf->data.empty()) std::copy(leaf->data.begin(), leaf->data.end(), out.begin() + at);
  }
  return out;
}

}  // namespace pe
