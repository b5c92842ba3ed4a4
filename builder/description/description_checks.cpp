#include "builder/description/description_checks.h"

#include <ctype.h>

#include <string_view>

#include "builder/description/description.h"

namespace {

bool isSeparator(unsigned char c) { return isspace(c) || c == '"' || c == '|'; }

// A run of letters passes when one of the allowed words holds it.
bool wordAllowed(std::string_view word, const char* const* allowed) {
  for (; *allowed; ++allowed) {
    // A part of an allowed word is enough: "cent" passes because "percent" holds it, while
    // "barpercent" fails because no single word does.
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
    // A value that is empty or made of separators alone passes.
    if (i == n) return true;
    size_t end = i;
    while (end < n && isalpha(static_cast<unsigned char>(value[end]))) ++end;
    if (end == i) return false;
    std::string_view word(value.data() + i, end - i);
    if (!wordAllowed(word, allowed)) return false;
    i = end;
  }
}

// Tells `listener` of every fault; true when there is none.
bool told(const std::vector<DescriptionFault>& faults, CheckListener& listener) {
  for (const DescriptionFault& fault : faults) listener.fault(fault);
  return faults.empty();
}

}  // namespace

std::vector<DescriptionFault> valueFaults(const Description& doc) {
  std::vector<DescriptionFault> faults;
  for (const ValueRule& rule : valueRules) {
    const ElementNode* node = doc.find(rule.element);
    if (!node || node->value.empty()) continue;
    if (rule.whole ? isWord(node->value, rule.allowed) : wordsAllowed(node->value, rule.allowed))
      continue;
    faults.push_back({"Invalid variable value: " + node->name, node});
  }
  return faults;
}

std::vector<DescriptionFault> requiredElementFaults(const Description& doc) {
  std::vector<DescriptionFault> faults;
  for (const ElementRow& row : elementSchema) {
    if (row.required != 1 || doc.find(row.code)) continue;
    const ElementNode* block = row.parent ? doc.find(row.parent->code) : nullptr;
    faults.push_back({std::string("Required element ") + row.name + " absent", block});
  }
  return faults;
}

std::vector<DescriptionFault> requiredValueFaults(const Description& doc) {
  std::vector<DescriptionFault> faults;
  for (const ElementRow& row : elementSchema) {
    if (row.valueRequired != 1) continue;
    const ElementNode* node = doc.find(row.code);
    if (!node || !node->value.empty()) continue;
    faults.push_back({std::string("Required value ") + row.name + " absent", node});
  }
  return faults;
}

Checked checkDescription(const Description& doc, const CheckPlan& plan, CheckListener& listener) {
  bool stop = plan.stopAtFault;
  bool valuesFit = told(valueFaults(doc), listener);
  if (!valuesFit && stop) return Checked::Refused;
  bool foldersFit = true;
  if (plan.folders) {
    for (const FolderProblem& problem : folderProblems(doc, plan.folders)) {
      listener.folder(problem);
      foldersFit = false;
    }
    if (!foldersFit && stop) return Checked::Refused;
  }
  bool elementsThere = told(requiredElementFaults(doc), listener);
  // On the console a missing element spares the check of the values.
  bool valuesThere = (!elementsThere && stop) || told(requiredValueFaults(doc), listener);
  if (!valuesFit || !foldersFit) return Checked::Refused;
  return elementsThere && valuesThere ? Checked::Correct : Checked::Incorrect;
}
