#include "tests/support/built_package.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include "builder/description/element_schema.h"
#include "builder/package/package_builder.h"
#include "common/file_operations.h"
#include "common/format/package_check.h"
#include "tests/support/builder/description_fixture.h"
#include "tests/support/reporter_reset.h"
#include "tests/support/scoped_folder.h"

namespace testing_support {
namespace {

// The description of `request`, with the package going to `output`.
void describe(const PackageRequest& request, const std::string& output,
              const ScopedFolder& sources) {
  addElement(nullptr, "installer");
  ElementNode* installer = docInstaller.findBlock(Token::InstallerName);
  addElement(installer, "name", output.c_str());
  if (!request.extract.empty()) addElement(installer, "extract", request.extract.c_str());
  for (const auto& [word, value] : request.interface) {
    addElement(docInstaller.findBlock(Token::Interface), "interface");
    addElement(docInstaller.findBlock(Token::Progress), word.c_str(), value.c_str());
  }
  for (const SourceFile& file : request.files) {
    ElementNode* node = addElement(nullptr, "file");
    addElement(node, "name", sources.write(file.name, file.bytes).c_str());
  }
}

// The builder's steps after the stub copy, in build()'s order, into `path`.
bool writePackage(PackageBuilder& builder, const std::string& path) {
  builder.collectSettings();
  builder.collectEntries();
  builder.collectPackageRecords();
  if (reporter.error) return false;
  builder.outputName = path;
  FileOperations package;
  package.file = fopen(path.c_str(), "r+b");
  package.fileName.assign(path.c_str());
  if (!package.file) return false;
  package.allocBuffer();
  bool done = builder.computeHeader(package) && builder.writeDataArea(package) &&
              builder.writeContents(package) && builder.finishPackage(package);
  package.close();
  return done && !reporter.error;
}

}  // namespace

BuiltPackage buildPackage(const PackageRequest& request) {
  resetDocInstaller();
  resetReporter();
  ScopedFolder sources;
  std::string executable(64, '\0');
  executable[0] = 'M';
  executable[1] = 'Z';
  std::string path = sources.write("pkg.exe", executable);
  describe(request, path, sources);
  PackageBuilder builder;
  EXPECT_TRUE(writePackage(builder, path)) << reporter.message.c_str();
  resetDocInstaller();
  resetReporter();

  BuiltPackage built;
  built.bytes = ScopedFolder::read(path);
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
