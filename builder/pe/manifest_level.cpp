#include "builder/pe/manifest_level.h"

namespace {

constexpr char Element[] = "requestedExecutionLevel";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == ':' || c == '-' || c == '.';
}

// Where the level's value starts and ends (after the opening quote, at the
// closing one); false when the element or its attribute is missing.
bool findValue(const std::string& text, size_t* start, size_t* end) {
  for (size_t at = text.find(Element); at != std::string::npos; at = text.find(Element, at + 1)) {
    // The element's own tag, with or without a namespace prefix.
    bool tag = at > 0 && (text[at - 1] == '<' || text[at - 1] == ':');
    size_t i = at + sizeof Element - 1;
    if (!tag || i >= text.size() || isNameChar(text[i])) continue;
    while (i < text.size() && text[i] != '>') {
      while (i < text.size() && isBlank(text[i])) ++i;
      size_t name = i;
      while (i < text.size() && isNameChar(text[i])) ++i;
      std::string attribute = text.substr(name, i - name);
      while (i < text.size() && isBlank(text[i])) ++i;
      if (i >= text.size() || text[i] != '=') break;
      ++i;
      while (i < text.size() && isBlank(text[i])) ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) break;
      size_t close = text.find(text[i], i + 1);
      if (close == std::string::npos) break;
      if (attribute == "level") {
        *start = i + 1;
        *end = close;
        return true;
      }
      i = close + 1;
    }
  }
  return false;
}

}  // namespace

std::string executionLevel(const std::string& manifest) {
  size_t start = 0, end = 0;
  return findValue(manifest, &start, &end) ? manifest.substr(start, end - start) : std::string();
}

bool withExecutionLevel(const std::string& manifest, const std::string& level, std::string* out) {
  size_t start = 0, end = 0;
  if (!findValue(manifest, &start, &end)) return false;
  *out = manifest.substr(0, start) + level + manifest.substr(end);
  return true;
}
