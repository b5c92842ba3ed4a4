/*
 * Checks groupMemory against made-up systems: each case lists the files of a /proc and /sys,
 * fakeSystem writes them under a scratch folder, and that folder is handed over as the root. The
 * result then depends on the listed files, not on the groups the test itself runs in. Files a case
 * leaves out show that a missing one limits nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/control_group.h"
#include "tests/support/scoped_folder.h"

namespace {

using testing_support::ScopedFolder;

// 64 bits wide, as 2048 * MiB is 2^31 and would overflow an int.
constexpr uint64_t MiB = 1 << 20;

// A system's /proc and /sys under a scratch folder: `files` by their paths.
std::string fakeSystem(const ScopedFolder& scratch,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  std::string root = scratch.path("root");
  for (const auto& file : files) {
    std::filesystem::path path = root + file.first;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // groupMemory reads it.
    std::ofstream(path) << file.second;
  }
  return root;
}

// The cpu mount comes before the memory one and has the same type, so a search by type alone would
// stop at the wrong folder.
const char Hybrid[] =
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
    "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
// The optional field "shared:4" moves the dash from field 6 to field 7, which a fixed position
// would miss.
const char Unified[] = "30 24 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";

struct Case {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  uint64_t limit, left;
};

TEST(GroupMemory, TheLeastLimitOfEveryLevelAndHierarchy) {
  const std::string v2 = "/sys/fs/cgroup", v1 = "/sys/fs/cgroup/memory";
  // In the case of the parent's limit, "max" in /a/b counts for nothing, and /a gives a limit of
  // 512 MiB with 512 MiB used, so 0 is left. In the hybrid one, 1024 MiB less 24 MiB used leaves
  // 1000 MiB.
  const Case cases[] = {
      {"no such files", {}, UINT64_MAX, UINT64_MAX},
      {"v2, its own group",
       {{"/proc/self/mountinfo", Unified},
        {"/proc/self/cgroup", "0::/build.slice/job\n"},
        {v2 + "/build.slice/job/memory.max", "2147483648\n"},
        {v2 + "/build.slice/job/memory.current", std::to_string(300 * MiB) + "\n"},
        {v2 + "/build.slice/job/memory.stat", "anon 1\nfile " + std::to_string(100 * MiB)}},
       2048 * MiB,
       1848 * MiB},
      {"v2, a parent's tighter, \"max\" below",
       {{"/proc/self/mountinfo", Unified},
        {"/proc/self/cgroup", "0::/a/b\n"},
        {v2 + "/a/b/memory.max", "max\n"},
        {v2 + "/a/memory.max", std::to_string(512 * MiB)},
        {v2 + "/a/memory.current", std::to_string(512 * MiB)}},
       512 * MiB,
       0},
      {"v1 in a hybrid, v2 without memory",
       {{"/proc/self/mountinfo", Hybrid},
        {"/proc/self/cgroup", "9:cpu:/\n4:memory:/job/7\n0::/\n"},
        {v1 + "/job/7/memory.limit_in_bytes", std::to_string(1024 * MiB)},
        {v1 + "/job/7/memory.usage_in_bytes", std::to_string(24 * MiB)},
        {v1 + "/memory.limit_in_bytes", "9223372036854771712\n"}},
       1024 * MiB,
       1000 * MiB},
      {"v1 unlimited",
       {{"/proc/self/mountinfo", Hybrid},
        {"/proc/self/cgroup", "4:memory:/\n"},
        {v1 + "/memory.limit_in_bytes", "9223372036854771712\n"}},
       UINT64_MAX,
       UINT64_MAX},
      {"a container: its group is the mount's top",
       {{"/proc/self/mountinfo", "50 40 0:30 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"},
        {"/proc/self/cgroup", "0::/docker/abc\n"},
        {v2 + "/memory.max", std::to_string(256 * MiB)}},
       256 * MiB,
       256 * MiB},
      {"a group's path outside the mount's view",
       {{"/proc/self/mountinfo", Unified},
        {"/proc/self/cgroup", "0::/../elsewhere\n"},
        {v2 + "/memory.max", std::to_string(64 * MiB)}},
       64 * MiB,
       64 * MiB},
  };
  for (const Case& c : cases) {
    // A new folder for each case: a memory.max kept from an earlier one would add its limit to the
    // next.
    ScopedFolder scratch;
    platform::GroupMemory memory = platform::groupMemory(fakeSystem(scratch, c.files));
    EXPECT_EQ(memory.limit, c.limit) << c.what;
    EXPECT_EQ(memory.left, c.left) << c.what;
  }
}

}  // namespace
