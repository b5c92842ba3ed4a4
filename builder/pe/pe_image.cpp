/*
 * Reads a PE executable into section records and a resource tree, and puts resources by writing
 * the whole tree anew. parse() keeps a copy of the bytes, checks the headers first, then walks the
 * resource directories through mapRva(), which needs the section list. putResource() changes a
 * copy of the tree, and rebuild() lays it out in the old resource section or a new one, with any
 * data after the sections moved behind it. The result must parse back to the same tree before it
 * replaces this image, so a failed put leaves the bytes and the tree as they were.
 */
#include "builder/pe/pe_image.h"

#include <algorithm>

#include "builder/pe/pe_checksum.h"
#include "common/byte_view.h"

namespace pe {
namespace {

constexpr uint16_t DosMagic = 0x5A4D;        // "MZ"
constexpr uint32_t PeSignature = 0x4550;     // "PE\0\0"
constexpr uint32_t DosNewHeader = 0x3C;      // e_lfanew
constexpr uint32_t FileHeaderSize = 4 + 20;  // signature + IMAGE_FILE_HEADER
constexpr uint16_t Pe32Magic = 0x10B, Pe32PlusMagic = 0x20B;
// Offsets inside the optional header, the same for PE32 and PE32+.
constexpr uint32_t SizeOfInitializedDataAt = 8, SectionAlignmentAt = 32, FileAlignmentAt = 36,
                   SizeOfImageAt = 56, SizeOfHeadersAt = 60, CheckSumAt = 64;
constexpr uint32_t SectionHeaderSize = 40;
constexpr uint32_t ResourceDirectory = 2, CertificateDirectory = 4;
constexpr uint32_t NewSectionFlags = 0x40000040;  // initialized data, readable
constexpr int MaxDepth = 3;                       // type, name, language
constexpr uint32_t MaxEntries = 65536;
constexpr uint16_t MaxSections = 96;  // the loader's own limit
constexpr uint64_t MaxResourceBytes = 64u << 20;
constexpr uint64_t MaxImage = 0xFFFFFFFF;

// n & (n - 1) clears the lowest set bit, so a power of two leaves nothing: 0x200 & 0x1FF is 0.
bool powerOfTwo(uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }
// Rounds up in 64 bits, so the callers can compare the result with MaxImage: 0x201 to 0x200 gives
// 0x400. `to` must not be 0, which readHeaders() sees to for both alignments.
uint64_t alignUp(uint64_t n, uint32_t to) { return (n + to - 1) / to * to; }

uint32_t load32(const std::vector<uint8_t>& b, uint64_t at) {
  uint32_t v = 0;
  ByteView(b.data(), b.size()).u32(at, &v);
  return v;
}

// The PE checksum of the whole image, the field itself left out.
uint32_t checksum(const std::vector<uint8_t>& b, uint32_t field) {
  PeChecksum sum;
  sum.add(0, b.data(), field);
  sum.add(field + 4, b.data() + field + 4, b.size() - field - 4);
  return sum.value(b.size());
}

}  // namespace

bool Image::parse(const uint8_t* bytes, size_t size) {
  if (size > MaxImage) return fail("the file is too large for an executable");
  bytes_.assign(bytes, bytes + size);
  // An image can be parsed again, so everything gathered from earlier bytes is dropped. Offsets
  // left in `visited_` would make a sound tree look like a loop, and old totals would count
  // towards the limits.
  sections_.clear();
  root_ = ResourceNode();
  resourceRva_ = 0;
  leafCount_ = 0;
  dataBytes_ = 0;
  visited_.clear();
  return readHeaders() && readResources();
}

bool Image::readHeaders() {
  ByteView view(bytes_.data(), bytes_.size());
  uint16_t magic = 0, sectionCount = 0, optionalSize = 0;
  uint32_t peOffset = 0, signature = 0;
  if (!view.u16(0, &magic) || magic != DosMagic) return fail("not an executable (no MZ header)");
  if (!view.u32(DosNewHeader, &peOffset) || !view.u32(peOffset, &signature) ||
      signature != PeSignature)
    return fail("not a PE executable (no PE header)");
  if (!view.u16(uint64_t{peOffset} + 6, &sectionCount) ||
      !view.u16(uint64_t{peOffset} + 20, &optionalSize))
    return fail("truncated file header");
  optionalHeader_ = peOffset + FileHeaderSize;
  if (!view.has(optionalHeader_, optionalSize) || !view.u16(optionalHeader_, &magic))
    return fail("truncated optional header");
  // PE32+ widens the four stack and heap sizes to 8 bytes each, which moves the directory count
  // from 92 to 108.
  uint32_t countAt = magic == Pe32Magic ? 92 : magic == Pe32PlusMagic ? 108 : 0;
  if (countAt == 0) return fail("unknown optional header magic");
  // This check comes first because the subtraction below relies on it: with fewer than countAt + 4
  // bytes it would go below zero.
  if (optionalSize < countAt + 4 || !view.u32(optionalHeader_ + countAt, &directoryCount_))
    return fail("optional header too short");
  dataDirectories_ = optionalHeader_ + countAt + 4;
  // Dividing the room avoids a product that could overflow. A PE32 optional header of 224 bytes
  // has room for (224 - 96) / 8 = 16 directories.
  if (directoryCount_ > (optionalSize - countAt - 4) / 8)
    return fail("data directories beyond the optional header");
  if (directoryCount_ <= ResourceDirectory) return fail("no resource data directory");
  // These reads need no check of their own: the optional header is known to reach past offset 92,
  // and it lies inside the file.
  view.u32(optionalHeader_ + FileAlignmentAt, &fileAlignment_);
  view.u32(optionalHeader_ + SectionAlignmentAt, &sectionAlignment_);
  view.u32(optionalHeader_ + SizeOfHeadersAt, &sizeOfHeaders_);
  if (!powerOfTwo(fileAlignment_) || !powerOfTwo(sectionAlignment_) || fileAlignment_ > 0x10000 ||
      sectionAlignment_ < fileAlignment_)
    return fail("bad file or section alignment");
  sectionTable_ = optionalHeader_ + optionalSize;
  if (sectionCount > MaxSections) return fail("too many sections");
  if (sectionCount == 0 || !view.has(sectionTable_, uint64_t{sectionCount} * SectionHeaderSize))
    return fail("section table beyond the end of the file");
  for (uint32_t i = 0; i < sectionCount; ++i) {
    uint64_t at = sectionTable_ + uint64_t{i} * SectionHeaderSize;
    Section s;
    view.u32(at + 8, &s.virtualSize);
    view.u32(at + 12, &s.virtualAddress);
    view.u32(at + 16, &s.rawSize);
    view.u32(at + 20, &s.rawOffset);
    view.u32(at + 36, &s.characteristics);
    // A section without raw data, such as one for uninitialized data, may carry any file offset.
    if (s.rawSize != 0 && !view.has(s.rawOffset, s.rawSize))
      return fail("section data beyond the end of the file");
    sections_.push_back(s);
  }
  return true;
}

// Turns an address in the loaded image into a pointer into `bytes_`, or null when no single
// section holds the whole range. The pointer lasts only while `bytes_` is unchanged.
const uint8_t* Image::mapRva(uint64_t rva, uint64_t length) const {
  for (const Section& s : sections_) {
    // Only bytes present both in memory and in the file count. With virtual size 0x300 and raw
    // size 0x400 at 0x1000, 0x10 bytes at 0x12F0 just fit and 0x11 do not.
    uint64_t mapped = s.virtualSize != 0 ? std::min(s.virtualSize, s.rawSize) : s.rawSize;
    // Comparing by subtraction keeps a huge `rva` or `length` from wrapping around the check.
    if (rva < s.virtualAddress || rva - s.virtualAddress > mapped ||
        length > mapped - (rva - s.virtualAddress))
      continue;
    return bytes_.data() + s.rawOffset + (rva - s.virtualAddress);
  }
  return nullptr;
}

bool Image::readResources() {
  resourceRva_ = load32(bytes_, dataDirectories_ + 8 * ResourceDirectory);
  // Address 0 means the file has no resources: the tree stays empty and parsing succeeds, so a
  // first resource can still be put.
  if (resourceRva_ == 0) return true;
  return readDirectory(0, 0, &root_);
}

bool Image::readDirectory(uint32_t offset, int depth, ResourceNode* node) {
  if (depth >= MaxDepth + 1) return fail("resource tree deeper than type, name, language");
  // Each directory offset may be entered once. This ends loops, and it also refuses two entries
  // that share one directory.
  if (!visited_.insert(offset).second) return fail("resource tree refers back to itself");
  const uint8_t* header = mapRva(uint64_t{resourceRva_} + offset, 16);
  if (!header) return fail("resource directory outside the file");
  ByteView view(header, 16);
  uint16_t named = 0, numbered = 0;
  view.u32(0, &node->characteristics);
  view.u32(4, &node->timeDateStamp);
  view.u16(8, &node->majorVersion);
  view.u16(10, &node->minorVersion);
  view.u16(12, &named);
  view.u16(14, &numbered);
  uint32_t count = uint32_t{named} + numbered;
  // Counts the entries of the whole tree, subdirectories included, and checks the total before
  // memory is taken for them.
  leafCount_ += count;
  if (leafCount_ > MaxEntries) return fail("too many resource entries");
  if (!mapRva(uint64_t{resourceRva_} + offset + 16, uint64_t{count} * 8))
    return fail("resource directory entries outside the file");
  // Sized once before the recursion, so the pointers to children handed down stay valid.
  node->children.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (!readEntry(offset + 16 + 8 * i, depth, &node->children[i])) return false;
  }
  return true;
}

