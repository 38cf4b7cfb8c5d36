// Moving a player's saved state between the image and the live records.
#include "lifted/flow/memory/save_image.h"

#include "lifted/flow/memory/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

constexpr i32 kWaitForReply = 1;
constexpr i32 kSetVolumeCommand = 0x30;
constexpr i32 kVolumeScale = 129;  // 127 becomes 0x3FFF.
constexpr i32 kNoStream = -1;

// Any player but the first has the second block.
Ptr<PlayerAuxBlock> AuxBlockOf(i32 player) {
  if (player != 0) return Player2AuxBlock;
  return Player1AuxBlock;
}

// The low half of the menus' word of the player.
i16 MenuWordOf(i32 player) {
  // Player 0's word is read from its own variable, not from PlayerMenuWords[0], so code that
  // changes one has to keep the other in step.
  const Ptr<i32> word = player != 0 ? &PlayerMenuWords[player] : &MenuWordOfPlayer0;
  return *word.As<i16>();
}

}  // namespace

void PackPlayerSaveImage::Body(Ptr<PlayerSaveImage> image, i32 player) {
  // The whole image is zeroed first, 0x2350 words or 0x8D40 bytes, because the copies below leave
  // gaps between the parts and those bytes must not keep old contents.
  ClearWords.From(0x103314, image, PlayerSaveImage::kWords);
  FlushCache.From(0x10331C, 0);
  // The live profile takes the menus' word too, not only the image.
  const i16 menu_word = MenuWordOf(player);
  // This has to come before the copy of the profile, which is what carries the word into the
  // image.
  PlayerProfiles[player]->menu_word = menu_word;
  CopyBytes.From(0x1033A8, image->profile, PlayerProfiles[player], SizeOf<PlayerProfileRecord>());

  const Ptr<PlayerDataRecord> data = PlayerData[player];
  for (i32 k = 0; k < PlayerDataRecord::kEntries; ++k) {
    LoopHead(0x1033E8);
    const Ptr<SaveImageEntry> entry = image->entries[k];
    CopyBytes.From(0x10340C, entry->part, data->parts[k], 0x3C);
    CopyBytes.From(0x103420, entry->tail, data->tails[k], 0x30);
    CopyBytes.From(0x103434, entry->entry, data->entries[k], 0x100);
    // The halfwords lie in an array of their own in the image, outside the entries.
    image->halfwords[k] = data->halfwords[k];
  }
  CopyBytes.From(0x103474, image->blocks[0], data->blocks[0], 0x400);
  CopyBytes.From(0x103488, image->blocks[1], data->blocks[1], 0x400);
  CopyBytes.From(0x10349C, image->blocks[2], data->blocks[2], 0x400);
  CopyBytes.From(player != 0 ? 0x1034D0 : 0x1034B8, image->aux, AuxBlockOf(player),
                 SizeOf<PlayerAuxBlock>());
  image->flag = data->flag;
  // The last part: 0x4420 bytes from 0x4920 end at 0x8D40, exactly the size of the image.
  CopyBytes.From(0x103500, image->head, data->head, 0x4420);
  // Writes the data cache back, so that a reader that goes past the cache, such as a DMA transfer,
  // finds the finished image in main memory.
  FlushCache(0);
}

// Mirrors PackPlayerSaveImage part by part, so a change to a size or place in one must be made in
// the other. The result is the profile's size without a sound state, -1 without a current track,
// and otherwise what setting the music's volume returns.
i32 UnpackPlayerSaveImage::Body(Ptr<PlayerSaveImage> image, i32 player) {
  FlushCache.From(0x10357C, 0);
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[player];
  CopyBytes.From(0x103598, profile, image->profile, SizeOf<PlayerProfileRecord>());
  if (player != 0) {
    PlayerMenuWords[player] = profile->menu_word;
  } else {
    // Both copies of player 0's word are set, since MenuWordOf reads the separate one when the
    // state is next packed.
    const i32 menu_word = PlayerProfiles[0]->menu_word;
    PlayerMenuWords[0] = menu_word;
    MenuWordOfPlayer0 = menu_word;
  }

  // The rest of each entry of the data record keeps what it held.
  const Ptr<PlayerDataRecord> data = PlayerData[player];
  for (i32 k = 0; k < PlayerDataRecord::kEntries; ++k) {
    LoopHead(0x103628);
    const Ptr<SaveImageEntry> entry = image->entries[k];
    CopyBytes.From(0x10364C, data->parts[k], entry->part, 0x3C);
    CopyBytes.From(0x103660, data->tails[k], entry->tail, 0x30);
    CopyBytes.From(0x103674, data->entries[k], entry->entry, 0x100);
    data->halfwords[k] = image->halfwords[k];
  }
  CopyBytes.From(0x1036B4, data->blocks[0], image->blocks[0], 0x400);
  CopyBytes.From(0x1036C8, data->blocks[1], image->blocks[1], 0x400);
  CopyBytes.From(0x1036DC, data->blocks[2], image->blocks[2], 0x400);
  CopyBytes.From(player != 0 ? 0x103710 : 0x1036F8, AuxBlockOf(player), image->aux,
                 SizeOf<PlayerAuxBlock>());
  data->flag = image->flag;
  CopyBytes.From(0x103740, data->head, image->head, 0x4420);
  FlushCache.From(0x103748, 0);

  // The loaded settings take effect at once.
  const Ptr<SoundState> sound = GetSoundState.From(0x103750);
  // The records are already restored here; only the volume changes are left out.
  if (!sound) return SizeOf<PlayerProfileRecord>();
  SoundDriverCall.From(0x103784, kWaitForReply, kSetVolumeCommand,
                       {profile->options->volume * kVolumeScale});
  const i32 stream = sound->current_track;
  if (stream == kNoStream) {
    LoopHead(0x1037D4);
    return -1;
  }
  // The music's volume is always the first player's.
  return SetSoundSequenceVolume(sound->track_stream[stream],
                                PlayerProfiles[0]->options->music_volume);
}

i32 ResetPlayerMenuWords::Body() {
  // MenuWordOfPlayer0 is not touched here, and it is the word that packing reads for player 0.
  PlayerMenuWords[0] = -1;
  PlayerMenuWords[1] = -1;
  return -1;
}

void ClearPlayer2AuxBlock::Body() { ClearWords(Player2AuxBlock, PlayerAuxBlock::kWords); }

}  // namespace lifted
