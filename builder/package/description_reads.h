// Reading the description the way the package builder does: select an element
// through the cursor, then walk its children.
#pragma once

#include <stdint.h>

#include <string>

#include "builder/description/description.h"

/// Selects the first element named `element` in the block where elements of
/// `code` belong. False when there is none.
bool selectElement(Description& doc, int32_t code, const char* element);

/// The value of the first child named `child` of the element selected as in
/// selectElement. False, `value` untouched, when the element or child is missing.
bool firstChildValue(Description& doc, int32_t code, const char* element, const char* child,
                     std::string* value);
