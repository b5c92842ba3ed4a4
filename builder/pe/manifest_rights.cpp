#include "builder/pe/manifest_rights.h"

#include "builder/pe/manifest_level.h"
#include "builder/pe/pe_image.h"
#include "common/messages.h"

namespace {

constexpr uint32_t ManifestType = 24, ManifestName = 1;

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

bool stubWithRights(Reporter& report, platform::StubImage stub, const std::string& level,
                    const char* shownName, std::vector<uint8_t>* out) {
  out->clear();
  pe::Image image;
  const pe::ResourceNode* leaf = image.parse(stub.bytes, stub.size) ? manifestLeaf(image) : nullptr;
  std::string manifest = leaf ? textOf(*leaf) : std::string();
  std::string changed;
  if (!leaf || !withExecutionLevel(manifest, level, &changed)) {
    report.setError(msg::ErrorFindResource, shownName);
    return false;
  }
  if (changed == manifest) return true;
  // In its own language, so that the stub keeps one manifest.
  uint32_t language = leaf->id.id;
  if (!image.putResource(ManifestType, ManifestName, language,
                         reinterpret_cast<const uint8_t*>(changed.data()),
                         static_cast<uint32_t>(changed.size()))) {
    report.setError(msg::ErrorUpdateResource);
    return false;
  }
  *out = image.bytes();
  return true;
}

std::string manifestRights(const uint8_t* bytes, size_t size) {
  pe::Image image;
  if (!image.parse(bytes, size)) return std::string();
  const pe::ResourceNode* leaf = manifestLeaf(image);
  return leaf ? executionLevel(textOf(*leaf)) : std::string();
}
