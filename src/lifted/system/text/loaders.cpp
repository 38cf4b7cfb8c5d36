// The loaders of settings, machine assemblies, a menu preset and the machine value table. Each
// block of values is applied only when all of it was read; a missing key leaves its target as it
// was. The binary files of the machine data are opened through the game's debug print, which
// opens nothing.
#include "lifted/flow/boot/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/menu/colour_screens/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/system/text/routines.h"

namespace lifted {

namespace {

inline constexpr i32 kNameBytes = 64;

Ptr<AssemblyRecord> AssemblyOf(i32 player) { return &Assemblies[player]; }

// Bit d for each decimal digit d of the value, counted from the last, that is not 0.
u32 DigitMask(i32 value) {
  u32 mask = 0;
  for (i32 digit = 0;; ++digit) {
    if (value % 10 != 0) mask |= 1u << digit;
    if (value >= -9 && value <= 9) break;
    value /= 10;
  }
  return mask;
}

}  // namespace

i32 LoadSettingsFile::Body(Ptr<char> name) {
  const Ptr<TextStream> stream = TextStreamOpen(name, 1);
  if (!stream) return 0;
  const struct {
    Ptr<char> key;
    i32 word;
  } words[] = {{SettingsKey0, 0}, {SettingsKey2, 2}, {SettingsKey3, 3}, {SettingsKey1, 1},
               {SettingsKey4, 4}, {SettingsKey5, 5}, {SettingsKey6, 6}};
  for (const auto& word : words) ReadKeyValues(stream, word.key, &SettingsWords[word.word], 1);
  const Local<i32> value;
  if (ReadKeyValues(stream, SettingsProfileFactorKey, value, 1) != 0) {
    const i8 uses = *value != 0 ? 1 : 0;
    PlayerProfiles[0]->uses_profile_factor = uses;
    PlayerProfiles[1]->uses_profile_factor = uses;
  }
  if (ReadKeyValues(stream, SettingsDigitMaskKey, value, 1) != 0) {
    SettingsWords[kSettingsDigitMask] = 0;
    const i32 digits = *value;
    if (digits != 0) SettingsWords[kSettingsDigitMask] = static_cast<i32>(DigitMask(digits));
  }
  TextStreamClose(stream);
  return 1;
}

// Copies a table of the game's data into its frame and counts the list down, doing nothing else.
void WalkValueList::Body(Ptr<i32>, i32 count) {
  const Local<u64[7]> copy;
  for (i32 i = 0; i < 7; ++i) copy[i] = ValueListTemplate[i];
  for (i32 left = count; left > 0; --left) {
  }
}

i32 LoadAssemblyFile::Body(Ptr<char> name, i32 player) {
  const Ptr<AssemblyRecord> assembly = AssemblyOf(player);
  // The same file holds the settings.
  if (player == 0) LoadSettingsFile(name);
  const Ptr<TextStream> stream = TextStreamOpen(name, 1);
  if (!stream) return 0;
  const Local<i32[AssemblyRecord::kSlotCount]> parts;
  const Local<i32[kAssemblyFlags]> flags;
  const Local<i32[kProfileFlags]> profile_flags;
  // Each read rewinds, so the keys may come in any order.
  const i32 part_count =
      ReadKeyValues(stream, AssemblyPartKeys[player], parts, AssemblyRecord::kSlotCount);
  const i32 flag_count = ReadKeyValues(stream, AssemblyFlagKeys[player], flags, kAssemblyFlags);
  const i32 profile_count = ReadKeyValues(stream, ProfileFlagsKey, profile_flags, kProfileFlags);
  TextStreamClose(stream);
  WalkValueList(parts, part_count);
  i32 result = 0;
  if (part_count == AssemblyRecord::kSlotCount) {
    for (i32 k = 0; k < AssemblyRecord::kSlotCount; ++k) {
      assembly->part_ids[k] = static_cast<i16>(parts[k]);
    }
    result = 1;
  }
  if (flag_count >= kAssemblyFlags) {
    assembly->option_flags = 0;
    for (i32 k = 0; k < kAssemblyFlags; ++k) {
      if (flags[k] != 0) assembly->option_flags = assembly->option_flags | 1u << k;
    }
  }
  if (profile_count >= kProfileFlags) {
    for (i32 k = 0; k < kProfileFlags; ++k) {
      if (profile_flags[k] != 0) {
        PlayerProfiles[player]->unlocked_flags =
            PlayerProfiles[player]->unlocked_flags | ProfileFlagEntries[k]->mask;
      }
    }
  }
  return result;
}

namespace {

// Reads `bytes` of the named file; false when it does not open.
bool ReadBinaryFile(Ptr<char> name, Ptr<void> destination, i32 bytes) {
  const i32 file = DebugPrint(name);
  if (file < 0) return false;
  FileIoRead(file, destination, bytes);
  FileIoClose(file);
  return true;
}

}  // namespace

// The file number names two binary files: the machine's data and its block of part numbers.
i32 LoadMachineDataFiles::Body(Ptr<char> name, i32 player) {
  const Ptr<MachineBlock> block = MachineBlockBuffer;
  const Ptr<char> key = MachineNumberKeys[player];
  const Ptr<TextStream> stream = TextStreamOpen(name, 1);
  if (!stream) return 0;
  const Local<i32> number;
  const Local<char[kNameBytes]> data_name;
  const Local<char[kNameBytes]> block_name;
  const Local<i32[AssemblyRecord::kSlotCount]> parts;
  const i32 found = ReadKeyValues(stream, key, number, 1);
  TextStreamClose(stream);
  if (found != 1) *number = 0;
  FormatString(data_name, MachineDataNameFormat, {*number});
  const Ptr<u8> data = Player0MachineData.As<u8>(-player * kMachineDataBytes);
  if (!ReadBinaryFile(data_name, data, kMachineDataBytes)) return -1;
  FormatString(block_name, MachineBlockNameFormat, {*number});
  if (!ReadBinaryFile(block_name, block, kMachineBlockBytes)) return -1;
  const Ptr<AssemblyRecord> assembly = AssemblyOf(player);
  for (i32 k = 0; k < AssemblyRecord::kSlotCount; ++k) {
    // Part numbers 0 to 99 become 1 to 100; the remainder keeps the sign.
    const i32 part = block->part_numbers[k] % 100 + 1;
    parts[k] = part;
    assembly->part_ids[k] = static_cast<i16>(part);
  }
  assembly->option_flags = block->option_flags;
  WalkValueList(parts, AssemblyRecord::kSlotCount);
  PrintFormat(MachineFlagsMessage, {assembly->option_flags.Load()});
  PrintFormat(MachineLevelMessage, {block->level.Load()});
  // Player 1's, whichever player was loaded.
  PlayerProfiles[1]->unk006 = static_cast<i16>(block->level.Load());
  return *number;
}

i32 LoadMenuPresetFile::Body(i32 preset_argument, Ptr<char> name) {
  const Local<i32> preset;
  *preset = -1;
  const Ptr<TextStream> stream = TextStreamOpen(name, 1);
  if (!stream) return 0;
  ReadKeyValues(stream, MenuPresetKey, preset, 1);
  TextStreamClose(stream);
  if (static_cast<u32>(*preset) >= kMenuPresets) return 0;
  SendColourPresetToGs(preset_argument, *preset);
  return 1;
}

// The first 161 lines that convert, from the start of the file.
i32 LoadValueTableFile::Body(Ptr<char> name) {
  const Ptr<TextStream> stream = TextStreamOpen(name, 1);
  if (!stream) return 0;
  const Local<i32[kMachineValues]> values;
  const i32 count = ReadKeyValuesAlt(stream, nullptr, values, kMachineValues);
  TextStreamClose(stream);
  if (count != kMachineValues) return 0;
  MoveBlock(MachineValueTable, values, kMachineValues * 4);
  return 1;
}

}  // namespace lifted
