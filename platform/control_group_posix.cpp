/*
 * Finds the tightest memory limit on the process and the least memory left under one, walking the
 * v2 hierarchy and then v1's. For each, mountinfo tells where the hierarchy is mounted and cgroup
 * which group the process is in; the two joined give a folder, and the walk climbs from there to
 * the mount point. Both walks lower the same GroupMemory, so the limit and the memory left may
 * come from different levels. A hierarchy whose mount or group is not found leaves the result
 * untouched.
 */
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/control_group.h"

namespace platform {
namespace {

// v1 writes "no limit" as the largest page-aligned signed 64-bit number.
constexpr uint64_t Unlimited = uint64_t{1} << 62;

struct Hierarchy {
  const char* limitFile;
  const char* usageFile;
  const char* cacheKey;  // in memory.stat
};

const Hierarchy Version2 = {"memory.max", "memory.current", "file"};
const Hierarchy Version1 = {"memory.limit_in_bytes", "memory.usage_in_bytes", "total_cache"};

std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A file's first number; false for "max", a missing file or anything else.
bool numberIn(const std::string& path, uint64_t* value) {
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return false;
  unsigned long long n = 0;
  bool read = fscanf(file, "%llu", &n) == 1;
  fclose(file);
  *value = n;
  // The bound turns v1's 9223372036854771712 into no limit; "max" has already failed to parse as a
  // number.
  return read && n < Unlimited;
}

uint64_t statValue(const std::string& path, const char* key) {
  for (const std::string& line : linesOf(path)) {
    std::istringstream fields(line);
    std::string name;
    unsigned long long value = 0;
    // The whole name has to match: the key "file" must not take the value of "file_mapped".
    if (fields >> name >> value && name == key) return value;
  }
  return 0;
}

// A mount of a hierarchy: where it is and which group is its top.
struct Mount {
  std::string top, at;
};

// /proc/self/mountinfo: "ID PARENT DEV TOP AT OPTIONS... - TYPE SOURCE SUPER".
bool mountOf(const std::string& root, bool version2, Mount* mount) {
  for (const std::string& line : linesOf(root + "/proc/self/mountinfo")) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; fields >> field;) f.push_back(field);
    // Optional fields may stand between the options, field 5, and the dash, so the search starts
    // at 6: with one "shared:4" the dash is field 7 and the type field 8.
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 5 || dash + 3 >= f.size()) continue;
    const std::string& type = f[dash + 1];
    bool memory = (',' + f[dash + 3] + ',').find(",memory,") != std::string::npos;
    if (version2 ? type == "cgroup2" : type == "cgroup" && memory) {
      *mount = {f[3], f[4]};
      return true;
    }
  }
  return false;
}

// /proc/self/cgroup: "ID:CONTROLLERS:PATH", v2's with ID 0 and no controllers.
bool groupOf(const std::string& root, bool version2, std::string* path) {
  for (const std::string& line : linesOf(root + "/proc/self/cgroup")) {
    size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    std::string controllers = ',' + line.substr(first + 1, second - first - 1) + ',';
    if (version2 ? line.compare(0, first, "0") == 0 && controllers == ",,"
                 : controllers.find(",memory,") != std::string::npos) {
      *path = line.substr(second + 1);
      return true;
    }
  }
  return false;
}

void countHierarchy(const std::string& root, bool version2, GroupMemory* memory) {
  Mount mount;
  std::string path;
  if (!mountOf(root, version2, &mount) || !groupOf(root, version2, &path)) return;
  // Inside a namespace the mount's top is the group the path starts from.
  if (mount.top != "/" && path.compare(0, mount.top.size(), mount.top) == 0) {
    path = path.substr(mount.top.size());
  }
  const Hierarchy& h = version2 ? Version2 : Version1;
  std::string top = root + mount.at;
  // With the mount at /sys/fs/cgroup and the path /a/b this reads the folders of /a/b, of /a and
  // then the mount point itself, where the size check ends the loop.
  for (std::string level = top + path;; level = level.substr(0, level.rfind('/'))) {
    while (level.size() > top.size() && level.back() == '/') level.pop_back();
    uint64_t limit = 0, usage = 0;
    if (numberIn(level + '/' + h.limitFile, &limit)) {
      if (limit < memory->limit) memory->limit = limit;
      // Without a readable usage file the usage stays 0 and the whole limit counts as left.
      if (numberIn(level + '/' + h.usageFile, &usage)) {
        uint64_t cache = statValue(level + "/memory.stat", h.cacheKey);
        // The two files are read at different moments, so the cache may exceed the usage; the
        // difference stops at 0 instead of wrapping.
        usage = cache < usage ? usage - cache : 0;
      }
      uint64_t left = usage < limit ? limit - usage : 0;
      if (left < memory->left) memory->left = left;
    }
    if (level.size() <= top.size()) return;
  }
}

}  // namespace

GroupMemory groupMemory(const std::string& root) {
  GroupMemory memory = {UINT64_MAX, UINT64_MAX};
  countHierarchy(root, true, &memory);
  countHierarchy(root, false, &memory);
  return memory;
}

}  // namespace platform
