// What the players chose in the menus, handed over to the records that play reads: each player's
// assembly from the selection entry in use, the slot data, the colour tables and the price, the
// machines' images for a two-player game, then the HUD's data set of the mode.
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/modes/records.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/text/part_records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/assembly/routines.h"

namespace lifted {
namespace {

constexpr i32 kSlots = AssemblyRecord::kSlotCount;
constexpr i32 kSelectionWord = 14;  // after the slots' words

// The slots' data blocks follow one another in both records, each copied on its own.
constexpr i32 kPlayerSlotBlocks = 0x8450, kAssemblySlotBlocks = 0x80;
constexpr u32 kSlotBlockBytes[kSlots] = {160, 176, 192, 208, 144, 208, 144,
                                         144, 144, 160, 160, 160, 144, 176};

// Four tables of five colours of three words, 0x40 apart in a table set; only the low byte of a
// word is kept.
constexpr i32 kColourTables = 4, kColours = 5, kColourWords = 3, kColourTableBytes = 0x40;

constexpr i32 kResultOnePlayer = 1, kResultTwoPlayers = 4, kResultTwoPlayersB = 9;
constexpr i32 kModeLink = 6;
constexpr u32 kSecondPlayerTextures = 0x600, kSecondPlayerPalettes = 0x40;

// The finish's places for each mode.
constexpr u32 kFirstSetUnlessOnePlayer = 0x202EEC, kSecondSet = 0x202F10, kThirdSet = 0x202F20;
constexpr u32 kNoSet = 0x202F28;
constexpr u32 kCommitStart = 0x200808, kCommitEnd = 0x202F80;
constexpr i64 kFirstSet = 0, kOnePlayerSet = 1;

// The slots' part numbers, the row's class and the selection's word, from the entry in use.
Ptr<i32> CommitSlots(Ptr<AssemblyRecord> assembly, Ptr<PlayerDataRecord> player) {
  const Ptr<i32> entry = player->class_file_rows[player->class_file_row.Load()];
  for (i32 slot = 0; slot < kSlots; ++slot) {
    LoopHead();
    assembly->part_ids[slot] = static_cast<i16>(entry.As<u16>()[2 * slot] + 1);
  }
  assembly->animation_set = static_cast<i16>(player->row_class + 1);
  assembly->option_flags = static_cast<u32>(entry[kSelectionWord].Load());
  return entry;
}

void CopySlotBlocks(Ptr<AssemblyRecord> assembly, Ptr<PlayerDataRecord> player) {
  i32 from = kPlayerSlotBlocks, to = kAssemblySlotBlocks;
  for (const u32 bytes : kSlotBlockBytes) {
    LoopHead();
    MoveBlock(assembly.As<void>(to), player.As<void>(from), bytes);
    from += static_cast<i32>(bytes), to += static_cast<i32>(bytes);
  }
}

void CopyColourTables(Ptr<AssemblyRecord> assembly, Ptr<u8> set) {
  for (i32 colour = 0; colour < kColours; ++colour) {
    for (i32 word = 0; word < kColourWords; ++word) {
      LoopHead();
      for (i32 table = 0; table < kColourTables; ++table) {
        const Ptr<u32> words = set.As<u32>(kColourTableBytes * table);
        assembly->colours[table][kColourWords * colour + word] =
            static_cast<u8>(words[kColourWords * colour + word]);
      }
    }
  }
}

struct UploadReturns {
  u32 first_parts, second_parts, first_image, second_image;
};

// Both machines' images in GS memory at once, the second player's above the first's.
void UploadBothMachines(const UploadReturns& returns) {
  LoadPartSetImages.From(returns.first_parts, 0, 0, 0);
  LoadPartSetImages.From(returns.second_parts, kSecondPlayerTextures, kSecondPlayerPalettes, 1);
  UploadMenuTexture.From(returns.first_image, PlayerData[0]->head, 0, 1, 0, 0);
  UploadMenuTexture.From(returns.second_image, PlayerData[1]->head, 0, 1, kSecondPlayerTextures,
                         kSecondPlayerPalettes);
}

i32 PriceOf(Ptr<i32> entry, Ptr<PlayerDataRecord> player, u32 return_address) {
  return SumPartStat36.From(return_address, entry,
                            (&player->class_text_pointers).As<Ptr<PartRecord>>());
}

// The second player's colour tables are always those of the first table set.
void CommitSecondPlayer(bool priced) {
  const Ptr<AssemblyRecord> assembly = &Assemblies[1];
  const Ptr<PlayerDataRecord> player = &PlayerData[1];
  const Ptr<i32> entry = CommitSlots(assembly, player);
  if (priced) assembly->price = PriceOf(entry, player, 0x202290);
  CopySlotBlocks(assembly, player);
  if (priced) {
    UploadBothMachines({0x202DEC, 0x202DFC, 0x202E14, 0x202E2C});
  } else {
    UploadBothMachines({0x202108, 0x202118, 0x202130, 0x202148});
  }
  CopyColourTables(assembly, player->entries[0]);
}

}  // namespace

// The game went on at whatever place of its own a mode's word named, the middle of a commit
// included: a word that is none of the finish's places loads no data set for the mode.
void CommitMenuSelections::Body() {
  MenuPack3000 = nullptr;
  const Ptr<AssemblyRecord> first = &Assemblies[0];
  const Ptr<PlayerDataRecord> player = &PlayerData[0];
  const Ptr<i32> entry = CommitSlots(first, player);
  first->price = PriceOf(entry, player, 0x2008E8);
  CopySlotBlocks(first, player);
  CopyColourTables(first, player->entries[player->class_file_row.Load()]);

  const i32 result = MenuResult;
  if (result == kResultOnePlayer) {
    PlayerData[1]->class_file_row = 0;
  } else if (result == kResultTwoPlayers) {
    CommitSecondPlayer(false);
  } else if (MenuMode != kModeLink && result == kResultTwoPlayersB) {
    CommitSecondPlayer(true);
    LoadSelectedItemRecord.From(0x202EB8);
  }

  CollectCheckFailures.From(0x202EC0, first);
  const i32 mode = MenuMode;
  if (static_cast<u32>(mode) < kFinishCases) {
    const u32 place = MenuFinishCases[mode];
    switch (place) {
      case kFirstSetUnlessOnePlayer:
        if (MenuResult == kResultOnePlayer) return PrepareHudImages(kOnePlayerSet);
        PrepareHudImages.From(0x202F08, kFirstSet);
        break;
      case kSecondSet: PrepareHudImages.From(0x202F18, 2); break;
      case kThirdSet: PrepareHudImages.From(0x202F28, 3); break;
      case kNoSet: break;
      default:
        if (place < kCommitStart || place >= kCommitEnd) return Self.JumpTo(place);
        break;
    }
  }
  if (MenuResult == kResultOnePlayer) PrepareHudImages(kOnePlayerSet);
}

}  // namespace lifted
