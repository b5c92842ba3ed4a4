// The modification times a Windows file system can store: after 1601-01-01
// 00:00:00 up to 30827-12-31 23:59:59 UTC, the range of its file-time calendar.
// The first instant itself is file time 0, which the system reads as "leave
// the time unchanged": the file would get the current time.
#pragma once

#include <stdint.h>

constexpr int64_t EarliestFileTime = -11644473600LL;  // 1601-01-01, in seconds since 1970
constexpr int64_t LatestFileTime = 910670515199LL;    // 30827-12-31 23:59:59

/// True when `seconds` since 1970-01-01 UTC lie in that range.
inline bool storableTime(int64_t seconds) {
  return seconds > EarliestFileTime && seconds <= LatestFileTime;
}
