// Without the Win32 version and resource functions: the version block is read
// from the PE image with our own code, and the file is rebuilt with the new
// resource section, written beside the original and renamed over it.
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builder/package/pe_image.h"
#include "builder/package/version_block.h"
#include "platform/version_resource.h"

namespace platform {
namespace {

// The language matters only when writing; the lookups go by type and name alone.
constexpr uint32_t VersionType = 16, VersionName = 1, NeutralLanguage = 0;
// Files are loaded whole, so this bounds the memory for one: 268435456 bytes.
constexpr long MaxFileSize = 256L << 20;

// UTF-16 back to the locale's narrow form, for the C library's file functions.
bool narrowPath(const char16_t* path, std::string* out) {
  std::wstring wide;
  for (size_t i = 0; path[i]; ++i) {
    uint32_t c = path[i];
    // Joins a surrogate pair into one character, as wchar_t is taken to hold it whole: D83D DE00
    // becomes 1F600. Looking one unit ahead stays inside the text, since the NUL comes at the
    // latest there.
    if (c >= 0xD800 && c <= 0xDBFF && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10 | (path[i + 1] - 0xDC00));
      ++i;
    }
    wide += static_cast<wchar_t>(c);
  }
  // The first call only measures; it gives -1 when a character has no form in the current locale.
  size_t length = wcstombs(nullptr, wide.c_str(), 0);
  if (length == static_cast<size_t>(-1)) return false;
  // One byte more for the NUL that wcstombs writes, dropped again afterwards.
  out->resize(length + 1);
  wcstombs(&(*out)[0], wide.c_str(), length + 1);
  out->resize(length);
  return true;
}

bool readFile(const std::string& path, std::vector<uint8_t>* out) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return false;
  bool ok = fseek(file, 0, SEEK_END) == 0;
  long size = ok ? ftell(file) : -1;
  // A failed seek or ftell leaves the size at -1 and is refused here, before anything is
  // allocated.
  ok = size >= 0 && size <= MaxFileSize && fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = fread(out->data(), 1, out->size(), file) == out->size();
  }
  fclose(file);
  return ok;
}

// Also hands back the narrow path, which writeVersionResource needs to replace the file.
bool loadImage(const char16_t* path, pe::Image* image, std::string* narrow) {
  std::vector<uint8_t> bytes;
  return narrowPath(path, narrow) && readFile(*narrow, &bytes) &&
         image->parse(bytes.data(), bytes.size());
}

// Writes the whole file under a temporary name and renames it over `path`,
// so a failed write leaves the original as it was.
bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  struct stat original;
  if (stat(path.c_str(), &original) != 0) return false;
  // The temporary file lies in the same folder, so the rename stays within one file system.
  // mkstemp fills in the X's in place.
  std::string temporary = path + ".XXXXXX";
  int fd = mkstemp(&temporary[0]);
  if (fd < 0) return false;
  // mkstemp creates the file for its owner alone, so the original's permission bits are copied
  // over.
  bool ok = fchmod(fd, original.st_mode & 07777) == 0;
  // write may take fewer bytes than offered, so the loop goes on from where it stopped.
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // close comes first in the expression so that it runs even after a failed write; its own failure
  // also prevents the rename.
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace

// Converts from the locale's narrow form to UTF-16. `room` counts the NUL too; on failure `out`
// may hold an unterminated part.
bool pathToWide(const char* path, char16_t* out, size_t room) {
  if (room == 0) return false;
  size_t length = mbstowcs(nullptr, path, 0);
  if (length == static_cast<size_t>(-1)) return false;
  std::wstring wide(length + 1, L'\0');
  mbstowcs(&wide[0], path, length + 1);
  size_t used = 0;
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = static_cast<uint32_t>(wide[i]);
    size_t units = c >= 0x10000 ? 2 : 1;
    // Using >= keeps one unit free for the NUL: a room of 4 takes three units.
    if (used + units >= room) return false;
    if (units == 2) {
      c -= 0x10000;
      // The reverse of the joining in narrowPath: 1F600 less 10000 is F600, whose upper bits give
      // D83D and lower ten DE00.
      out[used++] = static_cast<char16_t>(0xD800 | c >> 10);
      out[used++] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    } else {
      out[used++] = static_cast<char16_t>(c);
    }
  }
  out[used] = 0;
  return true;
}

// Refuses every text and leaves the output untouched.
bool decodeAnsi(const std::string&, std::u16string*) { return false; }

uint32_t versionInfoSize(const char16_t* path) {
  pe::Image image;
  std::string narrow;
  if (!loadImage(path, &image, &narrow)) return 0;
  const std::vector<uint8_t>* block = image.findResource(VersionType, VersionName);
  return block ? static_cast<uint32_t>(block->size()) : 0;
}

bool readVersionInfo(const char16_t* path, uint8_t* block, uint32_t size) {
  pe::Image image;
  std::string narrow;
  if (!loadImage(path, &image, &narrow)) return false;
  const std::vector<uint8_t>* found = image.findResource(VersionType, VersionName);
  // The file is read afresh here, so a block whose size has changed since it was measured is
  // refused rather than cut or overrun.
  if (!found || found->size() != size) return false;
  std::copy(found->begin(), found->end(), block);
  return true;
}

bool queryVersionValue(const uint8_t* block, uint32_t size, const char16_t* subBlock,
                       VersionPlace* out) {
  version_block::Place place;
  if (!version_block::findValue(block, size, subBlock, &place)) return false;
  *out = {place.offset, place.room};
  return true;
}

// The image is changed in memory only; the file itself is touched last, by replaceFile, so the
// earlier failures leave it as it was.
ResourceWrite writeVersionResource(const char16_t* path, const uint8_t* block, uint32_t size) {
  pe::Image image;
  std::string narrow;
  if (!loadImage(path, &image, &narrow)) return ResourceWrite::BeginFailed;
  if (!image.putResource(VersionType, VersionName, NeutralLanguage, block, size))
    return ResourceWrite::PutFailed;
  return replaceFile(narrow, image.bytes()) ? ResourceWrite::Done : ResourceWrite::EndFailed;
}

}  // namespace platform
