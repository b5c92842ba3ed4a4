/*
 * Folds each unit by a binary search in a table of runs, which must be sorted by their last unit.
 */
#include <algorithm>
#include <iterator>

#include "platform/upper_case.h"
#include "platform/upper_case_table.h"

namespace platform {

std::u16string upperCase(std::u16string text) {
  for (char16_t& unit : text) {
    auto run = std::lower_bound(std::begin(UpperRuns), std::end(UpperRuns), unit,
                                [](const UpperRun& r, char16_t u) { return r.last < u; });
    // Units between runs or off a run's step stay as they are.
    if (run != std::end(UpperRuns) && run->first <= unit && (unit - run->first) % run->step == 0) {
      unit = static_cast<char16_t>(unit + run->delta);
    }
  }
  return text;
}

}  // namespace platform
