// The console's character source: one typed line at a time, or the converted
// text of an opened description, which then reads as if it had been typed.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct CharSource {
  /// The next character; 0 at the end of the input (and for a typed NUL).
  /// Reads a typed line when the readable region is used up.
  virtual char get();
  /// Steps back one character, never before `begin`.
  virtual void unget();

  /// Makes the converted text of `count` bytes read from the saved description
  /// `name` (up to the first NUL) the readable region, dropping what was left unread.
  void insertText(const char* bytes, size_t count, const char* name);
  /// True once the input has ended and nothing readable is left.
  bool drained() const { return exhausted && cur == end; }
  /// The line of the opened text that holds the character at `offset` from
  /// `begin`, from 1; 0 for a typed line.
  uint32_t lineAt(size_t offset) const;

  std::string line;
  char* begin = nullptr;
  char* cur = nullptr;
  char* end = nullptr;
  bool exhausted = false;  // standard input ended or failed; no more lines come
  int openChain = 0;       // texts inserted since the last typed line
  std::string textName;    // the saved description being read; empty for a typed line

 protected:
  /// Makes `line`, just typed, the readable region. A line without its
  /// newline was cut short by the end of the input and is the last.
  void startTypedLine();

 private:
  void readWholeLine();

  std::vector<uint32_t> lineStarts_;  // of the opened text's lines after the first
};
