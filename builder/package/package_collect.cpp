// What the builder gathers before it writes anything: the settings records,
// the file entries and the free-space verdict.
#include <errno.h>
#include <string.h>

#include <unordered_map>

#include "builder/description/element_schema.h"
#include "builder/files/file_search.h"
#include "builder/files/folder_tree.h"
#include "builder/package/block_plan.h"
#include "builder/package/package_builder.h"
#include "builder/package/windows_names.h"
#include "builder/pe/resource_change.h"
#include "common/format/file_time.h"
#include "common/messages.h"
#include "platform/disk_space.h"
#include "platform/embedded_stub.h"
#include "platform/file_identity.h"
#include "platform/file_status.h"
#include "platform/folder_search.h"
#include "platform/path_parts.h"

namespace {

constexpr uint64_t FileSizeLimit = uint64_t{1} << 32;

// A source path fits an entry when it has at most 259 characters and splits
// into parts, so that its bare name can be taken.
bool fitsSource(const std::string& path) {
  platform::PathParts parts;
  return path.size() < PathRoom && platform::splitPath(path.c_str(), &parts);
}

// Records "Path too long " for a path that does not fit; true when it did not.
bool refusedAsTooLong(Reporter& report, const std::string& path, bool fits) {
  if (!fits) report.setError(msg::PathTooLong, path.c_str());
  return !fits;
}

// Records "Error with file" for a folder or a device named as a file: it would
// fail only once the package is half written, or a pipe would never end.
bool refusedAsNoFile(Reporter& report, const std::string& path, uint32_t attributes) {
  bool noFile = attributes != 0xFFFFFFFFu &&
                (attributes & (platform::FolderAttribute | platform::DeviceAttribute)) != 0;
  if (noFile) report.setError(msg::ErrorWithFile, path.c_str());
  return noFile;
}

// Records "Error with file" for a time no Windows file can carry (up to the
// first second of 1601, after 30827): the stub would call the package damaged.
bool refusedAsTimeless(Reporter& report, const std::string& path, int64_t modified) {
  if (!storableTime(modified)) report.setError(msg::ErrorWithFile, path.c_str());
  return !storableTime(modified);
}

// Records "Error with file" for a name Windows refuses, or one that makes a
// path it refuses with the folder: the stub would call the package damaged.
bool refusedAsNoWindowsName(Reporter& report, const std::string& path, const std::string& folder) {
  std::string bare = packagedName(path.c_str());
  bool refused = !isWindowsName(bare) || !isWindowsPath(folder + bare);
  if (refused) report.setError(msg::ErrorWithFile, path.c_str());
  return refused;
}

// Records "Error with file" for the second of two sources with one target as
// Windows compares paths, naming the first on the next line: on the target
// the second would overwrite the first. One source named twice loses nothing.
void refuseTwins(Reporter& report, const std::vector<FileEntry>& entries) {
  std::unordered_map<std::u16string, const char*> seen;  // target key: first source
  for (const FileEntry& e : entries) {
    auto found = seen.emplace(targetKey(windowsText(e.folder + packagedName(e.name))), e.name);
    if (found.second || strcmp(found.first->second, e.name) == 0) continue;
    std::string both = std::string(e.name) + "\n" + msg::SameTargetAs + " " + found.first->second;
    report.setError(msg::ErrorWithFile, both.c_str());
  }
}

template <size_t N>
void copyField(char (&field)[N], const std::string& text) {
  memset(field, 0, N);
  memcpy(field, text.c_str(), text.size() < N ? text.size() : N - 1);
}

// The folder that holds `folder` ("" when there is none above it).
std::string parentOf(const std::string& folder) {
  if (folder.size() < 2) return std::string();
  return platform::folderOf(folder.substr(0, folder.size() - 1));
}

// Free bytes where `folder` is, or will be once the builder creates it: a
// folder that does not exist yet is asked through the nearest one above it.
bool freeBytesFor(std::string folder, uint64_t* free) {
  for (;;) {
    if (platform::freeBytes(folder.c_str(), free)) return true;
    platform::FileStatus status;
    if (folder.empty() || platform::queryStatus(folder.c_str(), &status) != ENOENT) return false;
    std::string up = parentOf(folder);
    if (up == folder) return false;
    folder = up;
  }
}

}  // namespace

void PackageBuilder::collectSettings() {
  settings.clear();
  const ElementNode* interface = doc.find(Token::Interface);
  if (!interface) return;
  const ElementRow* block = rowByCode(Token::Interface);
  for (const ElementNode& child : interface->children) {
    const std::string& value = child.value;
    // The schema's row of each child names the record its value goes into.
    const ElementRow* row = findRow(child.name.c_str(), block);
    if (!row || !row->recordKey || value.size() >= SettingValueRoom) continue;
    SettingRecord record;
    copyField(record.key, row->recordKey);
    copyField(record.value, value);
    settings.push_back(record);
  }
}

