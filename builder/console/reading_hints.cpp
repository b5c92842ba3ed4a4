#include "builder/console/reading_hints.h"

#include <ctype.h>
#include <string.h>

#include "builder/console/console_texts.h"
#include "builder/description/element_schema.h"
#include "builder/description/folder_values.h"
#include "builder/description/nearest_word.h"
#include "builder/pe/resource_change.h"
#include "common/messages.h"
#include "common/reporter.h"

namespace {

// The element takes a string rather than a block of its own.
bool takesValue(int32_t code) {
  const ElementRow* row = rowByCode(code);
  return row && code != Token::Comment && !isBlock(row);
}

bool allLetters(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    // isalpha() is undefined for a negative char, which bytes above 127 can be; hence the cast.
    if (!isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A word of the vocabulary as it is, in any case.
bool isVocabularyWord(const std::string& word) {
  const char* nearest = nearestWord(word);
  return nearest && wordDistance(nearest, word) == 0;
}

constexpr char Blanks[] = " \t\r\f";

// The value typed without quotes from the current token on: up to a quote, a
// later word of the vocabulary (the next element) or the end of the line,
// without the blanks around it.
std::string unquotedValue(const Tokenizer& reading) {
  const CharSource& in = *reading.source;
  size_t size = static_cast<size_t>(in.end - in.begin);
  const char* at = in.begin && reading.tokenStart < size ? in.begin + reading.tokenStart : nullptr;
  std::string rest;
  for (; at && at < in.end && *at != '\n' && *at != '"'; ++at) rest.push_back(*at);
  std::string value;
  for (size_t start = rest.find_first_not_of(Blanks); start != std::string::npos;) {
    size_t end = rest.find_first_of(Blanks, start);
    std::string word = rest.substr(start, end == std::string::npos ? end : end - start);
    if (!value.empty() && isVocabularyWord(word)) break;
    value = rest.substr(0, end);
    start = end == std::string::npos ? end : rest.find_first_not_of(Blanks, end);
  }
  size_t first = value.find_first_not_of(Blanks);
  return first == std::string::npos ? std::string() : value.substr(first);
}

}  // namespace

std::string readingHint(const Tokenizer& reading) {
  if (reading.stringOpenAtEnd) {
    return console_text::StringNeverClosed;
  }
  if (reading.previousType == Token::String && reading.stringSpansLines) {
    return console_text::stringRunsOn(reading.previousLine);
  }
  if (reading.type != Token::Unrecognized) return std::string();
  if (takesValue(reading.previousType)) {
    std::string value = unquotedValue(reading);
    if (!value.empty()) return console_text::valueInQuotes(value);
  }
  // A word of the vocabulary out of its block (as after a misspelt block
  // word) was meant as it is.
  if (allLetters(reading.word) && !isVocabularyWord(reading.word)) {
    if (const char* meant = nearestWord(reading.word)) {
      return console_text::didYouMean(meant);
    }
  }
  return std::string();
}

std::string buildHint(const char* text, const ElementNode* node) {
  bool version = node && node->row && node->row->code == Token::Version;
  if (version && strcmp(text, msg::ErrorFormat) == 0) return console_text::VersionShape;
  if (strcmp(text, msg::FileNotCreate) == 0) return console_text::PackageElsewhere;
  return std::string();
}

std::string versionFillHint(const std::string& version) {
  Reporter quiet;
  uint16_t parts[4];
  if (version.empty() || !parseVersion(quiet, version, parts) || quiet.error) return std::string();
  // Each separator parseVersion takes (it has taken them all) starts a number.
  size_t numbers = 1;
  for (char c : version) numbers += c == '.' || c == ',' || c == ' ';
  if (numbers >= 4) return std::string();
  std::string filled;
  for (uint16_t part : parts) filled += (filled.empty() ? "" : ".") + std::to_string(part);
  return console_text::versionFills(version, filled);
}

std::string valueHint(const ElementNode* node) {
  const int32_t words[] = {Token::Temporary, Token::Switches, Token::Places, Token::Rights};
  if (!node || !node->row) return std::string();
  for (const ValueRule& rule : valueRules) {
    if (rule.element != node->row->code) continue;
    bool installerWord = false;
    for (int32_t code : words) installerWord = installerWord || code == rule.element;
    if (!installerWord) return std::string();
    std::string hint = node->name + " takes ";
    for (const char* const* word = rule.allowed; *word; ++word) {
      if (word != rule.allowed) hint += word[1] ? ", " : " or ";
      hint += std::string("\"") + *word + "\"";
    }
    return hint + ", exactly";
  }
  return std::string();
}

std::string folderHint(const char* fault, const std::string& folder) {
  if (fault != FolderWithoutBackSlash) return std::string();
  return console_text::folderWantsBackSlash(folder);
}
