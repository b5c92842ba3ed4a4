// Why a package is refused, and how each refusal shows: the stub's message
// and, for the builder's inspection commands, the verdict and the reason. A
// new fault is one enumerator and its row; the stub and the reader both read
// the row, the stub only at compile time, so it carries none of the reasons.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "common/messages.h"

/// Why a package is refused; None when it passed.
enum class Fault : uint8_t {
  None,
  SettingsPastEnd,     // the settings area ends past the end of the file
  SettingsUnreadable,  // ... or cannot be read
  EntriesPastEnd,
  EntriesUnreadable,
  CodePageUnreadable,  // a "package/codepage" record holds no code page number
  CodePageNotUtf8,     // ... or one other than UTF-8, the only one read
  NameUnterminated,    // an entry's name field lacks its NUL
  FolderUnterminated,
  NameUndecodable,  // its folder or name is not valid in the package's code page
  NameNotPlain,     // its name could leave its folder or names no plain file
  FolderNotPlain,   // its folder, or the path it makes with the name, is one Windows refuses
  TimeUnstorable,   // its time is one no Windows file can have
  ContentsPastEnd,  // the files' bytes end past the end of the file
  CheckUnreadable,  // the "package/check" record holds no check text
  ContentsUnreadable,
  CheckMismatch,
  CompressionUnknown,     // a "package/compression" record of a value no row of Compressions has
  BlocksPastEnd,          // the block table ends past the end of the file, or cannot be read
  BlockTableReserved,     // the table's reserved field is not 0
  BlockOffsetWrong,       // a block does not follow the one before without a gap
  BlockMethodUnknown,     // ... has no BlockMethod
  BlockSizeWrong,         // ... unpacks to 0 or more than MaxBlockSize, or stored changes its size
  BlockDictionaryWrong,   // ... names no LZMA2 dictionary, or one while stored
  BlockReserved,          // ... has reserved bytes that are not 0
  BlocksSumWrong,         // the blocks unpack to other than the entries' bytes
  BlockUndecodable,       // a block does not decode to exactly its unpacked size
  EntryTableWrong,        // a packed entry table's record breaks its rules (package_format.h)
  EntryTableUndecodable,  // ... or its bytes do not decode to exactly its unpacked size
  Count,                  // not a fault: the number of them
};

/// How the inspection commands call a refused package.
enum class FaultVerdict : uint8_t { Damaged, Truncated };

/// The number a reason shows in place of its '#'.
enum class FaultNumber : uint8_t {
  None,
  Entry,     // the entry's, from 1 (PackageLayout::faultEntry + 1)
  Block,     // the block's, from 1
  CodePage,  // the code page the record names
  Overrun,   // the bytes the contents end past the end of the file
};

struct FaultRow {
  Fault fault;
  FaultVerdict verdict;
  // What the stub cannot read, or could not write as it stands, it shows as
  // unreadable; a package whose bytes read but mean nothing sound is damaged.
  const char* stubMessage;  // msg::ErrorReadingFile or msg::PackageDamaged
  FaultNumber number;
  const char* reason;  // the inspection commands' words
};

namespace fault_table {

constexpr FaultVerdict Damaged = FaultVerdict::Damaged;
constexpr FaultVerdict Truncated = FaultVerdict::Truncated;
constexpr const char* Unreadable = msg::ErrorReadingFile;
constexpr const char* Damage = msg::PackageDamaged;

}  // namespace fault_table

