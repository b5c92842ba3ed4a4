// The three checks run by "test" and "build". Each prints one line per problem
// on standard output and returns whether the description passed; a scripted
// build takes the same problems as a list, to say where each one is.
#pragma once

#include <string>
#include <vector>

#include "builder/description/element_node.h"

struct DescriptionFault {
  std::string message;  // the line the check prints, without its end
  // The node at fault; for a missing element the block that lacks it, if any.
  const ElementNode* node;
};

/// Restricted values ("progress", "color") hold only allowed words.
bool checkValues();
std::vector<DescriptionFault> valueFaults();
/// Every required element occurs somewhere in the description.
bool checkRequiredElements();
std::vector<DescriptionFault> requiredElementFaults();
/// The first node of every element that needs a value has one.
bool checkRequiredValues();
std::vector<DescriptionFault> requiredValueFaults();
