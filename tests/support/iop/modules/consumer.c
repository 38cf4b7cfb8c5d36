// Uses provider.c's library. Its start result is the address of Call.

#include "imports.h"

IMPORTS(LIBRARY(powers) IMPORT(1, Cube) IMPORT(3, BehindTheEnd)
        LIBRARY(sysmem) IMPORT(9, QueryBlockTopAddress));
u32 Cube(u32 x), BehindTheEnd(u32 x), QueryBlockTopAddress(u32 x);

static u32 Call(u32 which, u32 x) {
  return which == 0 ? Cube(x) : which == 1 ? BehindTheEnd(x) : QueryBlockTopAddress(x);
}

void* Start(void) { return Call; }
