#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "base/utf8.h"
#include "platform/program_start.h"

extern char** environ;

namespace platform {

bool runProgram(char16_t* commandLine, const char16_t* folder, uint32_t* exitCode) {
  std::string line = encodeUtf8(commandLine);
  if (folder) line = "cd '" + encodeUtf8(folder) + "' && " + line;
  const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  pid_t child;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
  *exitCode = static_cast<uint32_t>(WEXITSTATUS(status));
  return true;
}

}  // namespace platform
