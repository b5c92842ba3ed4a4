#include "builder/description/description_checks.h"

#include <ctype.h>
#include <stdio.h>

#include <string_view>

#include "builder/description/doc_installer.h"

namespace {

bool isSeparator(unsigned char c) { return isspace(c) || c == '"' || c == '|'; }

// A run of letters passes when one of the allowed words holds it.
bool wordAllowed(std::string_view word, const char* const* allowed) {
  for (; *allowed; ++allowed) {
    if (std::string_view(*allowed).find(word) != std::string_view::npos) return true;
  }
  return false;
}

// Every run of letters must pass. Anything that is neither a letter nor a
// separator makes the value invalid, so the scan always advances.
bool wordsAllowed(const std::string& value, const char* const* allowed) {
  size_t i = 0;
  const size_t n = value.size();
  for (;;) {
    while (i < n && isSeparator(static_cast<unsigned char>(value[i]))) ++i;
    if (i == n) return true;
    size_t end = i;
    while (end < n && isalpha(static_cast<unsigned char>(value[end]))) ++end;
    if (end == i) return false;
    std::string_view word(value.data() + i, end - i);
    if (!wordAllowed(word, allowed)) return false;
    i = end;
  }
}

}  // namespace

bool checkValues() {
  bool valid = true;
  for (const ValueRule& rule : valueRules) {
    const ElementNode* node = DocInstaller::findNode(docInstaller.root, rule.element);
    if (!node || node->value.empty() || wordsAllowed(node->value, rule.allowed)) continue;
    printf("Invalid variable value: %s\n", node->name.c_str());
    valid = false;
  }
  return valid;
}

bool checkRequiredElements() {
  bool present = true;
  for (const ElementRow& row : elementSchema) {
    if (row.required != 1 || DocInstaller::findNode(docInstaller.root, row.code)) continue;
    printf("Required element %s absent\n", row.name);
    present = false;
  }
  return present;
}

bool checkRequiredValues() {
  bool present = true;
  for (const ElementRow& row : elementSchema) {
    if (row.valueRequired != 1) continue;
    const ElementNode* node = DocInstaller::findNode(docInstaller.root, row.code);
    if (!node || !node->value.empty()) continue;
    printf("Required value %s absent\n", row.name);
    present = false;
  }
  return present;
}