bool Image::readEntry(uint32_t entryOffset, int depth, ResourceNode* node) {
  // readDirectory() has already found the whole run of entries mapped, so this lookup does not
  // give null.
  ByteView entry(mapRva(uint64_t{resourceRva_} + entryOffset, 8), 8);
  uint32_t name = 0, target = 0;
  entry.u32(0, &name);
  entry.u32(4, &target);
  // The high bit tells a string from a number: 0x80000120 means a name stored at offset 0x120 of
  // the resource directory, 0x10 the plain id 16.
  node->id.named = (name & 0x80000000) != 0;
  node->id.id = node->id.named ? 0 : name;
  if (node->id.named && !readName(name & 0x7FFFFFFF, &node->id.name)) return false;
  // The same bit in the target marks a subdirectory; without it the target leads to a data entry.
  if (target & 0x80000000) return readDirectory(target & 0x7FFFFFFF, depth + 1, node);
  const uint8_t* dataEntry = mapRva(uint64_t{resourceRva_} + target, 16);
  if (!dataEntry) return fail("resource data entry outside the file");
  ByteView fields(dataEntry, 16);
  uint32_t rva = 0, size = 0;
  fields.u32(0, &rva);
  fields.u32(4, &size);
  fields.u32(8, &node->codePage);
  fields.u32(12, &node->reserved);
  // Added up before the copy, so many entries that point at the same large data cannot take more
  // memory than the limit.
  dataBytes_ += size;
  if (dataBytes_ > MaxResourceBytes) return fail("resources too large");
  // Unlike the offsets inside the tree, a data entry's address counts from the start of the image,
  // so `resourceRva_` is not added.
  const uint8_t* data = mapRva(rva, size);
  if (!data && size != 0) return fail("resource data outside the file");
  node->leaf = true;
  // An empty resource may point anywhere: `data` can be null here and the leaf gets no bytes.
  node->data.assign(data, data + (data ? size : 0));
  return true;
}

