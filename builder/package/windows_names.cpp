#include "builder/package/windows_names.h"

#include "common/entry_rules.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool isWindowsName(const std::string& name) {
  for (char c : name) {
    if (refusedInAnyPath(c)) return false;
  }
  return bareEntryName(name.c_str());
}

std::string caseKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = lower(c);
  return key;
}
