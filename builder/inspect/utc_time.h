// Times of package entries as people read them.
#pragma once

#include <stdint.h>

/// "YYYY-MM-DD HH:MM:SS" (UTC) of `seconds` since 1970-01-01, for any 64-bit
/// value a package may carry; years past 9999 take more digits, years before
/// 1 a minus sign.
void formatUtc(int64_t seconds, char (&out)[32]);
