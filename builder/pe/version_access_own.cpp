// Without the system's resource functions: the version block is read from the
// PE image with our own code, and the file is rebuilt with the new resource
// section and rewritten in place through the one stream that read it, as the
// system's functions do on Windows. The path is used as its bytes, whatever
// the locale; the builder passes its package file's "/proc/self/fd/N", so
// that the rewrite reaches that very file and never a name in its folder.
#include <stdio.h>

#include <algorithm>
#include <vector>

#include "builder/pe/pe_image.h"
#include "builder/pe/version_access.h"
#include "platform/file_replace.h"

namespace version_access {
namespace {

constexpr long MaxFileSize = 256L << 20;

bool readAll(FILE* file, std::vector<uint8_t>* out) {
  bool ok = fseek(file, 0, SEEK_END) == 0;
  long size = ok ? ftell(file) : -1;
  ok = size >= 0 && size <= MaxFileSize && fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = fread(out->data(), 1, out->size(), file) == out->size();
  }
  return ok;
}

bool loadImage(const char* path, pe::Image* image) {
  FILE* file = fopen(path, "rb");
  if (!file) return false;
  std::vector<uint8_t> bytes;
  bool ok = readAll(file, &bytes);
  fclose(file);
  return ok && image->parse(bytes.data(), bytes.size());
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
  // Opened once, for reading and writing: what is read is what is rewritten.
  FILE* file = fopen(path, "r+b");
  if (!file) return Write::BeginFailed;
  std::vector<uint8_t> earlier;
  pe::Image image;
  Write result = Write::Done;
  if (!readAll(file, &earlier) || !image.parse(earlier.data(), earlier.size())) {
    result = Write::BeginFailed;
  } else if (!image.putResource(VersionType, VersionName, NeutralLanguage, block, size)) {
    result = Write::PutFailed;
  } else if (!platform::replaceContent(file, image.bytes().data(), image.bytes().size())) {
    // As it was, as far as the system lets: nothing changes unless Done.
    platform::replaceContent(file, earlier.data(), earlier.size());
    result = Write::EndFailed;
  }
  if (fclose(file) != 0 && result == Write::Done) result = Write::EndFailed;
  return result;
}

}  // namespace version_access
