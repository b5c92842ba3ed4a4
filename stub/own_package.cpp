#include "stub/own_package.h"

#include "common/messages.h"
#include "platform/file_seek.h"
#include "platform/own_program.h"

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
  uint32_t got = readIntoBuffer(n);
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
    report.setError(stubMessage(fault), fileName.c_str());
  }
  return false;
}
