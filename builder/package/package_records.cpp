// The records a package carries about itself, after the interface records:
// what its installer words ask the stub to do,
// the check of its data area and, for names outside ASCII, their code page.
#include <string.h>

#include <string>
#include <utility>

#include "base/utf8.h"
#include "builder/description/element_schema.h"
#include "builder/package/install_records.h"
#include "builder/package/package_builder.h"
#include "common/byte_view.h"
#include "common/format/package_check.h"
#include "common/messages.h"
#include "platform/wide_text.h"

namespace {

bool outsideAscii(const char* text) {
  for (const char* p = text; *p; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return true;
  }
  return false;
}

// The value each of the installer's "compression" words writes; "none" (or
// no word) writes no record.
const CompressionRow* compressionOf(const std::string& word) {
  constexpr std::pair<const char*, const char*> values[] = {
      {CompressionLzma, CompressionLzma2Entries}};
  for (const auto& value : values) {
    if (word == value.first) return compressionRow(value.second);
  }
  return nullptr;
}

SettingRecord record(const char* key) {
  SettingRecord made = {};
  memcpy(made.key, key, strlen(key));
  return made;
}

// The executable region's share of the PE checksum, read back from the
// package; false when it cannot be read or holds no PE header.
bool sumExecutable(FileOperations& package, uint32_t length, PeChecksum* sum, uint32_t* field) {
  package.seekTo(0);
  bool found = false;
  for (uint32_t at = 0; at < length && !package.report.error;) {
    uint32_t n = length - at < BufferSize ? length - at : BufferSize;
    if (fread(package.buffer, 1, n, package.file) != n) {
      package.report.setError(msg::ErrorReadingFile, package.fileName.c_str());
      return false;
    }
    if (at == 0) found = peChecksumOffset(package.buffer, n, field);
    if (!found) return false;
    sum->addAround(*field, at, package.buffer, n);
    at += n;
  }
  return found && !package.report.error;
}

}  // namespace

void PackageBuilder::collectPackageRecords() {
  for (const SettingRecord& made : installRecords(installWords(doc))) settings.push_back(made);
  collecting = nullptr;
  const ElementNode* installer = doc.find(Token::Installer);
  const std::string* word = Description::childValue(installer, Word::Compression);
  compression = compressionOf(word ? *word : std::string());
  if (compression) {
    SettingRecord method = record(CompressionKey);
    memcpy(method.value, compression->value, strlen(compression->value));
    settings.push_back(method);
  }
  settings.push_back(record(CheckKey));
  bool needed = false;
  // Names go in UTF-8, the one code page the stub reads by its record; what
  // is not UTF-8 (on POSIX, names UTF-8 only by convention) is refused: a
  // package must not carry bytes the stub cannot read.
  auto look = [&](const std::string& text, const char* subject) {
    if (!outsideAscii(text.c_str())) return;
    needed = true;
    if (!isUtf8(text)) report.setError(msg::ErrorFormat, subject);
  };
  for (const FileEntry& e : entries) {
    look(packagedName(e.name), e.name);
    look(e.folder, e.folder);
  }
  if (!needed) return;
  SettingRecord page = record(CodePageKey);
  formatCodePage(platform::Utf8CodePage, page.value);
  settings.push_back(page);
}

bool PackageBuilder::finishPackage(FileOperations& package) {
  int32_t check = findSetting(settings.data(), static_cast<uint32_t>(settings.size()), CheckKey);
  if (check >= 0) {
    char value[SettingValueRoom];
    formatCheck(sums.hash.digest(), value);
    uint64_t at = header.dataOffset + settingValueOffset(static_cast<uint32_t>(check));
    package.seekTo(static_cast<int32_t>(at));
    package.writeFrom(reinterpret_cast<const uint8_t*>(value), sizeof value);
    sums.pe.add(at, value, sizeof value);
  }
  uint32_t field = 0;
  if (!report.error && sumExecutable(package, header.dataOffset, &sums.pe, &field)) {
    uint8_t value[4];
    storeU32(value, sums.pe.value(sums.end));
    package.seekTo(static_cast<int32_t>(field));
    package.writeFrom(value, sizeof value);
  }
  return !showIfPending(report);
}
