// The fixed vocabulary of the command language: the element schema, the
// command words and the enumerated values. Every consumer scans the tables in
// table order and the first match wins, so the order is part of the behaviour.
#pragma once

#include <stdint.h>

struct ElementRow {
  const char* name;
  const char* closingTag;  // descriptive only
  int32_t required;        // 1: must occur somewhere in the description
  int32_t limit;           // 1: at most one per enclosing block; -1: any number
  const ElementRow* parent;
  int32_t valueRequired;  // 1: the value must not be empty
  int32_t code;           // also the element's token code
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
// 25 stays without a row, as it always was.
constexpr int32_t Run = 26;
constexpr int32_t Temporary = 27;
constexpr int32_t Switches = 28;
constexpr int32_t Places = 29;
constexpr int32_t Rights = 30;
}  // namespace Token

constexpr int ElementRowCount = 20;
constexpr int CommandWordCount = 7;
constexpr int ValueRuleCount = 7;

// The words of the installer's "compression"; without it, "none".
constexpr char CompressionNone[] = "none";
constexpr char CompressionLzma[] = "lzma";
// The words of "temporary", "switches" and "places"; without them, "no".
constexpr char WordYes[] = "yes";
constexpr char WordNo[] = "no";
// The rights of "rights", as the manifest names them; without it, the first.
constexpr char RightsAsInvoker[] = "asInvoker";
constexpr char RightsAdministrator[] = "requireAdministrator";
constexpr char RightsHighest[] = "highestAvailable";

extern const ElementRow elementSchema[ElementRowCount];
extern const CommandWord commandWords[CommandWordCount];
extern const ValueRule valueRules[ValueRuleCount];

/// The row whose code is `code`, or null (codes 1 to 6, 8, 22, 23, 25 have none).
const ElementRow* rowByCode(int32_t code);
/// The first row named exactly `name` whose parent is `parent` (by identity;
/// null matches rows without parent), or null.
const ElementRow* findRow(const char* name, const ElementRow* parent);
/// Parent links from the row of `code` up to `ancestor`: 0 when no row has the
/// code or it has no parent, -1 when the chain ends without meeting `ancestor`.
int rowLevel(const ElementRow* ancestor, int32_t code);
/// The row reached by following parent links to a row without parent.
const ElementRow* topLevelRow(const ElementRow* row);
/// The number of parent links from `row` to its top-level row.
int rowDepth(const ElementRow* row);
