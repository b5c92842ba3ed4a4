// Turns an installation description into a package: the stub copy with its
// version resource rewritten, the header at offset 28, then the settings, the
// entries and every file's bytes. Failures are recorded in the reporter the
// builder was made with; the steps that write the package show theirs at once
// (through showMessage), so that a failed write is said before anything else.
#pragma once

#include <string>
#include <vector>

#include "builder/description/description.h"
#include "builder/package/package_sums.h"
#include "builder/package/progress_observer.h"
#include "common/file_operations.h"
#include "common/format/package_format.h"
#include "platform/folder_search.h"

class PendingPackage;

class PackageBuilder {
 public:
  /// Builds from `description`, which it only reads; records in `reporter`.
  PackageBuilder(const Description& description, Reporter& reporter);
  virtual ~PackageBuilder() = default;

  /// Every step in order. True when the package was written completely; false
  /// with the message of the step that stopped shown.
  bool build();

  /// The "progress" and "color" children of "interface" as records.
  void collectSettings();
  /// One entry per listed file, wildcard match or file in the tree below a
  /// listed folder. Failures (missing file, no match, an empty tree, path of
  /// 260 characters or more, file of 4 GiB or more) are recorded and
  /// collecting goes on.
  void collectEntries();
  /// After the interface records: "package/compression" when the installer's
  /// "compression" names a value of Compressions, "package/check" (value zeros until the package
  /// is complete) and, for names or folders outside ASCII, "package/codepage". A text that is not
  /// in that code page is recorded with "Error format ".
  void collectPackageRecords();
  /// False with "There is not enough space on the disk" (or, when the free
  /// space cannot be asked, "It is impossible to determine ...") recorded.
  /// The need is the whole package: the stub once rewritten, the records,
  /// the entries and the contents.
  bool checkDiskSpace();
  /// False with the product text's refusal recorded ("string too length ",
  /// "Error format "), so that a refused text stops the build before it writes.
  bool checkProduct();
  /// False with "Error with file" and the source's path recorded when the
  /// package's name names one of its own sources (compared as files, not names).
  bool checkOwnSources();
  /// The installer's "name" into `outputName` as the system takes a path (a
  /// back slash separates levels on every system; empty when there is none),
  /// under `outputFolder` when that is set and the name is relative.
  void readOutputName();
  /// Writes the embedded stub at the start of `package` (open, empty), its
  /// manifest asking for the installer's rights. False with the failure
  /// recorded ("Error wtite in file:") when it could not.
  bool writeStubCopy(FileOperations& package);
  /// Puts the product's texts into the version resource of the stub copy in
  /// `package`. False when it did not, with the failure shown.
  bool patchVersion(FileOperations& package);
  /// The header from the length of `package` (the stub copy alone), the
  /// record count and the entry area, packed first where the compression
  /// value says so. False, with "Package too large " recorded, when the stub
  /// could not seek past the entries, the package would reach 4 GiB or a
  /// packed entry table would pass MaxBlockSize ("Not enough memory to
  /// compress" when it could not be packed).
  bool computeHeader(FileOperations& package);
  /// Where the contents begin after a stub of `stubSize` bytes, the records
  /// and the entries, and the most the package can take: its contents, a
  /// compressed package's blocks at worst stored behind their table.
  struct Extent {
    uint64_t contentsOffset;
    uint64_t mostSize;
  };
  Extent extent(uint64_t stubSize) const;
  /// Header, settings and entries through `package` (open, buffer empty).
  /// False when a seek or write failed, with the message shown.
  bool writeDataArea(FileOperations& package);
  /// Every entry's bytes, exactly its collected size, after the entries. False,
  /// with the message shown, when a source cannot be read, has changed size
  /// or the package cannot be written.
  bool writeContents(FileOperations& package);
  /// writeContents for a compressed package: the block table, then the
  /// blocks, packed on as many threads as `threads`, the processors and the
  /// memory allow, with the strongest encoder the memory's limits allow.
  /// False with "Not enough memory to compress " shown when not even one
  /// block's smallest encoder fits.
  bool writeCompressedContents(FileOperations& package);
  /// Writes the check's value and then the PE checksum of the whole file into
  /// the written package. False, with the message shown, when it could not.
  bool finishPackage(FileOperations& package);

  PackageHeader header = {};
  std::vector<uint8_t> entryArea;  // the entries as the package holds them
  FileEntry entry = {};
  std::vector<FileEntry> entries;  // `name` holds the source path here
  std::vector<SettingRecord> settings;
  const Description& doc;
  Reporter& report;
  // The file block being collected, for the messages that name no value of
  // it; after collecting, the last one, until the package's own records.
  const ElementNode* collecting = nullptr;
  std::string outputFolder;  // sfxbuild -o DIR; empty: the name as given
  std::string outputName;
  PackageSums sums;      // over the data area as writeDataArea and writeContents pass it
  bool inKernel = true;  // false: every source through the buffer loop
  const CompressionRow* compression = nullptr;  // the installer's "compression"; null: none
  ProgressObserver* progress = nullptr;         // told of the contents as they are copied
  uint32_t threads = 0;                         // blocks packed at once at most; 0: one a processor
  // Why the package file could not be made, when the system said; set
  // before "File not create " is recorded, for the messages that show it.
  const char* createFailure = nullptr;

 private:
  bool buildSteps();
  void collectFile(const std::string& source, const std::string& folder);
  void collectMatches(const std::string& pattern, const std::string& folder);
  void collectTree(const std::string& top, const std::string& folder);
  void collectListed(const std::string& path, const std::string& folder,
                     const platform::FolderEntry& found);
  bool openPackage(FileOperations& package, PendingPackage& pending);
};

/// The name a source gets in the package: its file name and extension.
std::string packagedName(const char* source);

/// Opens a source by the path collected, without asking its status again;
/// "File not opened " (or "No such file or directory") recorded in
/// `source`'s reporter when not.
void openSource(FileOperations& source, const char* path);

/// Shows the message recorded in `report`; true when there was one.
bool showIfPending(Reporter& report);
