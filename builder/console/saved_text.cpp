#include "builder/console/saved_text.h"

#include <string.h>

#include "builder/description/text_form.h"

namespace {

const char CommentWord[] = "comment";

// Every comment start becomes "comment" and blanks in the marker's place, and
// the first comment end after it blanks; without such an end, later comments
// stay as they are.
std::string convertComments(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  size_t at = 0;
  while (at < text.size()) {
    size_t start = text.find(CommentStart, at);
    if (start == std::string::npos) break;
    out.append(text, at, start - at);
    out.append(CommentWord).append(strlen(CommentStart), ' ');
    at = start + strlen(CommentStart);
    size_t close = text.find(CommentEnd, at);
    if (close == std::string::npos) break;
    out.append(text, at, close - at);
    out.append(strlen(CommentEnd), ' ');
    at = close + strlen(CommentEnd);
  }
  out.append(text, at, std::string::npos);
  return out;
}

// A closing tag is blanked through its ">" (or to the end); then every other
// angle bracket is blanked, in one left-to-right sweep.
void blankTags(std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') {
      size_t close = text.find('>', i + 2);
      size_t stop = close == std::string::npos ? text.size() : close + 1;
      text.replace(i, stop - i, stop - i, ' ');
      i = stop;
    } else {
      if (text[i] == '<' || text[i] == '>') text[i] = ' ';
      ++i;
    }
  }
}

}  // namespace

std::string convertSavedText(const char* text, size_t count, std::vector<uint32_t>* lineStarts) {
  if (lineStarts) lineStarts->clear();
  if (count == 0) return std::string();
  const void* nul = memchr(text, '\0', count);
  if (nul) count = static_cast<size_t>(static_cast<const char*>(nul) - text);
  std::string converted = convertComments(std::string(text, count));
  // Blanking keeps every offset, and a closing tag may blank a line end: the
  // lines are counted before it.
  for (size_t i = 0; lineStarts && i < converted.size(); ++i) {
    if (converted[i] == '\n') lineStarts->push_back(static_cast<uint32_t>(i + 1));
  }
  blankTags(converted);
  return converted;
}
