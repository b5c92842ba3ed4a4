#include "builder/console/char_source.h"

#include <algorithm>

#include "builder/console/saved_text.h"
#include "platform/console_input.h"

char CharSource::get() {
  if (cur == end && !exhausted) {
    std::string typed;
    char c;
    while (platform::readInputByte(&c)) {
      typed.push_back(c);
      if (c == '\n') break;
    }
    line = platform::typedToUtf8(typed);
    startTypedLine();
  }
  return cur < end ? *cur++ : '\0';
}

void CharSource::unget() {
  if (cur != begin) --cur;
}

void CharSource::startTypedLine() {
  // A line cut short by the end of the input is still read; nothing after it.
  if (line.empty() || line.back() != '\n') exhausted = true;
  readWholeLine();
  openChain = 0;
  textName.clear();
  lineStarts_.clear();
}

void CharSource::insertText(const char* bytes, size_t count, const char* name) {
  line = convertSavedText(bytes, count, &lineStarts_);
  textName = name;
  readWholeLine();
  ++openChain;
}

uint32_t CharSource::lineAt(size_t offset) const {
  if (textName.empty()) return 0;
  auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  return static_cast<uint32_t>(after - lineStarts_.begin()) + 1;
}

void CharSource::readWholeLine() {
  begin = line.empty() ? nullptr : &line[0];
  cur = begin;
  end = begin ? begin + line.size() : nullptr;
}