// A name is a 16-bit count of units followed by the units, without a terminator. They are put
// together from bytes, low byte first, so their address need not be even.
bool Image::readName(uint32_t offset, std::u16string* name) {
  uint16_t length = 0;
  const uint8_t* at = mapRva(uint64_t{resourceRva_} + offset, 2);
  if (!at || !ByteView(at, 2).u16(0, &length)) return fail("resource name outside the file");
  const uint8_t* chars = mapRva(uint64_t{resourceRva_} + offset + 2, uint64_t{length} * 2);
  if (!chars) return fail("resource name outside the file");
  name->resize(length);
  for (uint16_t i = 0; i < length; ++i)
    (*name)[i] = static_cast<char16_t>(chars[2 * i] | chars[2 * i + 1] << 8);
  return true;
}

// Looks only at numbered types and names and takes the first language in directory order. The
// pointer leads into `root_`, so it ends with the next parse or successful put.
const std::vector<uint8_t>* Image::findResource(uint32_t type, uint32_t name) const {
  for (const ResourceNode& t : root_.children) {
    if (t.leaf || t.id.named || t.id.id != type) continue;
    for (const ResourceNode& n : t.children) {
      if (n.leaf || n.id.named || n.id.id != name) continue;
      for (const ResourceNode& language : n.children)
        if (language.leaf) return &language.data;
    }
  }
  return nullptr;
}

