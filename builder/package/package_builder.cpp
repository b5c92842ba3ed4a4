#include "builder/package/package_builder.h"

#include <stdio.h>

#include "builder/description/element_schema.h"
#include "builder/files/stub_copy.h"
#include "builder/package/block_plan.h"
#include "builder/package/description_reads.h"
#include "builder/package/pending_package.h"
#include "builder/pe/resource_change.h"
#include "common/messages.h"
#include "common/reporter.h"
#include "platform/file_status.h"
#include "platform/path_parts.h"

namespace {

// The stub reads the header fields as 32-bit numbers and seeks to the file
// contents with a signed 32-bit offset; the package file itself stays below 4 GiB.
constexpr uint64_t SeekLimit = 0x7FFFFFFF;
constexpr uint64_t PackageLimit = uint64_t{1} << 32;

// Hands every product text to `change`; false at the first one it refuses.
bool addProductTexts(Description& doc, ResourceChange& change) {
  if (!selectElement(doc, Token::Product, Word::Product)) return true;
  std::string name, value;
  for (bool more = doc.readPair(name, value, true); more; more = doc.readPair(name, value, false)) {
    if (name != Word::Name && name != Word::Version && name != Word::Company) continue;
    if (value.empty()) continue;
    if (!change.setString(name, value)) return false;
  }
  return true;
}

}  // namespace

PackageBuilder::PackageBuilder() : doc(&docInstaller) {}

bool PackageBuilder::build() {
  collectSettings();
  collectEntries();
  collectPackageRecords();
  if (reporter.error) return false;
  // The free-space check asks where the package goes, so it needs the name first.
  readOutputName();
  if (!checkProduct() || !checkOwnSources() || !checkDiskSpace()) return false;
  PendingPackage pending;
  if (!pending.create(outputName)) return false;
  // The whole package goes through its one stream until it takes its name:
  // the stub copy, its version rewritten in place, then the data area.
  FileOperations package;
  if (!openPackage(package, pending)) return false;
  package.allocBuffer();
  bool done = writeStubCopy(package) && patchVersion(package) && computeHeader(package) &&
              writeDataArea(package) &&
              (compression ? writeCompressedContents(package) : writeContents(package)) &&
              finishPackage(package);
  package.close();
  return done && pending.commit();
}

bool PackageBuilder::checkProduct() {
  ResourceChange texts;
  return addProductTexts(*doc, texts) && !reporter.error;
}

void PackageBuilder::readOutputName() {
  outputName.clear();
  firstChildValue(*doc, Token::Installer, Word::Installer, Word::Name, &outputName);
  if (!outputFolder.empty() && !outputName.empty() && !platform::isAbsolutePath(outputName)) {
    outputName = platform::joinedPath(outputFolder, outputName);
  }
}

bool PackageBuilder::writeStubCopy(FileOperations& package) {
  writeStub(package);
  return !reporter.error;
}

bool PackageBuilder::patchVersion(FileOperations& package) {
  ResourceChange change(package.file, outputName.c_str());
  if (reporter.error) {
    reporter.show();
    return false;
  }
  if (!addProductTexts(*doc, change)) return false;
  if (!change.update()) {
    reporter.show();
    return false;
  }
  return true;
}

bool PackageBuilder::openPackage(FileOperations& package, PendingPackage& pending) {
  package.file = pending.stream();
  package.fileName.assign(outputName.c_str());
  if (!package.file) return false;
  // Writes go straight to the file: nothing is left to flush.
  setvbuf(package.file, nullptr, _IONBF, 0);
  return true;
}

bool PackageBuilder::computeHeader(FileOperations& package) {
  uint64_t stubSize = 0;
  if (!platform::openFileLength(package.file, &stubSize)) {
    reporter.setError(msg::ErrorWithFile, outputName.c_str());
    return false;
  }
  Extent most = extent(stubSize);
  if (most.contentsOffset > SeekLimit || most.mostSize >= PackageLimit) {
    reporter.setError(msg::PackageTooLarge, outputName.c_str());
    return false;
  }
  header.dataOffset = static_cast<uint32_t>(stubSize);
  header.settingsSize = static_cast<uint32_t>(SettingRecordSize * settings.size());
  header.entriesSize = static_cast<uint32_t>(FileEntrySize * entries.size());
  return true;
}

PackageBuilder::Extent PackageBuilder::extent(uint64_t stubSize) const {
  uint64_t contentsStart = stubSize + uint64_t{SettingRecordSize} * settings.size() +
                           uint64_t{FileEntrySize} * entries.size();
  uint64_t contents = 0;
  for (const FileEntry& e : entries) contents += e.size;
  // No block grows: at worst it is stored, behind its record.
  if (compression) contents += packedBlocksOffset(static_cast<uint32_t>(mostBlocks(contents)));
  return {contentsStart, contentsStart + contents};
}
