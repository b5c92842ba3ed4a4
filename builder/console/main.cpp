#include <locale.h>

int main() {
  setlocale(LC_ALL, "");
  return 0;
}
