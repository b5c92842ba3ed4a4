// Without the system's resource functions: the version block is read from the
// PE image with our own code, and the file is rebuilt with the new resource
// section, written beside the original and moved over it. The path is used as
// its bytes, whatever the locale.
#include <stdio.h>

#include <algorithm>
#include <vector>

#include "builder/pe/pe_image.h"
#include "builder/pe/version_access.h"
#include "platform/file_replace.h"

namespace version_access {
namespace {

constexpr long MaxFileSize = 256L << 20;

bool readFile(const char* path, std::vector<uint8_t>* out) {
  FILE* file = fopen(path, "rb");
  if (!file) return false;
  bool ok = fseek(file, 0, SEEK_END) == 0;
  long size = ok ? ftell(file) : -1;
  ok = size >= 0 && size <= MaxFileSize && fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = fread(out->data(), 1, out->size(), file) == out->size();
  }
  fclose(file);
  return ok;
}

bool loadImage(const char* path, pe::Image* image) {
  std::vector<uint8_t> bytes;
  return readFile(path, &bytes) && image->parse(bytes.data(), bytes.size());
}

}  // namespace

uint32_t infoSize(const char* path) {
  pe::Image image;
  if (!loadImage(path, &image)) return 0;
  const std::vector<uint8_t>* block = image.findResource(VersionType, VersionName);
  return block ? static_cast<uint32_t>(block->size()) : 0;
}

bool readInfo(const char* path, uint8_t* block, uint32_t size) {
  pe::Image image;
  if (!loadImage(path, &image)) return false;
  const std::vector<uint8_t>* found = image.findResource(VersionType, VersionName);
  if (!found || found->size() != size) return false;
  std::copy(found->begin(), found->end(), block);
  return true;
}

bool locateValue(const uint8_t* block, uint32_t size, const char16_t* subBlock,
                 version_block::Place* out) {
  return version_block::findValue(block, size, subBlock, out);
}

Write writeBlock(const char* path, const uint8_t* block, uint32_t size) {
  pe::Image image;
  if (!loadImage(path, &image)) return Write::BeginFailed;
  if (!image.putResource(VersionType, VersionName, NeutralLanguage, block, size))
    return Write::PutFailed;
  const std::vector<uint8_t>& bytes = image.bytes();
  return platform::replaceContent(path, bytes.data(), bytes.size()) ? Write::Done
                                                                    : Write::EndFailed;
}

}  // namespace version_access
