// The three checks run by "test" and "build". Each prints one line per problem
// on standard output and returns whether the description passed.
#pragma once

/// Restricted values ("progress", "color", "compression") hold only allowed words.
bool checkValues();
/// Every required element occurs somewhere in the description.
bool checkRequiredElements();
/// The first node of every element that needs a value has one.
bool checkRequiredValues();
