#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "base/utf8.h"
#include "platform/private_folder.h"
#include "platform/system_places.h"

namespace platform {

bool makePrivateFolder(char16_t* out, size_t room) {
  char16_t temporary[PrivateFolderRoom];
  if (!temporaryFolder(temporary, PrivateFolderRoom)) return false;
  std::string pattern = encodeUtf8(temporary) + "sfxXXXXXX";
  std::u16string made;
  if (!mkdtemp(&pattern[0]) || !decodeUtf8(pattern + "/", &made) || made.size() + 1 > room) {
    return false;
  }
  made.copy(out, made.size());
  out[made.size()] = u'\0';
  return true;
}

bool removeEmptyFolder(const char16_t* folder) { return rmdir(encodeUtf8(folder).c_str()) == 0; }

}  // namespace platform
