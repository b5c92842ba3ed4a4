// Rewrites a file's version resource the way a build does:
//   sfx_patch_tool FILE [WORD VALUE]...   (WORD: name, version, company)
// Prints the failure message, if any, and exits 1 after one.
#include <locale.h>

#include "builder/files/shown_message.h"
#include "builder/pe/resource_change.h"
#include "common/reporter.h"

int main(int argc, char** argv) {
  setlocale(LC_ALL, "");
  Reporter report;
  if (argc < 2 || argc % 2 != 0) {
    report.setError("usage: sfx_patch_tool FILE [WORD VALUE]...");
    showMessage(report);
    return 2;
  }
  ResourceChange change(report, argv[1]);
  bool ok = !report.error;
  for (int i = 2; ok && i + 1 < argc; i += 2) ok = change.setString(argv[i], argv[i + 1]);
  ok = ok && change.update();
  if (report.error) {
    showMessage(report);
    return 1;
  }
  return ok ? 0 : 1;
}
