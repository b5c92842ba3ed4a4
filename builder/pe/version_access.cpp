// Both builders rewrite the block with this code, so that their packages are
// the same bytes: a system's resource functions lay the section out their own
// way, and differently from one version of the system to another.
#include "builder/pe/version_access.h"

#include <algorithm>
#include <vector>

#include "builder/pe/pe_image.h"
#include "platform/file_replace.h"

namespace version_access {
namespace {

constexpr long MaxFileSize = 256L << 20;

bool readAll(FILE* file, std::vector<uint8_t>* out) {
  bool ok = file && fseek(file, 0, SEEK_END) == 0;
  long size = ok ? ftell(file) : -1;
  ok = size >= 0 && size <= MaxFileSize && fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = fread(out->data(), 1, out->size(), file) == out->size();
  }
  return ok;
}

bool loadImage(FILE* file, pe::Image* image) {
  std::vector<uint8_t> bytes;
  return readAll(file, &bytes) && image->parse(bytes.data(), bytes.size());
}

}  // namespace

uint32_t infoSize(FILE* file) {
  pe::Image image;
  if (!loadImage(file, &image)) return 0;
  const std::vector<uint8_t>* block = image.findResource(VersionType, VersionName);
  return block ? static_cast<uint32_t>(block->size()) : 0;
}

bool readInfo(FILE* file, uint8_t* block, uint32_t size) {
  pe::Image image;
  if (!loadImage(file, &image)) return false;
  const std::vector<uint8_t>* found = image.findResource(VersionType, VersionName);
  if (!found || found->size() != size) return false;
  std::copy(found->begin(), found->end(), block);
  return true;
}

Write writeBlock(FILE* file, const uint8_t* block, uint32_t size) {
  std::vector<uint8_t> earlier;
  pe::Image image;
  if (!readAll(file, &earlier) || !image.parse(earlier.data(), earlier.size()))
    return Write::Unreadable;
  if (!image.putResource(VersionType, VersionName, NeutralLanguage, block, size))
    return Write::Refused;
  if (platform::replaceContent(file, image.bytes().data(), image.bytes().size()))
    return Write::Done;
  // As it was, as far as the system lets: nothing changes unless Done.
  platform::replaceContent(file, earlier.data(), earlier.size());
  return Write::NotWritten;
}

}  // namespace version_access
