#include "builder/description/element_schema.h"

#include <string.h>

#include "common/format/package_format.h"

namespace {

// The words the stub understands in each display setting.
const char* const progressWords[] = {ProgressBar, ProgressPercent, nullptr};
const char* const colorWords[] = {ColorRed, ColorGreen, ColorBlue, nullptr};
const char* const compressionWords[] = {CompressionNone, CompressionLzma, nullptr};
const char* const yesNoWords[] = {WordYes, WordNo, nullptr};
const char* const rightsWords[] = {RightsAsInvoker, RightsAdministrator, RightsHighest, nullptr};

}  // namespace

const ElementRow elementSchema[ElementRowCount] = {
    {"installer", "/installer", 1, 1, nullptr, 0, Token::Installer},
    {"name", "/name", 1, 1, &elementSchema[0], 1, Token::InstallerName},
    {"extract", "/extract", 0, 1, &elementSchema[0], 0, Token::InstallerExtract},
    {"interface", "/interface", 0, 1, &elementSchema[0], 0, Token::Interface},
    {"progress", "/progress", 0, 1, &elementSchema[3], 0, Token::Progress},
    {"color", "/color", 0, 1, &elementSchema[3], 0, Token::Color},
    {"product", "/product", 0, 1, nullptr, 0, Token::Product},
    {"name", "/name", 0, 1, &elementSchema[6], 0, Token::ProductName},
    {"version", "/version", 0, 1, &elementSchema[6], 0, Token::Version},
    {"company", "/company", 0, 1, &elementSchema[6], 0, Token::Company},
    {"file", "/file", 1, -1, nullptr, 0, Token::File},
    {"name", "/name", 1, 1, &elementSchema[10], 1, Token::FileName},
    {"extract", "/extract", 0, 1, &elementSchema[10], 0, Token::FileExtract},
    {"!--", "--", 0, -1, nullptr, 0, Token::Comment},
    // Added last, so that the rows before keep their places.
    {"compression", "/compression", 0, 1, &elementSchema[0], 0, Token::Compression},
    {"run", "/run", 0, 1, &elementSchema[0], 0, Token::Run},
    {"temporary", "/temporary", 0, 1, &elementSchema[0], 0, Token::Temporary},
    {"switches", "/switches", 0, 1, &elementSchema[0], 0, Token::Switches},
    {"places", "/places", 0, 1, &elementSchema[0], 0, Token::Places},
    {"rights", "/rights", 0, 1, &elementSchema[0], 0, Token::Rights},
};

const CommandWord commandWords[CommandWordCount] = {
    {"open", Token::Open}, {"save", Token::Save},   {"view", Token::View},
    {"test", Token::Test}, {"build", Token::Build}, {"comment", Token::Comment},
    {"exit", Token::Exit},
};

const ValueRule valueRules[ValueRuleCount] = {
    {Token::Progress, progressWords, false},
    {Token::Color, colorWords, false},
    // Only the word itself compresses: a part of it would build a stored package.
    {Token::Compression, compressionWords, true},
    {Token::Temporary, yesNoWords, true},
    {Token::Switches, yesNoWords, true},
    {Token::Places, yesNoWords, true},
    {Token::Rights, rightsWords, true},
};

const ElementRow* rowByCode(int32_t code) {
  for (const ElementRow& row : elementSchema) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

const ElementRow* findRow(const char* name, const ElementRow* parent) {
  for (const ElementRow& row : elementSchema) {
    if (row.parent == parent && strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}

int rowLevel(const ElementRow* ancestor, int32_t code) {
  const ElementRow* row = rowByCode(code);
  if (!row || !row->parent) return 0;
  int level = 1;
  for (const ElementRow* p = row->parent; p != ancestor; p = p->parent) {
    if (!p) return -1;
    ++level;
  }
  return level;
}

const ElementRow* topLevelRow(const ElementRow* row) {
  while (row && row->parent) row = row->parent;
  return row;
}

int rowDepth(const ElementRow* row) {
  int depth = 0;
  for (; row && row->parent; row = row->parent) ++depth;
  return depth;
}
