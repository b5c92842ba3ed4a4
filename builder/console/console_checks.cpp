// The checks of "test" and "build": one run of the checks, said on the console.
#include "builder/console/console_checks.h"

#include <stdio.h>

#include <string>

#include "builder/console/console_texts.h"
#include "builder/description/description_checks.h"

namespace {

class ConsoleFaults : public CheckListener {
 public:
  explicit ConsoleFaults(ConsoleSession& session) : session_(session) {}

  void fault(const DescriptionFault& fault) override {
    fputs(fault.message.c_str(), stdout);
    fputc('\n', stdout);
  }
  void folder(const FolderProblem& problem) override {
    session_.say(problem.fault, ("\"" + problem.folder + "\"").c_str());
  }

 private:
  ConsoleSession& session_;
};

}  // namespace

bool consoleChecks(ConsoleSession& session, FolderJudge folders) {
  ConsoleFaults faults(session);
  Checked checked = checkDescription(session.description, {folders, true}, faults);
  if (checked != Checked::Refused) {
    fputs(checked == Checked::Correct ? console_text::StructureCorrect
                                      : console_text::StructureNotCorrect,
          stdout);
  }
  fflush(stdout);
  return checked == Checked::Correct;
}
