#include "common/format/run_command.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

// The packaged paths of the cases below.
const char* const Files[] = {"setup.exe", "My Setup.exe", "bin\\run.exe", "tool", nullptr};

bool packaged(void*, const char* path, size_t n) {
  for (const char* const* file = Files; *file; ++file) {
    if (strlen(*file) == n && strncmp(*file, path, n) == 0) return true;
  }
  return false;
}

TEST(RunCommand, ProgramPart) {
  struct Case {
    const char* command;
    const char* program;
  };
  const Case cases[] = {
      {"setup.exe", "setup.exe"},
      {"setup.exe /quiet", "setup.exe"},
      {"My Setup.exe /q", "My Setup.exe"},  // a blank inside a packaged name
      {"My Setup.exe", "My Setup.exe"},
      {"bin\\run.exe a b c", "bin\\run.exe"},
      {"tool setup.exe", "tool"},  // the longest packaged part wins: not "tool setup.exe"
      {"missing.exe /q", "missing.exe"},
      {"My Other.exe", "My"},  // nothing packaged: up to the first blank
      {"C:\\Windows\\notepad.exe x.txt", "C:\\Windows\\notepad.exe"},
      {"", ""},
      {" setup.exe", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.command, runProgramLength(c.command, packaged, nullptr)), c.program)
        << c.command;
  }
}

TEST(RunCommand, AbsolutePrograms) {
  struct Case {
    const char* program;
    bool places;
    bool absolute;
  };
  const Case cases[] = {
      {"setup.exe", false, false},
      {"bin\\setup.exe", true, false},
      {"\\\\server\\share\\setup.exe", false, true},
      {"\\Tools\\setup.exe", false, true},
      {"C:\\setup.exe", false, true},
      {"d:setup.exe", false, true},
      {"%WINDIR%\\notepad.exe", true, true},
      {"%WINDIR%\\notepad.exe", false, false},  // without places a percent sign is a name
      {"%NOPLACE%\\x.exe", true, false},
      {"1:\\x.exe", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runProgramAbsolute(c.program, strlen(c.program), c.places), c.absolute) << c.program;
  }
}

}  // namespace
