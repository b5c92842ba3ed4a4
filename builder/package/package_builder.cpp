#include "builder/package/package_builder.h"

#include <stdio.h>

#include <new>

#include "builder/description/element_schema.h"
#include "builder/files/stub_copy.h"
#include "builder/package/block_plan.h"
#include "builder/package/entry_order.h"
#include "builder/package/entry_table.h"
#include "builder/package/install_records.h"
#include "builder/package/pending_package.h"
#include "builder/pe/resource_change.h"
#include "common/messages.h"
#include "platform/file_status.h"
#include "platform/path_parts.h"

namespace {

// The stub reads the header fields as 32-bit numbers and seeks to the file
// contents with a signed 32-bit offset; the package file itself stays below 4 GiB.
constexpr uint64_t SeekLimit = 0x7FFFFFFF;
constexpr uint64_t PackageLimit = uint64_t{1} << 32;

// Hands every product text to `change`; false at the first one it refuses.
bool addProductTexts(const Description& doc, ResourceChange& change) {
  const ElementNode* product = doc.find(Token::Product);
  if (!product) return true;
  for (const ElementNode& child : product->children) {
    const std::string& name = child.name;
    if (name != Word::Name && name != Word::Version && name != Word::Company) continue;
    if (child.value.empty()) continue;
    if (!change.setString(name, child.value)) return false;
  }
  return true;
}

}  // namespace

PackageBuilder::PackageBuilder(const Description& description, Reporter& reporter)
    : doc(description), report(reporter) {}

// The library's containers throw when memory runs out: such a build fails
// as any other, its package file discarded as it unwinds.
bool PackageBuilder::build() {
  try {
    if (buildSteps()) return true;
  } catch (const std::bad_alloc&) {
    if (compression) {
      report.setError(msg::NoMemoryToCompress, outputName.c_str());
    } else {
      report.setError(msg::NoMemory);
    }
  }
  showIfPending(report);
  return false;
}

bool PackageBuilder::buildSteps() {
  collectSettings();
  collectEntries();
  if (!report.error) runProgramPackaged(report, installWords(doc), entries);
  collectPackageRecords();
  if (report.error) return false;
  // The free-space check asks where the package goes, so it needs the name first.
  readOutputName();
  if (!checkProduct() || !checkOwnSources() || !checkDiskSpace()) return false;
  if (compression && compression->packedEntries && !orderLikeFilesTogether(report, entries)) {
    return false;
  }
  PendingPackage pending(report, &createFailure);
  if (!pending.create(outputName)) return false;
  // The whole package goes through its one stream until it takes its name:
  // the stub copy, its version rewritten in place, then the data area.
  FileOperations package(report);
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
  ResourceChange texts(report);
  return addProductTexts(doc, texts) && !report.error;
}

void PackageBuilder::readOutputName() {
  const std::string* name = Description::childValue(doc.find(Token::Installer), Word::Name);
  // One rule for every path of a description: a back slash separates levels.
  outputName = name ? platform::sourcePath(*name) : std::string();
  if (!outputFolder.empty() && !outputName.empty() && !platform::isAbsolutePath(outputName)) {
    outputName = platform::joinedPath(outputFolder, outputName);
  }
}

bool PackageBuilder::writeStubCopy(FileOperations& package) {
  std::vector<uint8_t> storage;
  platform::StubImage image;
  if (!stubForRights(report, installWords(doc), outputName.c_str(), &storage, &image)) return false;
  writeStub(package, image);
  return !report.error;
}

bool PackageBuilder::patchVersion(FileOperations& package) {
  ResourceChange change(report, package.file, outputName.c_str());
  if (showIfPending(report)) return false;
  if (!addProductTexts(doc, change) || !change.update()) {
    showIfPending(report);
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
    report.setError(msg::ErrorWithFile, outputName.c_str());
    return false;
  }
  Extent most = extent(stubSize);
  if (most.contentsOffset > SeekLimit || most.mostSize >= PackageLimit) {
    report.setError(msg::PackageTooLarge, outputName.c_str());
    return false;
  }
  entryArea = entryRecords(entries);
  if (compression && compression->packedEntries) {
    if (entryArea.size() > MaxBlockSize) {
      report.setError(msg::PackageTooLarge, outputName.c_str());
      return false;
    }
    entryArea = packedEntryTable(entryArea);
    if (entryArea.empty()) {
      report.setError(msg::NoMemoryToCompress, outputName.c_str());
      return false;
    }
  }
  header.dataOffset = static_cast<uint32_t>(stubSize);
  header.settingsSize = static_cast<uint32_t>(SettingRecordSize * settings.size());
  header.entriesSize = static_cast<uint32_t>(entryArea.size());
  return true;
}

PackageBuilder::Extent PackageBuilder::extent(uint64_t stubSize) const {
  uint64_t entryBytes = compression && compression->packedEntries
                            ? mostEntryTable(entries.size())
                            : uint64_t{FileEntrySize} * entries.size();
  uint64_t contentsStart = stubSize + uint64_t{SettingRecordSize} * settings.size() + entryBytes;
  uint64_t contents = 0;
  for (const FileEntry& e : entries) contents += e.size;
  // No block grows: at worst it is stored, behind its record.
  if (compression) contents += packedBlocksOffset(static_cast<uint32_t>(mostBlocks(contents)));
  return {contentsStart, contentsStart + contents};
}
