// The network configuration that opening hands to the network client, and the game's texts that
// fill it.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

GLOBAL(0x4C4180, NetStatusWord, i32);  // written by the IOP's network module

// Handed whole to the network module; the texts hold what their names say only to it.
struct NetConfigRecordLayout : Record {
  SIZE(0xA20);
  FIELD(0x000, text0, char[256]);
  FIELD(0x100, text1, char[256]);
  FIELD(0x200, text2, char[256]);
  FIELD(0x300, text3, char[256]);
  FIELD(0x400, text4, char[256]);
  FIELD(0x500, text5, char[256]);
  FIELD(0x600, text6, char[128]);
  FIELD(0x680, text7, char[128]);
  FIELD(0x700, text8, char[128]);
  FIELD(0x780, text9, char[128]);
  FIELD(0x800, text10, char[64]);
  FIELD(0x840, text11, char[64]);
  FIELD(0x880, text12, char[64]);
  FIELD(0x8C0, config_text_a, char[64]);
  FIELD(0x900, config_text_b, char[64]);
  FIELD(0x940, text13, char[64]);
  FIELD(0x980, config_word, i32);
  FIELD(0x984, word1, i32);
  FIELD(0x988, word2, i32);
  FIELD(0x98C, word3, i32);
  FIELD(0x990, word4, i32);
  FIELD(0x994, text14, char[64]);
  FIELD(0x9D4, byte0, u8);
  FIELD(0x9D5, byte1, u8);
  FIELD(0x9D6, text15, char[64]);
  FIELD(0xA16, byte2, u8);
  FIELD(0xA17, byte3, u8);
  FIELD(0xA18, byte4, u8);
  FIELD(0xA19, byte5, u8);
  FIELD(0xA1A, config_flag, u8);
};
GLOBAL(0x4C4240, NetConfigRecord, NetConfigRecordLayout);
GLOBAL(0x4C4C60, ConnectionA, i32);
GLOBAL(0x4C4C64, ConnectionB, i32);
GLOBAL(0x4C4C68, ConnectStep, i8);
GLOBAL(0x4C4C70, InterfaceInfo2, char[256]);
GLOBAL(0x4C4D70, InterfaceInfo3, char[256]);

// The game's texts, by the use opening makes of them.
GLOBAL(0x4D3C50, NetNoText, char[]);          // the empty setting
GLOBAL(0x4D3C58, NetConfigText12, char[8]);   // copied 8 bytes long
GLOBAL(0x4D3C60, NetConfigText6, char[11]);   // copied 11 bytes long, also into text 8
GLOBAL(0x4D3C70, NetConfigText7, char[10]);   // copied 10 bytes long, also into text 9
GLOBAL(0x4D3C80, NetNameNode1, char[15]);     // 15 bytes; the name node 1 connects under
GLOBAL(0x4D3C90, NetNameNode0, char[15]);     // 15 bytes; the name node 0 connects under
GLOBAL(0x4D3CA0, NetConfigSuffix, char[]);    // appended to text 13
GLOBAL(0x4D3CA8, NetConfigText11, char[12]);  // copied 12 bytes long on node 1
GLOBAL(0x4D3CB8, InterfacePrefix, char[3]);   // the answer to query 0 of a usable interface
GLOBAL(0x4D3CC0, InterfaceClass0, char[12]);  // the answers to query 1 by class
GLOBAL(0x4D3CD0, InterfaceClass1, char[11]);
GLOBAL(0x4D3CE0, InterfaceClass2, char[10]);
GLOBAL(0x4D3CF0, InterfaceQueryFailed, char[]);  // format: the error

}  // namespace lifted
