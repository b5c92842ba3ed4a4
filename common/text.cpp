/*
 * Keeps a growable byte string on the malloc heap. Text is added in append alone, which has
 * reserve make room for the new bytes and the terminator before it writes. Running out of memory
 * ends the program, so callers have no failure to check.
 */
#include "common/text.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void outOfMemory() {
  fputs("Not enough memory\n", stdout);
  fflush(stdout);
  exit(1);
}

Text::Text(const char* s) { assign(s); }

Text::Text(const Text& other) { append(other.c_str(), other.size_); }

Text& Text::operator=(const Text& other) {
  if (this != &other) {
    clear();
    append(other.c_str(), other.size_);
  }
  return *this;
}

Text::~Text() { free(data_); }

void Text::assign(const char* s) {
  clear();
  if (s) append(s, strlen(s));
}

void Text::append(const char* s) { append(s, strlen(s)); }

void Text::append(const char* s, size_t n) {
  reserve(size_ + n + 1);
  memmove(data_ + size_, s, n);
  size_ += n;
  data_[size_] = '\0';
}

void Text::clear() {
  size_ = 0;
  if (data_) data_[0] = '\0';
}

bool Text::operator==(const char* s) const { return strcmp(c_str(), s) == 0; }

void Text::reserve(size_t n) {
  if (n <= capacity_) return;
  // Doubling keeps repeated appends cheap: 33 bytes asked of a capacity of 32 give 64, while 100
  // asked of an empty text give exactly 100.
  size_t grown = capacity_ ? capacity_ * 2 : 32;
  if (grown < n) grown = n;
  char* moved = static_cast<char*>(realloc(data_, grown));
  if (!moved) outOfMemory();
  data_ = moved;
  capacity_ = grown;
}
