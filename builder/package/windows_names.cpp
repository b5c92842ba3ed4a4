#include "builder/package/windows_names.h"

#include <string.h>

#include "common/entry_rules.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool isWindowsName(const std::string& name) {
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || strchr("<>:\"/\\|?*", c) != nullptr) return false;
  }
  return !isDeviceName(name.c_str());
}

std::string caseKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = lower(c);
  return key;
}
