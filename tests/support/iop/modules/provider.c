// Prints its arguments and offers the library "powers".

#include "imports.h"

// Start prints through stdio, then registers kPowers with loadcore, after which other modules can
// import its functions by slot number.
IMPORTS(LIBRARY(stdio) IMPORT(4, printf)
        LIBRARY(loadcore) IMPORT(6, RegisterLibraryEntries));
int printf(const char* format, ...);
int RegisterLibraryEntries(const void* table);

static u32 Square(u32 x) { return x * x; }
static u32 Cube(u32 x) { return x * x * x; }

// Slots count from 0. The null in slot 2 ends the list, so the Square in slot 3 lies beyond it.
static const struct {
  u32 header[3];
  char name[8];
  u32 (*functions[4])(u32);
} kPowers = {{0}, "powers", {Square, Cube, 0, Square}};

int Start(int count, char** arguments) {
  for (char** argument = arguments; *argument; ++argument) printf("argument <%s>\n", *argument);
  RegisterLibraryEntries(&kPowers);
  return count;
}
