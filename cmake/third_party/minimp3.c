#define MINIMP3_IMPLEMENTATION
#include <minimp3_ex.h>
