#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "base/utf8.h"
#include "platform/program_start.h"

extern char** environ;

namespace platform {

bool runProgram(const char16_t* program, char16_t* commandLine, const char16_t* folder,
                uint32_t* exitCode) {
  std::string path = encodeUtf8(program);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !(st.st_mode & S_IXUSR)) return false;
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