/// One row a fault, in the order of Fault. Every fault of the block table is
/// damage to the stub: what holds the table must be the builder that wrote it.
constexpr FaultRow FaultTable[] = {
    {Fault::None, fault_table::Damaged, nullptr, FaultNumber::None, ""},
    {Fault::SettingsPastEnd, fault_table::Truncated, fault_table::Unreadable, FaultNumber::None,
     "the settings end past the end of the file"},
    {Fault::SettingsUnreadable, fault_table::Truncated, fault_table::Unreadable, FaultNumber::None,
     "the settings cannot be read"},
    {Fault::EntriesPastEnd, fault_table::Truncated, fault_table::Unreadable, FaultNumber::None,
     "the entries end past the end of the file"},
    {Fault::EntriesUnreadable, fault_table::Truncated, fault_table::Unreadable, FaultNumber::None,
     "the entries cannot be read"},
    {Fault::CodePageUnreadable, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the code page record cannot be read"},
    {Fault::CodePageNotUtf8, fault_table::Damaged, fault_table::Damage, FaultNumber::CodePage,
     "the code page record names code page #, not UTF-8 (65001)"},
    {Fault::NameUnterminated, fault_table::Damaged, fault_table::Unreadable, FaultNumber::Entry,
     "entry # has a name without its end"},
    {Fault::FolderUnterminated, fault_table::Damaged, fault_table::Unreadable, FaultNumber::Entry,
     "entry # has a folder without its end"},
    {Fault::NameUndecodable, fault_table::Damaged, fault_table::Damage, FaultNumber::Entry,
     "entry # has a name that is not valid in its code page"},
    {Fault::NameNotPlain, fault_table::Damaged, fault_table::Unreadable, FaultNumber::Entry,
     "entry # has a name that is no plain file name"},
    {Fault::FolderNotPlain, fault_table::Damaged, fault_table::Unreadable, FaultNumber::Entry,
     "entry # has a folder Windows refuses"},
    {Fault::TimeUnstorable, fault_table::Damaged, fault_table::Damage, FaultNumber::Entry,
     "entry # has a time Windows cannot store"},
    {Fault::ContentsPastEnd, fault_table::Truncated, fault_table::Unreadable, FaultNumber::Overrun,
     "the files' bytes end # bytes past the end of the file"},
    {Fault::CheckUnreadable, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the check record cannot be read"},
    {Fault::ContentsUnreadable, fault_table::Truncated, fault_table::Unreadable, FaultNumber::None,
     "the files' bytes cannot be read"},
    {Fault::CheckMismatch, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the check does not match the contents"},
    {Fault::CompressionUnknown, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the compression record names no compression this reads"},
    {Fault::BlocksPastEnd, fault_table::Truncated, fault_table::Damage, FaultNumber::None,
     "the block table ends past the end of the file"},
    {Fault::BlockTableReserved, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the block table's reserved field is not 0"},
    {Fault::BlockOffsetWrong, fault_table::Damaged, fault_table::Damage, FaultNumber::Block,
     "block # does not follow the block before it"},
    {Fault::BlockMethodUnknown, fault_table::Damaged, fault_table::Damage, FaultNumber::Block,
     "block # has an unknown method"},
    {Fault::BlockSizeWrong, fault_table::Damaged, fault_table::Damage, FaultNumber::Block,
     "block # has sizes no block can have"},
    {Fault::BlockDictionaryWrong, fault_table::Damaged, fault_table::Damage, FaultNumber::Block,
     "block # names no dictionary its method takes"},
    {Fault::BlockReserved, fault_table::Damaged, fault_table::Damage, FaultNumber::Block,
     "block # has reserved bytes that are not 0"},
    {Fault::BlocksSumWrong, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the blocks do not unpack to the entries' bytes"},
    {Fault::BlockUndecodable, fault_table::Damaged, fault_table::Damage, FaultNumber::Block,
     "block # does not decode to its size"},
    {Fault::EntryTableWrong, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the entry table's record does not hold"},
    {Fault::EntryTableUndecodable, fault_table::Damaged, fault_table::Damage, FaultNumber::None,
     "the entry table does not decode to its size"},
};

/// The stub's message for `fault` (not None), without the table: the stub
/// links none of the reasons.
const char* stubMessage(Fault fault);

namespace fault_table {

static constexpr bool holdsHash(const char* text) {
  for (; *text; ++text) {
    if (*text == '#') return true;
  }
  return false;
}

// Each row at its fault's place, with one of the two messages, and a '#' in
// its reason exactly when it shows a number.
static constexpr bool rowsSound() {
  for (size_t i = 1; i < sizeof FaultTable / sizeof FaultTable[0]; ++i) {
    const FaultRow& row = FaultTable[i];
    if (static_cast<size_t>(row.fault) != i) return false;
    if (row.stubMessage != Unreadable && row.stubMessage != Damage) return false;
    if (holdsHash(row.reason) != (row.number != FaultNumber::None)) return false;
  }
  return true;
}

static_assert(sizeof FaultTable / sizeof FaultTable[0] == static_cast<size_t>(Fault::Count),
              "one row a fault");
static_assert(static_cast<size_t>(Fault::Count) <= 32, "a fault is a bit of a mask");
static_assert(rowsSound(), "rows in the order of Fault, each with a stub message");

}  // namespace fault_table
