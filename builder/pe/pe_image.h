// Reading and rewriting the resources of a PE executable held in memory, alike
// on every system. Malformed input is refused with a reason, never read out of
// bounds.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <set>
#include <vector>

#include "builder/pe/resource_tree.h"

namespace pe {

class Image {
 public:
  /// Takes a copy of the file's bytes and reads its headers, sections and
  /// resource tree. False, with `why()` set, when any of them is malformed.
  bool parse(const uint8_t* bytes, size_t size);

  /// The data of resource `type`/`name` in its first language; null when the
  /// image has none.
  const std::vector<uint8_t>* findResource(uint32_t type, uint32_t name) const;

  /// Sets resource `type`/`name`/`language` (replacing one already there),
  /// keeping every other resource byte for byte, and rebuilds the file: the
  /// resource section is written anew, in place when it is the last section,
  /// else as a new last section. False, with `why()` set, when the layout
  /// does not allow it; the image is unchanged then.
  bool putResource(uint32_t type, uint32_t name, uint32_t language, const uint8_t* data,
                   uint32_t size);

  /// The resource tree's root directory (empty when the image has none).
  const ResourceNode& resources() const { return root_; }
  /// The file's bytes, rewritten by `putResource`.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const char* why() const { return why_; }

 private:
  bool fail(const char* why) {
    why_ = why;
    return false;
  }
  bool readHeaders();
  bool readResources();
  bool readDirectory(uint32_t offset, int depth, ResourceNode* node);
  bool readEntry(uint32_t entryOffset, int depth, ResourceNode* node);
  bool readName(uint32_t offset, std::u16string* name);
  const uint8_t* mapRva(uint64_t rva, uint64_t length) const;
  bool rebuild(const ResourceNode& tree);
  int replaceableSection() const;
  bool newSectionSlot(uint32_t* rva, uint32_t* rawOffset);
  uint64_t rawEnd() const;
  void fixImageFields(uint32_t initializedData);

  struct Section {
    uint32_t virtualSize, virtualAddress, rawSize, rawOffset, characteristics;
  };

  std::vector<uint8_t> bytes_;
  const char* why_ = "";
  uint32_t optionalHeader_ = 0, sectionTable_ = 0, dataDirectories_ = 0, directoryCount_ = 0;
  uint32_t fileAlignment_ = 0, sectionAlignment_ = 0, sizeOfHeaders_ = 0;
  std::vector<Section> sections_;
  uint32_t resourceRva_ = 0;
  ResourceNode root_;
  uint32_t leafCount_ = 0;
  uint64_t dataBytes_ = 0;
  std::set<uint32_t> visited_;  // directory offsets, to refuse loops
};

}  // namespace pe
