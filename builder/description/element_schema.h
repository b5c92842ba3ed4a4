// The fixed vocabulary of the command language: the element schema, the
// command words and the enumerated values. Every consumer scans the tables in
// table order and the first match wins, so the order is part of the behaviour.
// The tables stand here, not in a source file, so that their sizes are known
// wherever they are read.
#pragma once

#include <stdint.h>

#include "builder/description/element_words.h"
#include "common/format/package_format.h"

struct ElementRow {
  const char* name;
  const char* closingTag;  // descriptive only
  int32_t required;        // 1: must occur somewhere in the description
  int32_t limit;           // 1: at most one per enclosing block; -1: any number
  const ElementRow* parent;
  int32_t valueRequired;  // 1: the value must not be empty
  int32_t code;           // also the element's token code
  const char* recordKey;  // the settings record its value goes into, or null
};

struct CommandWord {
  const char* word;
  int32_t code;
};

struct ValueRule {
  int32_t element;             // code of the element whose value is restricted
  const char* const* allowed;  // the words a value may use, ending in null
  bool whole;                  // the value must be one of them, as it is
};

// Token codes beside the element codes.
namespace Token {
constexpr int32_t End = 1;
constexpr int32_t Open = 2;
constexpr int32_t Save = 3;
constexpr int32_t View = 4;
constexpr int32_t Test = 5;
constexpr int32_t Build = 6;
constexpr int32_t Comment = 7;  // also the comment row of the schema
constexpr int32_t Exit = 8;
constexpr int32_t Installer = 9;
constexpr int32_t InstallerName = 10;
constexpr int32_t InstallerExtract = 11;
constexpr int32_t Interface = 12;
constexpr int32_t Progress = 13;
constexpr int32_t Color = 14;
constexpr int32_t Product = 15;
constexpr int32_t ProductName = 16;
constexpr int32_t Version = 17;
constexpr int32_t Company = 18;
constexpr int32_t File = 19;
constexpr int32_t FileName = 20;
constexpr int32_t FileExtract = 21;
constexpr int32_t String = 22;
constexpr int32_t Unrecognized = 23;
constexpr int32_t Compression = 24;
}  // namespace Token

// The words of the installer's "compression"; without it, "none".
inline constexpr char CompressionNone[] = "none";
inline constexpr char CompressionLzma[] = "lzma";
inline constexpr const char* CompressionWords[] = {CompressionNone, CompressionLzma, nullptr};

// The rows' places in the table, for the parent links to name; a new row goes
// last, so that the rows before keep their places.
namespace Row {
enum Place : int {
  Installer,
  InstallerName,
  InstallerExtract,
  Interface,
  Progress,
  Color,
  Product,
  ProductName,
  Version,
  Company,
  File,
  FileName,
  FileExtract,
  Comment,
  Compression,
  Count
};
}  // namespace Row

constexpr int ElementRowCount = Row::Count;

inline constexpr ElementRow elementSchema[ElementRowCount] = {
    {Word::Installer, "/installer", 1, 1, nullptr, 0, Token::Installer, nullptr},
    {Word::Name, "/name", 1, 1, &elementSchema[Row::Installer], 1, Token::InstallerName, nullptr},
    {Word::Extract, "/extract", 0, 1, &elementSchema[Row::Installer], 0, Token::InstallerExtract,
     nullptr},
    {Word::Interface, "/interface", 0, 1, &elementSchema[Row::Installer], 0, Token::Interface,
     nullptr},
    {Word::Progress, "/progress", 0, 1, &elementSchema[Row::Interface], 0, Token::Progress,
     ProgressKey},
    {Word::Color, "/color", 0, 1, &elementSchema[Row::Interface], 0, Token::Color, ColorKey},
    {Word::Product, "/product", 0, 1, nullptr, 0, Token::Product, nullptr},
    {Word::Name, "/name", 0, 1, &elementSchema[Row::Product], 0, Token::ProductName, nullptr},
    {Word::Version, "/version", 0, 1, &elementSchema[Row::Product], 0, Token::Version, nullptr},
    {Word::Company, "/company", 0, 1, &elementSchema[Row::Product], 0, Token::Company, nullptr},
    {Word::File, "/file", 1, -1, nullptr, 0, Token::File, nullptr},
    {Word::Name, "/name", 1, 1, &elementSchema[Row::File], 1, Token::FileName, nullptr},
    {Word::Extract, "/extract", 0, 1, &elementSchema[Row::File], 0, Token::FileExtract, nullptr},
    {"!--", "--", 0, -1, nullptr, 0, Token::Comment, nullptr},
    {Word::Compression, "/compression", 0, 1, &elementSchema[Row::Installer], 0, Token::Compression,
     nullptr},
};
// A place without its row would leave the last row empty.
static_assert(elementSchema[ElementRowCount - 1].code != 0, "every place has its row");

inline constexpr CommandWord commandWords[] = {
    {"open", Token::Open}, {"save", Token::Save},   {"view", Token::View},
    {"test", Token::Test}, {"build", Token::Build}, {"comment", Token::Comment},
    {"exit", Token::Exit},
};

inline constexpr ValueRule valueRules[] = {
    {Token::Progress, ProgressWords, false},
    {Token::Color, ColorWords, false},
    // Only the word itself compresses: a part of it would build a stored package.
    {Token::Compression, CompressionWords, true},
};

constexpr int CommandWordCount = static_cast<int>(sizeof commandWords / sizeof commandWords[0]);
constexpr int ValueRuleCount = static_cast<int>(sizeof valueRules / sizeof valueRules[0]);

/// The row whose code is `code`, or null (codes 1 to 6, 8, 22, 23 have none).
const ElementRow* rowByCode(int32_t code);
/// The first row named exactly `name` whose parent is `parent` (by identity;
/// null matches rows without parent), or null.
const ElementRow* findRow(const char* name, const ElementRow* parent);
/// True when some row has `row` as its parent: its element is a block of
/// elements rather than one that takes a value.
bool isBlock(const ElementRow* row);
/// Parent links from the row of `code` up to `ancestor`: 0 when no row has the
/// code or it has no parent, -1 when the chain ends without meeting `ancestor`.
int rowLevel(const ElementRow* ancestor, int32_t code);
/// The row reached by following parent links to a row without parent.
const ElementRow* topLevelRow(const ElementRow* row);
/// The number of parent links from `row` to its top-level row.
int rowDepth(const ElementRow* row);
