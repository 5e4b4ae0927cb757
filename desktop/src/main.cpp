#include <cstdio>

// The window and its modes come with the desktop shell; until then the program only links.
int main() {
  std::fputs("TELMOR Corvel: the window is not built yet\n", stderr);
  return 2;
}
