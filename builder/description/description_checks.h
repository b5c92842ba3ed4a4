// The checks of a description and the one order "test", "build" and
// `sfxbuild FILE` run them in: the restricted values, the folders (where the
// run asks for them), the required elements, the required values. Each run
// says its faults its own way through a listener: the console prints them,
// a scripted build says each at its line.
#pragma once

#include <string>
#include <vector>

#include "builder/description/element_node.h"
#include "builder/description/folder_values.h"

class Description;

struct DescriptionFault {
  std::string message;  // the line the console prints, without its end
  // The node at fault; for a missing element the block that lacks it, if any.
  const ElementNode* node;
};

/// Restricted values ("progress", "color", "compression") hold only allowed words.
std::vector<DescriptionFault> valueFaults(const Description& doc);
/// Every required element occurs somewhere in the description.
std::vector<DescriptionFault> requiredElementFaults(const Description& doc);
/// The first node of every element that needs a value has one.
std::vector<DescriptionFault> requiredValueFaults(const Description& doc);

/// Hears each fault of a run of the checks as it is found.
class CheckListener {
 public:
  virtual ~CheckListener() = default;
  /// A fault of the values or of the structure.
  virtual void fault(const DescriptionFault& fault) = 0;
  /// A folder value the run's judge finds unfit.
  virtual void folder(const FolderProblem& problem) = 0;
};

/// What a run of the checks found.
enum class Checked {
  Refused,    // a value or a folder is unfit: nothing is said of the structure
  Incorrect,  // the structure lacks an element or a value
  Correct,
};

struct CheckPlan {
  FolderJudge folders;  // judges the folder values; null: no folder check
  bool stopAtFault;     // a stage with a fault ends the run, as on the console
};

/// Runs the checks of `doc` in their order, telling `listener` of each fault.
/// With `plan.stopAtFault` the first stage with a fault is the last run.
Checked checkDescription(const Description& doc, const CheckPlan& plan, CheckListener& listener);
