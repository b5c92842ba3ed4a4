// Showing a recorded message is the builder's alone (the stub shows its own on
// its console): here, beneath every builder library that shows one.
#pragma once

#include "common/reporter.h"

/// Prints the message recorded in `report` and a line end on standard output,
/// in the program's text, and lowers the flag. While a listener hears the
/// messages it prints nothing: the listener has said it already.
void showMessage(Reporter& report);
