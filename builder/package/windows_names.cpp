#include "builder/package/windows_names.h"

#include <string.h>

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The part before the first dot, without the blanks that end it: Windows takes
// "con .txt" for the console too.
bool isDeviceName(const std::string& name) {
  std::string stem = caseKey(name.substr(0, name.find('.')));
  stem.erase(stem.find_last_not_of(' ') + 1);
  static const char* const devices[] = {"con", "prn", "aux", "nul"};
  for (const char* device : devices) {
    if (stem == device) return true;
  }
  bool numbered =
      stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0);
  return numbered && stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

bool isWindowsName(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || strchr("<>:\"/\\|?*", c) != nullptr) return false;
  }
  return !isDeviceName(name);
}

std::string caseKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = lower(c);
  return key;
}
