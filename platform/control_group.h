// The memory limits of the Linux control groups the process runs in (v2's
// memory.max, v1's memory.limit_in_bytes), for work_memory_posix.cpp: each
// group's mount and path read from /proc/self/mountinfo and /proc/self/cgroup,
// every level from the process's own group up to the mount's top counted.
// Linux builds only.
#pragma once

#include <stdint.h>

#include <string>

namespace platform {

struct GroupMemory {
  uint64_t limit;  // the least limit of the levels; UINT64_MAX: none
  uint64_t left;   // the least of a level's limit less its usage, file cache not counted
};

/// Read under `root`: "" for the system, a folder laid out as its /proc and
/// /sys are for a test. A file that is missing or unreadable limits nothing.
GroupMemory groupMemory(const std::string& root = std::string());

}  // namespace platform
