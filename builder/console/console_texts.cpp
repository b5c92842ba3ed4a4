#include "builder/console/console_texts.h"

namespace console_text {

std::string absoluteWithOutputDir(const std::string& name) {
  return "Package name \"" + name + "\" is absolute: with --output-dir it must be relative";
}

std::string packageFolderRefused(const std::string& folder, const char* problem) {
  return "Package folder \"" + folder + "\": " + problem;
}

std::string stringRunsOn(uint32_t line) {
  return "the string that starts on line " + std::to_string(line) +
         " runs on past the end of that line: is its closing \" missing?";
}

std::string valueInQuotes(const std::string& value) {
  return "a value goes in double quotes: \"" + value + "\"";
}

std::string didYouMean(const char* meant) { return std::string("did you mean \"") + meant + "\"?"; }

std::string folderWantsBackSlash(const std::string& folder) {
  return "a folder ends with a back slash: \"" + folder + "\\\"";
}

std::string notTogether(const char* first, const char* second) {
  return std::string(second) + " does not go with " + first;
}

std::string versionFills(const std::string& version, const std::string& filled) {
  return "version \"" + version + "\" fills from the right: the file version is " + filled;
}

}  // namespace console_text