bool Image::putResource(uint32_t type, uint32_t name, uint32_t language, const uint8_t* data,
                        uint32_t size) {
  // The new size counts on top of all data held, also where it replaces a resource.
  if (uint64_t{size} + dataBytes_ > MaxResourceBytes) return fail("resources too large");
  // The change goes into a copy, as `root_` must survive a rebuild that fails.
  ResourceNode tree = root_;
  setLeaf(&tree, type, name, language, std::vector<uint8_t>(data, data + size));
  return rebuild(tree);
}

// The end of what the headers and sections describe in the file. Bytes after it are the overlay,
// which rebuild() carries along.
uint64_t Image::rawEnd() const {
  uint64_t end = std::min<uint64_t>(sizeOfHeaders_, bytes_.size());
  for (const Section& s : sections_)
    if (s.rawSize != 0) end = std::max<uint64_t>(end, uint64_t{s.rawOffset} + s.rawSize);
  return end;
}

// The section to rewrite in place: it starts with the resource directory, is
// last in memory and in the file, and holds no other directory's data.
int Image::replaceableSection() const {
  int index = -1;
  for (size_t i = 0; i < sections_.size(); ++i)
    if (resourceRva_ != 0 && sections_[i].virtualAddress == resourceRva_ &&
        sections_[i].rawSize != 0)
      index = static_cast<int>(i);
  if (index < 0) return -1;
  const Section& r = sections_[index];
  for (size_t i = 0; i < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (static_cast<int>(i) == index) continue;
    // A section at or above this one in memory would be in the way if the resources grow.
    if (s.virtualAddress >= r.virtualAddress) return -1;
    if (s.rawSize != 0 && uint64_t{s.rawOffset} + s.rawSize > r.rawOffset) return -1;
  }
  // The larger of the two sizes is taken, so a directory pointing into either part is found.
  uint64_t end = uint64_t{r.virtualAddress} + std::max(r.virtualSize, r.rawSize);
  for (uint32_t d = 0; d < directoryCount_; ++d) {
    // The certificate directory holds a file offset, not an address in the image, so it cannot be
    // compared here.
    if (d == ResourceDirectory || d == CertificateDirectory) continue;
    uint64_t rva = load32(bytes_, dataDirectories_ + 8 * d);
    uint64_t size = load32(bytes_, dataDirectories_ + 8 * d + 4);
    // A directory of size 0 counts as one byte, so its address alone is enough to rule the section
    // out.
    if (rva != 0 && rva < end && rva + std::max<uint64_t>(size, 1) > r.virtualAddress) return -1;
  }
  return index;
}

bool Image::newSectionSlot(uint32_t* rva, uint32_t* rawOffset) {
  uint64_t slot = sectionTable_ + uint64_t{SectionHeaderSize} * sections_.size();
  uint64_t firstData = bytes_.size();
  uint64_t virtualEnd = std::max<uint64_t>(sizeOfHeaders_, 1);  // RVA 0 would mean "none"
  for (const Section& s : sections_) {
    if (s.rawSize != 0) firstData = std::min<uint64_t>(firstData, s.rawOffset);
    virtualEnd =
        std::max(virtualEnd, uint64_t{s.virtualAddress} + std::max(s.virtualSize, s.rawSize));
  }
  const uint8_t* header = ByteView(bytes_.data(), bytes_.size()).at(slot, SectionHeaderSize);
  // The new header must end before the first section's data and within the declared headers, and
  // its place must be all zeros: other bytes there may be data that the header would overwrite.
  if (!header || slot + SectionHeaderSize > std::min<uint64_t>(sizeOfHeaders_, firstData) ||
      std::any_of(header, header + SectionHeaderSize, [](uint8_t b) { return b != 0; }))
    return fail("no room for another section header");
  // The section goes behind the highest one in memory and, in the file, before the overlay. With
  // alignments 0x1000 and 0x200, ends of 0x5234 and 0x3A10 give address 0x6000 and offset 0x3C00.
  uint64_t address = alignUp(virtualEnd, sectionAlignment_);
  uint64_t offset = alignUp(rawEnd(), fileAlignment_);
  if (address > MaxImage || offset > MaxImage) return fail("image too large");
  *rva = static_cast<uint32_t>(address);
  *rawOffset = static_cast<uint32_t>(offset);
  return true;
}

