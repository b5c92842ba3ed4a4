// The oracle of --list: one line per setting and per entry, then the summary;
// each entry's size and UTC time as the reader holds them.
#pragma once

#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "builder/inspect/inspect_commands.h"
#include "builder/inspect/package_reader.h"

namespace fuzz_support {

/// What listPackage(path) prints, through a file in place of standard output.
inline std::string listingOf(const char* path, const char* through) {
  fflush(stdout);
  int screen = dup(STDOUT_FILENO);
  int file = open(through, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (screen < 0 || file < 0 || dup2(file, STDOUT_FILENO) < 0) abort();
  close(file);
  listPackage(path);
  fflush(stdout);
  if (dup2(screen, STDOUT_FILENO) < 0) abort();
  close(screen);
  std::ifstream in(through, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

namespace listing_detail {

[[noreturn]] inline void fail(const char* what, const std::string& listing) {
  fprintf(stderr, "listing_check: %s in:\n%s\n", what, listing.c_str());
  abort();
}

inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days since 1970-01-01 of a civil date: the inverse of the formatter's
// conversion, counted from March in eras of 400 years.
inline int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  int64_t era = floorDiv(year, 400);
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * ((month + 9) % 12) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

inline int64_t monthLength(int64_t year, int64_t month) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return lengths[month - 1] + (month == 2 && leap);
}

// "SIZE  YYYY-MM-DD HH:MM:SS  ..." names the entry's size and time.
inline bool showsSizeAndTime(const std::string& line, const FileEntry& entry) {
  unsigned long long size = 0;
  long long year = 0;
  int month = 0, day = 0, hour = 0, minute = 0, second = 0, read = 0;
  if (sscanf(line.c_str(), "%llu %lld-%d-%d %d:%d:%d%n", &size, &year, &month, &day, &hour, &minute,
             &second, &read) != 7 ||
      line.compare(read, 2, "  ") != 0 || size != entry.size) {
    return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > monthLength(year, month) || hour > 23 ||
      minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0) {
    return false;
  }
  int64_t inDay = entry.modified % 86400;  // never days * 86400: it overflows at the ends
  if (inDay < 0) inDay += 86400;
  return daysFromCivil(year, month, day) == floorDiv(entry.modified, 86400) &&
         hour * 3600 + minute * 60 + second == inDay;
}

}  // namespace listing_detail

/// Aborts unless `listing` is what --list prints for the package `reader` reads.
inline void requireListing(PackageReader& reader, const std::string& listing) {
  using namespace listing_detail;
  size_t at = 0;
  // Texts are escaped: a newline in a name adds no line.
  auto takeLine = [&]() {
    size_t start = at, end = listing.find('\n', at);
    if (end == std::string::npos) fail("a line missing", listing);
    at = end + 1;
    return listing.substr(start, at - start);
  };
  SettingRecord record;
  for (uint32_t i = 0; i < reader.settingCount() && reader.setting(i, &record); ++i) takeLine();
  FileEntry entry;
  uint32_t files = 0;
  for (; files < reader.entryCount() && reader.entry(files, &entry); ++files) {
    if (!showsSizeAndTime(takeLine(), entry)) fail("an entry misread", listing);
  }
  std::string line = takeLine();
  while (line.compare(0, 9, "warning: ") == 0) line = takeLine();    // entries with one target
  if (line.compare(0, 11, "compressed ") == 0) line = takeLine();    // the blocks' totals
  if (line.compare(0, 13, "entry table: ") == 0) line = takeLine();  // a packed table's
  std::string summary = std::to_string(files) + (files == 1 ? " file, " : " files, ");
  if (line.compare(0, summary.size(), summary) != 0) fail("no summary", listing);
  if (at != listing.size()) fail("lines past the summary", listing);
  for (char c : listing) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n') || u == 0x7F) fail("a raw control character", listing);
  }
}

}  // namespace fuzz_support
