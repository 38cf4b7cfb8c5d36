// The game's text data files: a buffered byte stream over the file client, a line reader with
// two-byte characters and comments, key lookup, and the loaders of settings, assemblies and value
// tables built on them. The game's opener yields no stream, so every loader stops at its first
// step; the rest runs whenever a stream is handed in.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/records/profile.h"

namespace lifted {

// Its address is the handle.
struct TextStream : Record {
  SIZE(0x1C);
  FIELD(0x00, file, i32);
  FIELD(0x04, unread, i32);
  FIELD(0x0C, line, i32);  // cleared by a rewind
  FIELD(0x10, next, Ptr<i8>);
  FIELD(0x14, buffer, Ptr<i8>);
  FIELD(0x18, buffer_size, i32);  // asked of every refill
};

inline constexpr i32 kTextEnd = 26;

// The shared line buffer holds the limit and two bytes more.
GLOBAL(0x4D9DDC, TextLineBuffer, Ptr<char>);
GLOBAL(0x4D9DE4, TextLineLimit, i32);
GLOBAL(0x4D9E00, TextValueFormat, char[]);
GLOBAL(0x4D9E08, TextValueFormatAlt, char[]);

// ---- Loaders

GLOBAL(0x499950, SettingsWords, i32[8]);
inline constexpr i32 kSettingsDigitMask = 7;
inline constexpr i32 kMachineValues = 161;
GLOBAL(0x499970, MachineValueTable, i32[kMachineValues]);

GLOBAL(0x4D2E48, SettingsKey0, char[]);
GLOBAL(0x4D2E58, SettingsKey2, char[]);
GLOBAL(0x4D2E68, SettingsKey3, char[]);
GLOBAL(0x4D9E10, SettingsKey1, char[]);
GLOBAL(0x4D2E78, SettingsKey4, char[]);
GLOBAL(0x4D2E88, SettingsKey5, char[]);
GLOBAL(0x4D2E98, SettingsKey6, char[]);
GLOBAL(0x4D2EA8, SettingsProfileFactorKey, char[]);
GLOBAL(0x4D2EB8, SettingsDigitMaskKey, char[]);

inline constexpr i32 kAssemblyFlags = 16, kProfileFlags = 11;
struct ProfileFlagEntry : Record {
  SIZE(8);
  FIELD(0, mask, u16);
};
GLOBAL(0x49B290, AssemblyPartKeys, Ptr<char>[2]);
GLOBAL(0x49B298, AssemblyFlagKeys, Ptr<char>[2]);
GLOBAL(0x4D3120, ProfileFlagsKey, char[]);
GLOBAL(0x49B2A0, ProfileFlagEntries, ProfileFlagEntry[kProfileFlags]);

inline constexpr i32 kMachineDataBytes = 0x2000, kMachineBlockBytes = 368;
// Player 1's lies below player 0's.
GLOBAL(0x441900, Player0MachineData, u8[kMachineDataBytes]);
struct MachineBlock : Record {
  FIELD(48, part_numbers, i16[AssemblyRecord::kSlotCount]);
  FIELD(76, option_flags, u16);
  FIELD(167, level, u8);
};
GLOBAL(0x4D9DD8, MachineBlockBuffer, Ptr<MachineBlock>);
GLOBAL(0x4D9E20, MachineNumberKeys, Ptr<char>[2]);
GLOBAL(0x4D3140, MachineDataNameFormat, char[]);
GLOBAL(0x4D3168, MachineBlockNameFormat, char[]);
GLOBAL(0x4D3190, MachineFlagsMessage, char[]);
GLOBAL(0x4D31A8, MachineLevelMessage, char[]);
GLOBAL(0x4D2FA8, ValueListTemplate, u64[7]);

inline constexpr i32 kMenuPresets = 11;
GLOBAL(0x4D31B8, MenuPresetKey, char[]);

// ---- Part data blocks

GLOBAL(0x4D9E28, PartFileNames, char[13][8]);
GLOBAL(0x4D31C8, PartFileNameFormat, char[]);

#include "lifted/system/text/routines.def"

}  // namespace lifted
