#include "builder/console/file_messages.h"

#include <stdio.h>
#include <string.h>

#include "builder/console/console_texts.h"
#include "builder/console/reading_hints.h"
#include "builder/description/element_schema.h"
#include "builder/files/file_search.h"
#include "common/messages.h"
#include "platform/path_parts.h"
#include "platform/program_text.h"

namespace {

bool namesValue(const ElementNode& node) {
  return node.line != 0 && node.row && node.row->code != Token::Comment;
}

// The first element whose value is `value`; null when none has it.
const ElementNode* nodeOfValue(const NodeList& nodes, const std::string& value) {
  if (value.empty()) return nullptr;  // blocks have no value: they are not named so
  for (const ElementNode& node : nodes) {
    if (namesValue(node) && node.value == value) return &node;
    if (const ElementNode* found = nodeOfValue(node.children, value)) return found;
  }
  return nullptr;
}

// The length of `written` (of its folder, for a pattern, whose matches it
// starts) as a path of the system, when that starts `path` at a level's end;
// else 0.
size_t pathStart(const std::string& written, const std::string& path) {
  std::string system = platform::sourcePath(written);
  if (hasWildcards(system.c_str())) system = platform::folderOf(system);
  if (system.empty() || path.compare(0, system.size(), system) != 0) return 0;
  bool levelEnds = path.size() == system.size() ||
                   platform::isLevelSeparator(path[system.size()]) ||
                   platform::isLevelSeparator(system.back());
  return levelEnds ? system.size() : 0;
}

// The package's name or the source whose path starts `path` the longest (a
// file of a tree, a pattern's match, the path itself); null when none does.
const ElementNode* nodeOfPath(const NodeList& nodes, const std::string& path, size_t* longest) {
  const ElementNode* best = nullptr;
  for (const ElementNode& node : nodes) {
    int32_t code = node.row ? node.row->code : 0;
    bool named = namesValue(node) && (code == Token::FileName || code == Token::InstallerName);
    size_t n = named ? pathStart(node.value, path) : 0;
    if (n > *longest) {
      *longest = n;
      best = &node;
    }
    if (const ElementNode* below = nodeOfPath(node.children, path, longest)) best = below;
  }
  return best;
}

// `path` as `written` wrote its start, when the system reads that otherwise:
// with back slashes between its levels.
std::string asWritten(const std::string& written, const std::string& path) {
  if (platform::sourcePath(written) == written) return path;
  size_t start = pathStart(written, path);
  std::string rest = path.substr(start);
  for (char& c : rest) {
    if (platform::isLevelSeparator(c)) c = '\\';
  }
  return written.substr(0, start) + rest;
}

// `piece`, which ends with the path `subject`, with that path as `node`
// wrote it.
std::string echoedAsWritten(const std::string& piece, const std::string& subject,
                            const ElementNode* node) {
  if (!node || piece.size() < subject.size() ||
      piece.compare(piece.size() - subject.size(), std::string::npos, subject) != 0)
    return piece;
  return piece.substr(0, piece.size() - subject.size()) + asWritten(node->value, subject);
}

// The line of the file block `building` collects (its name's, if it has one);
// 0 when it collects none.
uint32_t lineOfCollectedFile(const PackageBuilder* building) {
  const ElementNode* block = building ? building->collecting : nullptr;
  if (!block) return 0;
  for (const ElementNode& child : block->children) {
    if (child.row && child.row->code == Token::FileName) return child.line;
  }
  return block->line;
}

}  // namespace

FileMessages::FileMessages(const std::string& file, ConsoleSession& session)
    : file_(file), session_(session) {
  session_.report.listener = this;
}

FileMessages::~FileMessages() { session_.report.listener = nullptr; }

void FileMessages::heard(const char* text, const char* subject) {
  std::string message = text;
  if (subject) message += std::string(" ") + subject;
  if (reading) {
    const std::string& name = reading->source->textName;
    if (subject && pathStart(reading->text, subject) == strlen(subject)) {
      message = std::string(text) + " " + asWritten(reading->text, subject);  // the string's path
    }
    if (session_.aboutPreviousToken) {
      say(reading->previousLine, message, std::string(), name);
    } else {
      say(reading->line, message, readingHint(*reading), name);
    }
    return;
  }
  // A message of the build: each of its lines at the element that names its
  // subject, the subject as that element wrote it.
  std::string about = subject ? subject : "";
  size_t start = 0;
  for (;;) {
    size_t stop = message.find('\n', start);
    std::string piece = message.substr(start, stop == std::string::npos ? stop : stop - start);
    std::string named = about.substr(0, about.find('\n'));
    const ElementNode* node = nodeOfValue(session_.description.root, named);
    size_t longest = 0;
    const ElementNode* writer =
        node ? nullptr : nodeOfPath(session_.description.root, named, &longest);
    if (writer) node = writer;
    uint32_t line = node ? node->line : 0;
    std::string said = echoedAsWritten(piece, named, writer);
    const char* reason = building ? building->createFailure : nullptr;
    if (reason && strcmp(text, msg::FileNotCreate) == 0) said += std::string(" (") + reason + ")";
    say(line ? line : lineOfCollectedFile(building), said, buildHint(text, node));
    if (stop == std::string::npos) break;
    start = stop + 1;
    std::string next = message.substr(start, message.find('\n', start) - start);
    const std::string twin = std::string(msg::SameTargetAs) + " ";
    about = next.compare(0, twin.size(), twin) == 0 ? next.substr(twin.size()) : std::string();
  }
}

void FileMessages::say(uint32_t line, const std::string& message, const std::string& hint,
                       const std::string& name) {
  if (progress) progress->clear();
  std::string place = name.empty() ? file_ : name;
  if (line != 0) place += ":" + std::to_string(line);
  // Some texts start a line of their own on the console; here the place does.
  size_t start = message.find_first_not_of('\n');
  std::string said =
      place + ": " + (start == std::string::npos ? "" : message.substr(start)) + "\n";
  if (!hint.empty()) said += place + ": " + console_text::Hint + hint + "\n";
  fputs(platform::utf8ToProgramText(said).c_str(), stderr);
  fflush(stderr);
}

void FileMessages::sayHint(uint32_t line, const std::string& hint) {
  if (progress) progress->clear();
  std::string place = file_ + (line != 0 ? ":" + std::to_string(line) : std::string());
  fputs(platform::utf8ToProgramText(place + ": " + console_text::Hint + hint + "\n").c_str(),
        stderr);
  fflush(stderr);
}
