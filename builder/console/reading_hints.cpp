#include "builder/console/reading_hints.h"

#include <ctype.h>

#include "builder/console/console_texts.h"
#include "builder/description/element_schema.h"
#include "builder/description/folder_values.h"
#include "builder/description/nearest_word.h"

namespace {

// The element takes a string rather than a block of its own.
bool takesValue(int32_t code) {
  const ElementRow* row = rowByCode(code);
  return row && code != Token::Comment && !isBlock(row);
}

bool allLetters(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (!isalpha(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The rest of the current token's line, without blanks or quotes around it.
std::string restOfLine(const Tokenizer& reading) {
  const CharSource& in = *reading.source;
  size_t size = static_cast<size_t>(in.end - in.begin);
  const char* at = in.begin && reading.tokenStart < size ? in.begin + reading.tokenStart : nullptr;
  std::string rest;
  for (; at && at < in.end && *at != '\n'; ++at) rest.push_back(*at);
  size_t first = rest.find_first_not_of(" \t\r\f\"");
  if (first == std::string::npos) return std::string();
  size_t last = rest.find_last_not_of(" \t\r\f\"");
  return rest.substr(first, last - first + 1);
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
    std::string value = restOfLine(reading);
    if (!value.empty()) return console_text::valueInQuotes(value);
  }
  if (allLetters(reading.word)) {
    if (const char* meant = nearestWord(reading.word)) {
      return console_text::didYouMean(meant);
    }
  }
  return std::string();
}

std::string folderHint(const char* fault, const std::string& folder) {
  if (fault != FolderWithoutBackSlash) return std::string();
  return console_text::folderWantsBackSlash(folder);
}