bool Image::rebuild(const ResourceNode& tree) {
  int index = replaceableSection();
  uint32_t rva = 0, rawOffset = 0;
  if (index >= 0) {
    rva = sections_[index].virtualAddress;
    rawOffset = sections_[index].rawOffset;
  } else if (!newSectionSlot(&rva, &rawOffset)) {
    return false;
  }
  // The layout depends on the section's address, since data entries store image addresses.
  std::vector<uint8_t> section = layOutTree(tree, rva);
  uint64_t alignedSize = alignUp(section.size(), fileAlignment_);
  uint64_t overlayStart = rawEnd();
  if (uint64_t{rva} + alignUp(section.size(), sectionAlignment_) > MaxImage ||
      rawOffset + alignedSize + (bytes_.size() - overlayStart) > MaxImage)
    return fail("image too large");
  // Every offset below fits the file's 32 bits now.
  size_t rawSize = static_cast<size_t>(alignedSize);
  size_t overlay = static_cast<size_t>(overlayStart);
  // The certificate is found by its file offset, which would go stale once the overlay shifts.
  if (overlay < bytes_.size() && load32(bytes_, dataDirectories_ + 8 * CertificateDirectory + 4))
    return fail("the executable is signed: its certificate would move");

  // For a replaced section the copy stops at its old data. For a new one it stops at the overlay
  // and zeros fill up to the aligned offset: 0x1F0 of them from 0x3A10 to 0x3C00.
  std::vector<uint8_t> out(bytes_.begin(),
                           bytes_.begin() + std::min<ptrdiff_t>(rawOffset, overlay));
  out.resize(rawOffset);
  out.insert(out.end(), section.begin(), section.end());
  out.resize(rawOffset + rawSize);
  out.insert(out.end(), bytes_.begin() + static_cast<ptrdiff_t>(overlay), bytes_.end());

  uint32_t peOffset = optionalHeader_ - FileHeaderSize;
  size_t header = sectionTable_ +
                  SectionHeaderSize * (index >= 0 ? static_cast<size_t>(index) : sections_.size());
  // Only a new section gets a name, flags and a higher section count; a replaced one keeps its
  // own. A count above MaxSections is refused when the result is parsed below.
  if (index < 0) {
    static const uint8_t name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    std::copy(name, name + 8, out.begin() + static_cast<ptrdiff_t>(header));
    storeU32(&out[header + 36], NewSectionFlags);
    storeU16(&out[peOffset + 6], static_cast<uint16_t>(sections_.size() + 1));
  }
  storeU32(&out[header + 8], static_cast<uint32_t>(section.size()));
  storeU32(&out[header + 12], rva);
  storeU32(&out[header + 16], static_cast<uint32_t>(rawSize));
  storeU32(&out[header + 20], rawOffset);
  storeU32(&out[dataDirectories_ + 8 * ResourceDirectory], rva);
  storeU32(&out[dataDirectories_ + 8 * ResourceDirectory + 4],
           static_cast<uint32_t>(section.size()));
  // Swaps the old raw size for the new one: 0x2000 with 0x600 replaced by 0x800 gives 0x2200.
  uint32_t initialized = load32(out, optionalHeader_ + SizeOfInitializedDataAt) -
                         (index >= 0 ? sections_[index].rawSize : 0) +
                         static_cast<uint32_t>(rawSize);

  // A separate object takes the new bytes, so this image stays whole until both checks have
  // passed.
  Image rewritten;
  if (!rewritten.parse(out.data(), out.size()))
    return fail("the rewritten image does not read back");
  // A malformed layout (sections mapped over one another) can read the
  // resources from somewhere the new section does not lie.
  if (!(rewritten.root_ == tree)) return fail("the rewritten resources do not read back");
  // Runs after the parse because the image size comes from the new section list.
  rewritten.fixImageFields(initialized);
  *this = std::move(rewritten);
  return true;
}

void Image::fixImageFields(uint32_t initializedData) {
  uint64_t end = 0;
  for (const Section& s : sections_)
    end = std::max(end, uint64_t{s.virtualAddress} + std::max(s.virtualSize, s.rawSize));
  // The loaded size runs to the end of the highest section, rounded up to the section alignment.
  storeU32(&bytes_[optionalHeader_ + SizeOfImageAt],
           static_cast<uint32_t>(alignUp(end, sectionAlignment_)));
  storeU32(&bytes_[optionalHeader_ + SizeOfInitializedDataAt], initializedData);
  // Comes last because the sum covers the two fields just written. A file whose checksum was 0
  // keeps 0.
  if (load32(bytes_, optionalHeader_ + CheckSumAt) != 0)
    storeU32(&bytes_[optionalHeader_ + CheckSumAt], checksum(bytes_, optionalHeader_ + CheckSumAt));
}

}  // namespace pe
