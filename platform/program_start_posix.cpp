#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

bool fullPath(const char16_t* path, char16_t* out, uint32_t room) {
  std::u16string full = path;
  char here[4096];
  std::u16string folder;
  if (path[0] != u'/' && getcwd(here, sizeof here) && decodeUtf8(here, &folder)) {
    full = folder + u"/" + full;
  }
  if (full.size() >= room) return false;
  full.copy(out, full.size());
  out[full.size()] = u'\0';
  return true;
}

}  // namespace platform
