// Start and end of the process-wide objects, for an entry point of our own.
#pragma once

/// Runs the constructors of the process-wide objects, in link order.
void runConstructors();
/// Runs the destructors registered while constructing, in reverse order.
void runDestructors();
