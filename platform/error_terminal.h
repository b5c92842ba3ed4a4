// Whether standard error reaches a person: a progress line is drawn only then.
#pragma once

namespace platform {

/// True when standard error is a terminal (Windows: a console).
bool errorIsTerminal();

}  // namespace platform
