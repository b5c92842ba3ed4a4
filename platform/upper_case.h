// File names as Windows compares them: without case, each UTF-16 unit folded
// to one upper-case unit, as the file system's own table folds it.
#pragma once

#include <string>

namespace platform {

/// `text` with every unit in upper case: one unit for one, surrogates and
/// units without a one-unit upper case as they are.
std::u16string upperCase(std::u16string text);

}  // namespace platform
