#include "builder/package/windows_names.h"

#include "common/format/entry_rules.h"
#include "common/format/package_check.h"
#include "platform/upper_case.h"
#include "platform/wide_text.h"

std::u16string windowsText(const std::string& text) {
  std::u16string wide(text.size() + 1, u'\0');
  if (!platform::widen(text.c_str(), platform::Utf8CodePage, &wide[0], wide.size())) {
    platform::widen(text.c_str(), 0, &wide[0], wide.size());
  }
  wide.resize(wide.find(u'\0'));
  return wide;
}

bool isWindowsName(const std::string& name) {
  return bareNarrowName(name.c_str(), platform::Utf8CodePage);
}

bool isWindowsPath(const std::string& path) {
  return narrowPathFault(path.c_str(), platform::Utf8CodePage) == PathFault::None;
}

std::u16string targetKey(std::u16string path) {
  for (char16_t& unit : path) {
    if (unit == u'/') unit = u'\\';
  }
  return platform::upperCase(path);
}
