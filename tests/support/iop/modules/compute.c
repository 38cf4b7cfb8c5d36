// Its start result is the address of Compute.

#include "compute.h"

void* Start(void) { return Compute; }
