#include "builder/description/description_checks.h"

#include <ctype.h>
#include <stdio.h>

#include <string_view>

#include "builder/description/description.h"

namespace {

bool isSeparator(unsigned char c) { return isspace(c) || c == '"' || c == '|'; }

// A run of letters passes when one of the allowed words holds it.
bool wordAllowed(std::string_view word, const char* const* allowed) {
  for (; *allowed; ++allowed) {
    if (std::string_view(*allowed).find(word) != std::string_view::npos) return true;
  }
  return false;
}

bool isWord(const std::string& value, const char* const* allowed) {
  for (; *allowed; ++allowed) {
    if (value == *allowed) return true;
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

// Prints every fault on its own line; true when there is none.
bool printed(const std::vector<DescriptionFault>& faults) {
  for (const DescriptionFault& fault : faults) {
    fputs(fault.message.c_str(), stdout);
    fputc('\n', stdout);
  }
  return faults.empty();
}

}  // namespace

std::vector<DescriptionFault> valueFaults() {
  std::vector<DescriptionFault> faults;
  for (const ValueRule& rule : valueRules) {
    const ElementNode* node = Description::findNode(docInstaller.root, rule.element);
    if (!node || node->value.empty()) continue;
    if (rule.whole ? isWord(node->value, rule.allowed) : wordsAllowed(node->value, rule.allowed))
      continue;
    faults.push_back({"Invalid variable value: " + node->name, node});
  }
  return faults;
}

std::vector<DescriptionFault> requiredElementFaults() {
  std::vector<DescriptionFault> faults;
  for (const ElementRow& row : elementSchema) {
    if (row.required != 1 || Description::findNode(docInstaller.root, row.code)) continue;
    const ElementNode* block =
        row.parent ? Description::findNode(docInstaller.root, row.parent->code) : nullptr;
    faults.push_back({std::string("Required element ") + row.name + " absent", block});
  }
  return faults;
}

std::vector<DescriptionFault> requiredValueFaults() {
  std::vector<DescriptionFault> faults;
  for (const ElementRow& row : elementSchema) {
    if (row.valueRequired != 1) continue;
    const ElementNode* node = Description::findNode(docInstaller.root, row.code);
    if (!node || !node->value.empty()) continue;
    faults.push_back({std::string("Required value ") + row.name + " absent", node});
  }
  return faults;
}

bool checkValues() { return printed(valueFaults()); }

bool checkRequiredElements() { return printed(requiredElementFaults()); }

bool checkRequiredValues() { return printed(requiredValueFaults()); }
