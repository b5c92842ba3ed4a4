/*
 * Finds the closest word of the vocabulary by edit distance. nearestWord measures the typed word
 * against the element names and then the command words with wordDistance, and keeps the best one
 * within the allowance that slack gives for the word's length.
 */
#include "builder/description/nearest_word.h"

#include <ctype.h>

#include <algorithm>
#include <vector>

#include "builder/description/element_schema.h"

namespace {

// The casts matter: tolower is undefined for negative values other than EOF, which a plain char
// can hold.
bool same(char a, char b) {
  return tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

size_t slack(const std::string& word) { return word.size() <= 4 ? 1 : 2; }

}  // namespace

size_t wordDistance(const std::string& a, const std::string& b) {
  // Three rows of the table suffice: a swap looks two rows back.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t change = last[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, change});
      // Without this, "fiel" for "file" would cost two changes; as a swap it costs 1, within the
      // allowance of a four-letter word.
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1])) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    // Rotates the rows: the finished one becomes last, the old last becomes before, and the oldest
    // is left to be overwritten.
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

const char* nearestWord(const std::string& word) {
  const char* best = nullptr;
  // Starting one above the allowance lets the strict comparison below both admit a distance equal
  // to it and keep the earlier word on a tie.
  size_t bestDistance = slack(word) + 1;
  auto consider = [&](const char* candidate) {
    size_t d = wordDistance(word, candidate);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  };
  for (const ElementRow& row : elementSchema) {
    if (row.code != Token::Comment) consider(row.name);
  }
  for (const CommandWord& command : commandWords) consider(command.word);
  return best;
}
