#include "stub/run_settings.h"

#include <stddef.h>
#include <string.h>

namespace {

bool hasKey(const SettingRecord& record, const char* key) {
  return strncmp(record.key, key, SettingKeyRoom) == 0;
}

void appendValue(const SettingRecord& record, Text* out) {
  size_t n = 0;
  while (n < SettingValueRoom && record.value[n]) ++n;
  out->append(record.value, n);
}

bool yes(const SettingRecord& record) {
  return strncmp(record.value, YesValue, SettingValueRoom) == 0;
}

}  // namespace

void readRunSettings(const RecordList<SettingRecord>& settings, RunSettings* out) {
  for (const SettingRecord& record : settings) {
    if (hasKey(record, ExtractKey)) {
      out->extractGiven = true;
      appendValue(record, &out->extract);
    }
    if (hasKey(record, RunKey)) appendValue(record, &out->run);
    if (hasKey(record, TemporaryKey)) out->temporary = yes(record);
    if (hasKey(record, SwitchesKey)) out->switches = yes(record);
    if (hasKey(record, PlacesKey)) out->places = yes(record);
  }
}
