/*
 * Builds the messages that carry a number, a path or a reason; the texts without such parts are
 * constants in the header.
 */
#include "builder/inspect/inspect_texts.h"

namespace inspect_text {

std::string sameFileWarning(uint32_t earlier, uint32_t later, const std::string& target) {
  return "warning: entries " + std::to_string(earlier) + " and " + std::to_string(later) +
         " go to one file, " + target + "; the later one stands";
}

std::string entryNotWritable(uint32_t number) {
  return "entry " + std::to_string(number) + " cannot be written here; nothing written";
}

// The verdict becomes a std::string first, because two C strings cannot be joined with +.
std::string judgedUnsound(const char* verdict, const std::string& reason) {
  return std::string(verdict) + " (" + reason + "); nothing written";
}

std::string folderLeadsOutside(const std::string& folder, const std::string& name) {
  return "the folder \"" + folder + "\" of " + name + " leads outside the target; nothing written";
}

}  // namespace inspect_text
