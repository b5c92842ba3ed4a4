#include <string.h>
#include <windows.h>

#include "platform/output_file.h"

namespace platform {
namespace {

const WCHAR* wide(const char16_t* path) { return reinterpret_cast<const WCHAR*>(path); }
WCHAR* wide(char16_t* path) { return reinterpret_cast<WCHAR*>(path); }

// Zero means "leave as is" to the system: a file without bits is a normal one.
DWORD creatable(uint32_t attributes) {
  DWORD bits = attributes & FileBits;
  return bits ? bits : FILE_ATTRIBUTE_NORMAL;
}

// A folder of ours, `~sfx.tmp`, in the file's own folder or in one above it
// on its volume, is where each file is written as `~sfx.tmp` and renamed into
// place through its handle: under Wine a name that is not there costs a scan
// of its folder, and a file made beside its final name would cost two, the
// rename's being the only one here; one folder of ours for a tree spares the
// two calls that make and remove it wherever the files hop to another folder.
// The rename names the target in the system's own form, "\??\" and the full
// path, which with "\\?\" in place of "\??\" names our folder too, however long.
constexpr DWORD Room = 1200;              // units of a full path and the temporary names
constexpr DWORD OursLength = 8;           // "~sfx.tmp", for the folder and the file in it
constexpr UINT Interrupted = 0xC000013A;  // STATUS_CONTROL_C_EXIT

// In one object, reached through one call: its address is in the code once
// rather than once a use (and each would need a relocation).
struct Outputs {
  HANDLE volatile pending;    // the file being written; null when none
  LONG volatile stopping;     // the console's handler ends the program
  bool watching;              // the console's handler is on
  DWORD oursEnd;              // units of our folder in `ours`; 0 when none is made
  uint32_t tree;              // the tree our folder serves; 0 for a folder's own
  FILE_RENAME_INFO renaming;  // FileName: the target, while a file is written
  char16_t rest[Room];
  char16_t ours[Room];  // "\\?\" form of the file in our folder
};
Outputs outputs;

[[gnu::noinline]] Outputs& state() { return outputs; }

char16_t* targetName(Outputs& o) { return reinterpret_cast<char16_t*>(o.renaming.FileName); }

// One place for each call the writes make more than once: a call's site costs
// a relocation.
[[gnu::noinline]] bool setInfo(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, void* info,
                               DWORD size) {
  return SetFileInformationByHandle(file, kind, info, size) != FALSE;
}

// The writing thread, once the console's handler is at work, which ends the
// program: a wait on the thread's own pseudo-handle, -2, never over.
[[gnu::noinline]] void awaitTheEnd(Outputs& o) {
  if (o.stopping) WaitForSingleObject(reinterpret_cast<HANDLE>(-2), INFINITE);
}

bool close(HANDLE file) { return CloseHandle(file) != FALSE; }

void discard(HANDLE file) {
  FILE_DISPOSITION_INFO gone = {TRUE};
  setInfo(file, FileDispositionInfo, &gone, sizeof gone);
  close(file);
}

// Our folder goes once it holds no file.
[[gnu::noinline]] void removeOurs(Outputs& o) {
  if (o.oursEnd == 0) return;
  o.ours[o.oursEnd] = u'\0';  // the folder, without its file
  o.oursEnd = 0;
  RemoveDirectoryW(wide(o.ours));
}

// Another thread, while the writing one goes on: the file being written goes
// (the writing thread, failing, waits for the end rather than report it; one
// being renamed is the writing thread's and gets its name or stays ours), and
// the program ends without the C library's exit, which could wait for a lock
// the writing thread holds.
BOOL WINAPI onConsoleEnd(DWORD) {
  Outputs& o = state();
  o.stopping = 1;
  HANDLE file = InterlockedExchangePointer(const_cast<HANDLE*>(&o.pending), nullptr);
  if (file) discard(file);
  removeOurs(o);
  TerminateProcess(reinterpret_cast<HANDLE>(-1), Interrupted);
  return TRUE;
}

// The target's full path in the system's form at targetName(): a drive's
// "C:\" gets "\??\" before it, "\\?\" becomes "\??\", a share's "\\server\"
// becomes "\??\UNC\server\" (the entry rules refuse a device's "\\.\"). The
// units of its folder, up to its last separator; 0 when it is too long.
DWORD fullTarget(Outputs& o, const char16_t* path) {
  char16_t* name = targetName(o);
  char16_t* full = name + 6;
  WCHAR* base = nullptr;
  // Room left for our folder and its file beside the folder's name.
  constexpr DWORD Fits = Room - 6 - 2 * OursLength - 2;
  DWORD n = GetFullPathNameW(wide(path), Fits, wide(full), &base);
  if (n == 0 || n >= Fits) return 0;  // an entry's path ends in its name: `base` is set
  char16_t* start = full - 4;
  if (full[1] == u'\\') {
    start = full;
    if (full[2] != u'?' || full[3] != u'\\') {
      start = full - 6;
      start[4] = u'U', start[5] = u'N', start[6] = u'C';
    }
  }
  start[0] = start[3] = u'\\';
  start[1] = start[2] = u'?';
  DWORD lead = static_cast<DWORD>(full - start);
  memmove(name, start, 2 * (n + lead) + 2);  // and its end: Wine reads up to it
  o.renaming.FileNameLength = 2 * (n + lead);
  o.renaming.ReplaceIfExists = TRUE;
  return static_cast<DWORD>(reinterpret_cast<char16_t*>(base) - full) + lead;
}

// Our folder, made at the first `at` units of the target's name for files of
// `tree`: whatever was ours goes.
bool makeOurs(Outputs& o, DWORD at, uint32_t tree) {
  removeOurs(o);
  char16_t* ours = o.ours;
  memmove(ours, targetName(o), 2 * at);
  // "~sfx.tmp" and its end, a pair of units at a time: no constant to point at.
  using Pair = uint32_t __attribute__((may_alias, aligned(2)));
  Pair* name = reinterpret_cast<Pair*>(ours + at);
  name[0] = 0x0073007E, name[1] = 0x00780066, name[2] = 0x0074002E, name[3] = 0x0070006D;
  ours[at + OursLength] = u'\0';
  ours[1] = u'\\';
  if (!makeFolderLevel(ours)) return false;
  o.tree = tree;
  // The file in it takes the folder's name, up to its end.
  DWORD end = o.oursEnd = at + OursLength;
  memmove(ours + end + 1, ours + at, 2 * OursLength + 2);
  ours[end] = u'\\';
  return true;
}

// The file in our folder for the target at targetName(), its folder the first
// `folder` units. Our folder is in that folder or, for a file of a tree, in
// the deepest folder that holds the tree's files so far; the one made for
// earlier files serves when it is there.
HANDLE openOurs(Outputs& o, DWORD folder, uint32_t tree) {
  const char16_t* target = targetName(o);
  DWORD end = o.oursEnd - OursLength;  // none made: no end
  DWORD same = 2;                      // past "\\?\" and "\??\"
  while (same < folder && same < end && o.ours[same] == target[same]) ++same;
  DWORD at = folder;
  if (tree && tree == o.tree) {
    for (at = same; target[at - 1] != u'\\';) --at;
  }
  bool there = same >= at && end == at;
  for (;; at = folder, there = false) {
    if (there || makeOurs(o, at, tree)) {
      HANDLE made = CreateFileW(wide(o.ours), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (made != INVALID_HANDLE_VALUE) return made;
    }
    // One above may refuse it (a root, say, or a file of our name there):
    // the file's own folder then.
    if (at == folder) return INVALID_HANDLE_VALUE;
  }
}

HANDLE handleOf(intptr_t file) { return reinterpret_cast<HANDLE>(file); }

bool renameOver(Outputs& o, HANDLE file) {
  return setInfo(file, FileRenameInfo, &o.renaming, sizeof o.renaming + o.renaming.FileNameLength);
}

}  // namespace

bool makeFolderLevel(const char16_t* folder) {
  return CreateDirectoryW(wide(folder), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

intptr_t createOutput(const char16_t* path, uint32_t tree) {
  Outputs& o = state();
  if (!o.watching) o.watching = SetConsoleCtrlHandler(onConsoleEnd, TRUE) != FALSE;
  awaitTheEnd(o);
  DWORD folder = fullTarget(o, path);
  if (folder == 0) return NoOutput;
  HANDLE made = openOurs(o, folder, tree);
  if (made == INVALID_HANDLE_VALUE) return NoOutput;
  o.pending = made;
  return reinterpret_cast<intptr_t>(made);
}

bool writeOutput(intptr_t file, const uint8_t* bytes, uint32_t n) {
  DWORD written = 0;
  return WriteFile(handleOf(file), bytes, n, &written, nullptr) && written == n;
}

bool stampOutput(intptr_t file, int64_t modified, uint32_t attributes) {
  // 100-nanosecond units since 1601-01-01; the caller keeps to the storable range.
  constexpr int64_t SecondsFrom1601To1970 = 11644473600LL;
  FILE_BASIC_INFO basic = {};
  basic.LastWriteTime.QuadPart = (modified + SecondsFrom1601To1970) * 10000000LL;
  basic.FileAttributes = creatable(attributes);
  return setInfo(handleOf(file), FileBasicInfo, &basic, sizeof basic);
}

bool placeOutput(intptr_t file, const char16_t* path) {
  Outputs& o = state();
  // Taken back from the console's handler; gone when the handler has it.
  if (!InterlockedExchangePointer(const_cast<HANDLE*>(&o.pending), nullptr)) awaitTheEnd(o);
  HANDLE own = handleOf(file);
  bool placed = renameOver(o, own);
  // A read-only file refuses to be replaced: only now, its successor whole, may
  // it lose its bits (and it stays without them if the rename fails again).
  if (!placed) placed = setFileBits(path, 0) && renameOver(o, own);
  if (placed) close(own);
  o.pending = placed ? nullptr : own;
  return placed;
}

[[gnu::noinline]] void discardOutput(intptr_t file) {
  Outputs& o = state();
  awaitTheEnd(o);
  o.pending = nullptr;
  discard(handleOf(file));
}

void endOutputs() { removeOurs(state()); }

[[gnu::noinline]] bool setFileBits(const char16_t* path, uint32_t attributes) {
  return SetFileAttributesW(wide(path), creatable(attributes)) != FALSE;
}

uint32_t fileBits(const char16_t* path) { return GetFileAttributesW(wide(path)); }

}  // namespace platform
