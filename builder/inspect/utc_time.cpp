#include "builder/inspect/utc_time.h"

#include <stdio.h>

#include <string>

namespace {

constexpr int64_t SecondsPerDay = 86400;

// Floor division, so that times before 1970 fall on the right day.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

void formatUtc(int64_t seconds, char (&out)[32]) {
  int64_t days = floorDiv(seconds, SecondsPerDay);
  int64_t inDay = seconds % SecondsPerDay;  // never days * 86400: it overflows at the ends
  if (inDay < 0) inDay += SecondsPerDay;
  // Civil date of a day count (days since 1970-01-01), in eras of 400 years.
  int64_t z = days + 719468;
  int64_t era = floorDiv(z, 146097);
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t mp = (5 * dayOfYear + 2) / 153;
  int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  int64_t month = mp < 10 ? mp + 3 : mp - 9;
  int64_t year = yearOfEra + era * 400 + (month <= 2);
  // The year as a text of its own: the C library of Windows has no 64-bit format.
  std::string yearText = std::to_string(year < 0 ? -year : year);
  if (yearText.size() < 4) yearText.insert(0, 4 - yearText.size(), '0');
  if (year < 0) yearText.insert(0, 1, '-');
  snprintf(out, sizeof out, "%s-%02d-%02d %02d:%02d:%02d", yearText.c_str(),
           static_cast<int>(month), static_cast<int>(day), static_cast<int>(inDay / 3600),
           static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
}
