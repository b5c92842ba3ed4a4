#include "stub/own_package.h"

#include "common/messages.h"
#include "platform/file_seek.h"
#include "platform/own_program.h"

namespace {

constexpr uint32_t bit(Fault fault) { return 1u << static_cast<uint32_t>(fault); }

// What the stub cannot read, or could not write as it stands, it reports as
// unreadable; a package whose bytes read but mean nothing sound is damaged.
// Every fault of the block table is damage: what holds the table must be the
// stub that wrote it.
constexpr uint32_t DamagedFaults = bit(Fault::CodePageUnreadable) | bit(Fault::CodePageNotUtf8) |
                                   bit(Fault::NameUndecodable) | bit(Fault::TimeUnstorable) |
                                   bit(Fault::CheckUnreadable) | bit(Fault::CheckMismatch) |
                                   (~0u << static_cast<uint32_t>(Fault::CompressionUnknown));

}  // namespace

OwnPackage::OwnPackage(Reporter& reporter, const char* path) : FileOperations(reporter) {
  if (path) {
    openRead(path);
  } else {
    char own[platform::OwnPathRoom];
    platform::ownProgramPath(own);
    fileName.assign(own);
    file = platform::openOwnProgram();
    if (!file) {
      report.setError(msg::FileNotOpened, own);
      return;
    }
    allocBuffer();
  }
  // Unknown length: nothing beyond the header is trusted.
  if (file && !platform::openFileLength(file, &fileStat.size)) fileStat.size = 0;
}

OwnPackage::~OwnPackage() {
  if (file) fclose(file);
  file = nullptr;
}

const uint8_t* OwnPackage::bytesAt(uint64_t offset, uint32_t n) {
  if (report.error) return nullptr;
  if (offset != position_) {
    if (!file || !platform::seekFile(file, offset)) {
      report.setError(msg::ErrorMoveInFile, fileName.c_str());
      return nullptr;
    }
  }
  uint32_t got = readBlock(n);
  length = 0;
  position_ = got == n ? offset + n : UINT64_MAX;
  return got == n && buffer ? buffer : nullptr;
}

void OwnPackage::readHeader() { readPackageHeader(*this, &layout); }

bool OwnPackage::readSettings() { return step(readPackageSettings(*this, &records, &layout)); }

bool OwnPackage::readEntries() { return step(readPackageEntries(*this, &records, &layout)); }

bool OwnPackage::checkIntegrity() { return step(checkPackageContents(*this, layout)); }

bool OwnPackage::step(Fault fault) { return fault == Fault::None || refuse(fault); }

bool OwnPackage::refuse(Fault fault) {
  if (!report.error) {
    report.setError((DamagedFaults & bit(fault)) ? msg::PackageDamaged : msg::ErrorReadingFile,
                    fileName.c_str());
  }
  return false;
}
