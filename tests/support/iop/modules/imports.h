// Import tables for the test modules: LIBRARY opens one, and each IMPORT adds a stub to it.
#pragma once

typedef unsigned u32;

#define IMPORTS(tables) \
  asm(".pushsection .imports, \"ax\"\n.balign 4\n" tables ".word 0, 0\n.popsection")
#define LIBRARY(name) ".word 0x41E00000, 0, 0\n1: .ascii \"" #name "\"\n.org 1b + 8\n"
#define IMPORT(index, name) \
  ".globl " #name "\n" #name ": .word 0x03E00008, 0x24000000 + " #index "\n"
