#include "builder/console/file_messages.h"

#include <stdio.h>

#include "builder/console/console_texts.h"
#include "builder/console/reading_hints.h"
#include "builder/description/element_schema.h"
#include "common/messages.h"
#include "platform/program_text.h"

namespace {

// The line of the first element whose value is `value`; 0 when none has it.
uint32_t lineOfValue(const NodeList& nodes, const std::string& value) {
  if (value.empty()) return 0;  // blocks have no value: they are not named so
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ElementNode& node = nodes[i];
    if (node.line != 0 && node.row && node.row->code != Token::Comment && node.value == value) {
      return node.line;
    }
    if (uint32_t line = lineOfValue(node.children, value)) return line;
  }
  return 0;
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
    if (session_.aboutPreviousToken) {
      say(reading->previousLine, message, std::string(), name);
    } else {
      say(reading->line, message, readingHint(*reading), name);
    }
    return;
  }
  // A message of the build: each of its lines at the element that names its subject.
  std::string about = subject ? subject : "";
  size_t start = 0;
  for (;;) {
    size_t stop = message.find('\n', start);
    std::string piece = message.substr(start, stop == std::string::npos ? stop : stop - start);
    std::string named = about.substr(0, about.find('\n'));
    uint32_t line = lineOfValue(session_.description.root, named);
    say(line ? line : lineOfCollectedFile(building), piece);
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