void PackageBuilder::collectEntries() {
  entries.clear();
  collecting = nullptr;
  const ElementNode* installer = doc.find(Token::Installer);
  const std::string* extract = Description::childValue(installer, Word::Extract);
  std::string defaultFolder = extract ? *extract : std::string();
  for (size_t i = 0; installer && i < doc.root.size(); ++i) {
    const ElementNode& block = doc.root[i];
    if (!block.row || block.row->code != Token::File) continue;
    collecting = &block;
    if (block.children.empty()) continue;
    std::string source, folder;
    for (const ElementNode& child : block.children) {
      if (child.name == Word::Name && !child.value.empty())
        source = platform::sourcePath(child.value);
      if (child.name == Word::Extract && !child.value.empty()) folder = child.value;
    }
    if (folder.empty()) folder = defaultFolder;
    if (refusedAsTooLong(report, source, fitsSource(source)) ||
        refusedAsTooLong(report, folder, folder.size() < PathRoom)) {
      continue;
    }
    if (hasWildcards(source.c_str())) {
      collectMatches(source, folder);
    } else if (isFolderSource(source)) {
      collectTree(source, folder);
    } else if (!refusedAsNoWindowsName(report, source, folder)) {
      collectFile(source, folder);
    }
  }
  refuseTwins(report, entries);
  memset(entry.name, 0, sizeof entry.name);
  memset(entry.folder, 0, sizeof entry.folder);
  entry.size = 0;
}

void PackageBuilder::collectMatches(const std::string& pattern, const std::string& folder) {
  FileSearch search(report);
  for (bool more = search.findFirst(pattern.c_str()); more; more = search.findNext()) {
    collectListed(search.fileName.c_str(), folder, search.findData);
  }
}

void PackageBuilder::collectTree(const std::string& top, const std::string& folder) {
  TreeWalk walk = walkTree(top);
  for (const std::string& unread : walk.unread) report.setError(msg::ErrorWithFile, unread.c_str());
  for (const std::string& deep : walk.tooLong) report.setError(msg::PathTooLong, deep.c_str());
  if (walk.files.empty() && walk.unread.empty() && walk.tooLong.empty()) {
    report.setError(msg::FileNotFound, top.c_str());  // as a pattern that matches nothing
  }
  for (const TreeFile& file : walk.files) {
    std::string below = folder + file.folder;
    if (refusedAsTooLong(report, below, below.size() < PathRoom)) continue;
    collectListed(file.path, below, file.found);
  }
}

void PackageBuilder::collectListed(const std::string& path, const std::string& folder,
                                   const platform::FolderEntry& found) {
  if (refusedAsTooLong(report, path, fitsSource(path)) ||
      refusedAsNoWindowsName(report, path, folder))
    return;
  if (found.size >= FileSizeLimit) {
    report.setError(msg::FileTooLarge, path.c_str());
    return;
  }
  // The listing serves: no second lookup of the file.
  if (refusedAsNoFile(report, path, found.attributes) ||
      refusedAsTimeless(report, path, found.written))
    return;
  entry = FileEntry{};
  copyField(entry.name, path);
  copyField(entry.folder, folder);
  entry.size = static_cast<uint32_t>(found.size);
  entry.modified = found.written;
  entry.attributes = found.attributes;
  entries.push_back(entry);
}

void PackageBuilder::collectFile(const std::string& source, const std::string& folder) {
  entry = FileEntry{};
  copyField(entry.name, source);
  copyField(entry.folder, folder);
  platform::FileStatus status = {};
  int failure = platform::queryStatus(source.c_str(), &status);
  entry.attributes = failure == 0 ? status.attributes : 0xFFFFFFFFu;
  if (failure != 0) {
    report.setError(failureMessage(failure, msg::ErrorWithFile), source.c_str());
  } else {
    if (refusedAsNoFile(report, source, entry.attributes) ||
        refusedAsTimeless(report, source, status.modified)) {
      return;
    }
    if (status.size >= FileSizeLimit) {
      report.setError(msg::FileTooLarge, source.c_str());
      return;
    }
    entry.size = static_cast<uint32_t>(status.size);
    entry.modified = status.modified;
  }
  entries.push_back(entry);
}

bool PackageBuilder::checkOwnSources() {
  platform::FileIdentity package;
  platform::FileStatus status;
  if (platform::queryStatus(outputName.c_str(), &status) != 0 ||
      !platform::queryIdentity(outputName.c_str(), &package))
    return true;  // nothing there yet, so none of the sources
  for (const FileEntry& e : entries) {
    // Only a source of the package's length can be the package: one lookup for those alone.
    platform::FileIdentity source;
    if (e.size != status.size || !platform::queryIdentity(e.name, &source)) continue;
    if (source == package) {
      report.setError(msg::ErrorWithFile, e.name);
      return false;
    }
  }
  return true;
}

bool PackageBuilder::checkDiskSpace() {
  uint64_t total = extent(stubSizeAfterRewrite(platform::embeddedStub())).mostSize;
  std::string folder = platform::folderOf(outputName);
  uint64_t free = 0;
  if (!freeBytesFor(folder, &free)) {
    report.setError(msg::FreeSpaceUnknown, folder.empty() ? "." : folder.c_str());
    return false;
  }
  if (total < free) return true;
  report.setError(msg::NoSpaceOnDisk);
  return false;
}
