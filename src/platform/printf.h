#pragma once

// Has the compiler check a function's format string. MinGW's plain "printf" would mean the dialect
// of Microsoft's C library, which this program does not use.
#ifdef _WIN32
#define GV2_PRINTF(string, first) __attribute__((format(gnu_printf, string, first)))
#else
#define GV2_PRINTF(string, first) __attribute__((format(printf, string, first)))
#endif
