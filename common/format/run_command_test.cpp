#include "common/format/run_command.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

TEST(RunCommand, ProgramPart) {
  struct Case {
    const char* command;
    const char* program;
  };
  const Case cases[] = {
      {"setup.exe", "setup.exe"},
      {"setup.exe /quiet", "setup.exe"},
      {"bin\\run.exe a b c", "bin\\run.exe"},
      {"My Setup.exe /q", "My"},  // no quotes: a blank ends the program
      {"C:\\Windows\\notepad.exe x.txt", "C:\\Windows\\notepad.exe"},
      {"", ""},
      {" setup.exe", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(c.command, runProgramLength(c.command)), c.program) << c.command;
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
