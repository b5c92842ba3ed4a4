// Test helpers over the bytes of a PE32 executable: reading a program of this
// build and finding the header fields the tests change or check.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "builder/pe/pe_image.h"

namespace pe_testing {

inline std::vector<uint8_t> readProgram(const char* path) {
  std::vector<uint8_t> bytes;
  if (FILE* file = fopen(path, "rb")) {
    uint8_t block[4096];
    for (size_t n; (n = fread(block, 1, sizeof block, file)) > 0;)
      bytes.insert(bytes.end(), block, block + n);
    fclose(file);
  }
  return bytes;
}

inline uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline uint16_t get16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
inline void set32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    (*b)[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

/// The PE checksum as the loader's image helper computes it: word by word, the
/// carry folded after every addition, the field at `field` taken as zero.
inline uint32_t loaderChecksum(std::vector<uint8_t> b, size_t field) {
  const uint32_t length = static_cast<uint32_t>(b.size());
  for (size_t i = field; i < field + 4 && i < b.size(); ++i) b[i] = 0;
  if (b.size() % 2) b.push_back(0);
  uint32_t sum = 0;
  for (size_t i = 0; i < b.size(); i += 2) {
    sum += get16(b, i);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return (sum & 0xFFFF) + length;
}

/// Offsets of the PE32 header fields, read from the bytes without checks.
struct Layout {
  explicit Layout(const std::vector<uint8_t>& b)
      : pe(get32(b, 0x3C)),
        optional(pe + 24),
        sectionCount(pe + 6),
        sections(optional + get16(b, pe + 20)),
        directories(optional + 96) {}
  size_t section(size_t i) const { return sections + 40 * i; }
  size_t directory(size_t i) const { return directories + 8 * i; }
  size_t pe, optional, sectionCount, sections, directories;
};

/// File offset of the resource section (the one the resource directory starts).
inline size_t resourceFileOffset(const std::vector<uint8_t>& b) {
  Layout at(b);
  uint32_t rva = get32(b, at.directory(2));
  for (size_t i = 0; i < get16(b, at.sectionCount); ++i)
    if (get32(b, at.section(i) + 12) == rva) return get32(b, at.section(i) + 20);
  return 0;
}

/// The leaf at type/name/language, null when missing.
inline const pe::ResourceNode* findLeaf(const pe::ResourceNode& root, uint32_t type, uint32_t name,
                                        uint32_t language) {
  const uint32_t ids[] = {type, name, language};
  const pe::ResourceNode* node = &root;
  for (uint32_t id : ids) {
    const pe::ResourceNode* next = nullptr;
    for (const pe::ResourceNode& child : node->children)
      if (!child.id.named && child.id.id == id) next = &child;
    if (!next) return nullptr;
    node = next;
  }
  return node->leaf ? node : nullptr;
}

}  // namespace pe_testing
