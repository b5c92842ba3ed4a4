// What the installer's words put into a package: the records the stub runs
// by, the stub asking for the rights, and the refusal of a program to run
// that the package does not carry.
#pragma once

#include <vector>

#include "builder/description/install_words.h"
#include "common/format/package_format.h"
#include "common/reporter.h"
#include "platform/embedded_stub.h"

/// The records of `words`, in the order they stand after the interface
/// records: the installer's folder and the command line, each cut into
/// pieces of PieceRoom bytes (an empty folder: one empty record), then one
/// "yes" record for each of temporary, switches and places. None when the
/// words ask for nothing the stub does.
std::vector<SettingRecord> installRecords(const InstallWords& words);

/// False, with the message recorded in `report` (its subject the run value, so that a
/// scripted build says where it is), when the program of "run" is given by
/// a relative path and none of `entries` (their `name` the source path)
/// installs it under the installer's folder.
bool runProgramPackaged(Reporter& report, const InstallWords& words,
                        const std::vector<FileEntry>& entries);

/// The stub a package of `words` starts with: the embedded one, or its bytes
/// in `storage` with the manifest asking for the installer's rights. False,
/// with the failure recorded in `report` (naming `shownName`), when they
/// cannot be set.
bool stubForRights(Reporter& report, const InstallWords& words, const char* shownName,
                   std::vector<uint8_t>* storage, platform::StubImage* stub);
