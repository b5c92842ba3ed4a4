// Text: a growable narrow string that needs nothing of the C++ runtime, so the
// extractor stub can hold messages and paths without pulling in libstdc++.
#pragma once

#include <stddef.h>

class Text {
 public:
  Text() = default;
  Text(const char* s);  // NOLINT(google-explicit-constructor): texts come from literals
  Text(const Text& other);
  Text& operator=(const Text& other);
  ~Text();

  /// Replaces the contents with the NUL-terminated `s`; a null `s` empties.
  void assign(const char* s);
  /// Appends `n` bytes of `s`.
  void append(const char* s, size_t n);
  void append(const char* s);
  void append(char c) { append(&c, 1); }
  void clear();

  /// Always a valid NUL-terminated text, "" when empty.
  const char* c_str() const { return data_ ? data_ : ""; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool operator==(const char* s) const;

 private:
  void reserve(size_t n);

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

/// Prints "Not enough memory" and ends the program with exit code 1. There is no
/// sensible way to go on without the memory a buffer or a text needs.
[[noreturn]] void outOfMemory();
