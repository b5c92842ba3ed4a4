// Mutated executables through our PE reading, the version-block codec and the
// resource rewrite: a refusal always has a reason, and a rewritten image always
// reads back with the new block at type 16, name 1, language 0.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "builder/pe/pe_image.h"
#include "builder/pe/version_block.h"

namespace {

void require(bool condition) {
  if (!condition) abort();
}

// Overwrites the product name's room the way an update does, if the block has one.
void editBlock(std::vector<uint8_t>* block) {
  version_block::Place place{};
  if (version_block::findValue(block->data(), block->size(), u"\\", &place))
    version_block::isFixedInfo(block->data(), block->size(), place);
  if (!version_block::findValue(block->data(), block->size(),
                                u"\\StringFileInfo\\040904b0\\ProductName", &place))
    return;
  require(uint64_t{place.offset} + uint64_t{place.room} * 2 <= block->size());
  memset(block->data() + place.offset, 0, uint64_t{place.room} * 2);
}

bool holdsNeutralVersion(const pe::ResourceNode& root, const std::vector<uint8_t>& block) {
  for (const pe::ResourceNode& type : root.children)
    for (const pe::ResourceNode& name : type.children)
      for (const pe::ResourceNode& language : name.children)
        if (!type.id.named && type.id.id == 16 && !name.id.named && name.id.id == 1 &&
            !language.id.named && language.id.id == 0 && language.leaf && language.data == block)
          return true;
  return false;
}

// Puts `block` into `image`; a refusal has a reason, a result reads back into
// `out` with the block in place. False when refused.
bool rewrite(pe::Image* image, const std::vector<uint8_t>& block, pe::Image* out) {
  if (!image->putResource(16, 1, 0, block.data(), static_cast<uint32_t>(block.size()))) {
    require(*image->why() != 0);
    return false;
  }
  require(out->parse(image->bytes().data(), image->bytes().size()));
  require(holdsNeutralVersion(out->resources(), block));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pe::Image image;
  if (!image.parse(data, size)) {
    require(*image.why() != 0);
    return 0;
  }
  const std::vector<uint8_t>* found = image.findResource(16, 1);
  std::vector<uint8_t> block =
      found ? *found : std::vector<uint8_t>(data, data + std::min<size_t>(size, 64));
  editBlock(&block);
  pe::Image once, twice;
  if (!rewrite(&image, block, &once)) return 0;
  // The resource section is last now: a second rewrite takes it in place.
  block.push_back(0x5A);
  rewrite(&once, block, &twice);
  return 0;
}
