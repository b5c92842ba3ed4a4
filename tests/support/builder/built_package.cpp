/*
 * Runs the builder's own steps on a test's request and returns the package's bytes, its decoded
 * header and the index of its check setting. The request becomes a description whose source files
 * are written to a scratch folder, and the builder then works on a small file already lying at the
 * output path. Failures are recorded as test failures and do not stop the function, so a caller
 * can receive a partly filled result.
 */
#include "tests/support/built_package.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include "builder/description/element_schema.h"
#include "builder/package/package_builder.h"
#include "common/file_operations.h"
#include "common/format/package_check.h"
#include "tests/support/builder/description_fixture.h"
#include "tests/support/scoped_folder.h"

namespace testing_support {
namespace {

// The description of `request`, with the package going to `output`.
void describe(Description& doc, const PackageRequest& request, const std::string& output,
              const ScopedFolder& sources) {
  addElement(doc, nullptr, "installer");
  ElementNode* installer = doc.findBlock(Token::InstallerName);
  addElement(doc, installer, "name", output.c_str());
  if (!request.extract.empty()) addElement(doc, installer, "extract", request.extract.c_str());
  for (const auto& [word, value] : request.interface) {
    addElement(doc, doc.findBlock(Token::Interface), "interface");
    addElement(doc, doc.findBlock(Token::Progress), word.c_str(), value.c_str());
  }
  for (const SourceFile& file : request.files) {
    ElementNode* node = addElement(doc, nullptr, "file");
    addElement(doc, node, "name", sources.write(file.name, file.bytes).c_str());
  }
}

// The builder's steps after the stub copy, in build()'s order, into `path`.
bool writePackage(PackageBuilder& builder, const std::string& path) {
  builder.collectSettings();
  builder.collectEntries();
  builder.collectPackageRecords();
  // The outcome of collecting is read from the reporter before the package is opened here for
  // writing.
  if (builder.report.error) return false;
  builder.outputName = path;
  FileOperations package(builder.report);
  package.file = fopen(path.c_str(), "r+b");
  package.fileName.assign(path.c_str());
  if (!package.file) return false;
  package.allocBuffer();
  // The first step that fails skips the rest, but the package is closed either way.
  bool done = builder.computeHeader(package) && builder.writeDataArea(package) &&
              builder.writeContents(package) && builder.finishPackage(package);
  package.close();
  return done && !builder.report.error;
}

}  // namespace

BuiltPackage buildPackage(const PackageRequest& request) {
  Reporter report;
  Description doc(report);
  ScopedFolder sources;
  // 64 bytes, "MZ" and then zeros. The file must exist before writePackage, since "r+b" opens a
  // file without creating or emptying it.
  std::string executable(64, '\0');
  executable[0] = 'M';
  executable[1] = 'Z';
  std::string path = sources.write("pkg.exe", executable);
  describe(doc, request, path, sources);
  PackageBuilder builder(doc, report);
  EXPECT_TRUE(writePackage(builder, path)) << report.message.c_str();

  BuiltPackage built;
  built.bytes = ScopedFolder::read(path);
  // A failed EXPECT_TRUE does not return, so a short file can get here; decoding its header would
  // read past the bytes.
  if (built.bytes.size() < HeaderOffset + HeaderSize) {
    ADD_FAILURE() << "the builder wrote no header";
    return built;
  }
  decodeHeader(reinterpret_cast<const uint8_t*>(built.bytes.data()) + HeaderOffset, &built.header);
  int32_t check = findSetting(builder.settings.data(),
                              static_cast<uint32_t>(builder.settings.size()), CheckKey);
  EXPECT_GE(check, 0) << "the builder wrote no check";
  built.checkIndex = static_cast<uint32_t>(check);
  return built;
}

}  // namespace testing_support
