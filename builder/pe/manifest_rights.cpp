#include "builder/pe/manifest_rights.h"

#include <stdio.h>

#include <vector>

#include "builder/pe/manifest_level.h"
#include "builder/pe/pe_image.h"
#include "builder/pe/version_access.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/file_status.h"

namespace {

using version_access::ManifestName;
using version_access::ManifestType;

// The stub copy is small: read whole, as the version rewrite reads it.
constexpr uint64_t MaxStubCopy = 64u << 20;

bool readImage(const char* path, pe::Image* image) {
  FILE* file = platform::openFile(path, "rb");
  if (!file) return false;
  uint64_t length = 0;
  std::vector<uint8_t> bytes;
  bool ok = platform::openFileLength(file, &length) && length <= MaxStubCopy;
  if (ok) {
    bytes.resize(static_cast<size_t>(length));
    ok = fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  fclose(file);
  return ok && image->parse(bytes.data(), bytes.size());
}

// The manifest's leaf, the first language of its type and name; null when none.
const pe::ResourceNode* manifestLeaf(const pe::Image& image) {
  for (const pe::ResourceNode& type : image.resources().children) {
    if (type.leaf || type.id.named || type.id.id != ManifestType) continue;
    for (const pe::ResourceNode& name : type.children) {
      if (name.leaf || name.id.named || name.id.id != ManifestName) continue;
      for (const pe::ResourceNode& language : name.children) {
        if (language.leaf) return &language;
      }
    }
  }
  return nullptr;
}

std::string textOf(const pe::ResourceNode& leaf) {
  return std::string(leaf.data.begin(), leaf.data.end());
}

}  // namespace

bool setManifestRights(const char* path, const std::string& level, const char* shownName) {
  pe::Image image;
  if (!readImage(path, &image)) {
    reporter.setError(msg::ErrorFindResource, shownName);
    return false;
  }
  const pe::ResourceNode* leaf = manifestLeaf(image);
  std::string manifest = leaf ? textOf(*leaf) : std::string();
  std::string changed;
  if (!leaf || !withExecutionLevel(manifest, level, &changed)) {
    reporter.setError(msg::ErrorFindResource, shownName);
    return false;
  }
  if (changed == manifest) return true;
  auto data = reinterpret_cast<const uint8_t*>(changed.data());
  switch (version_access::writeResource(path, ManifestType, ManifestName, leaf->id.id, data,
                                        static_cast<uint32_t>(changed.size()))) {
    case version_access::Write::Done:
      return true;
    case version_access::Write::BeginFailed:
    case version_access::Write::PutFailed:
      reporter.setError(msg::ErrorUpdateResource);
      return false;
    case version_access::Write::EndFailed:
      break;
  }
  reporter.setError(msg::ErrorEndUpdateResource);
  return false;
}

std::string manifestRights(const uint8_t* bytes, size_t size) {
  pe::Image image;
  if (!image.parse(bytes, size)) return std::string();
  const pe::ResourceNode* leaf = manifestLeaf(image);
  return leaf ? executionLevel(textOf(*leaf)) : std::string();
}
