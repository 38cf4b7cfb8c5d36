// Saves loaded from a card into the running game, and the game gathered into the image that is
// written: this game's own image for profile record 2, and the predecessor's saves for a player
// or for profile record 2. A loaded image is the player's data from outside: every part number
// and row index in it is checked before anything of it is taken over, and an image that fails is
// refused whole.
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/memory/save_image.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/option_pages/part_numbering.h"
#include "lifted/menu/option_pages/routines.h"
#include "lifted/menu/option_pages/save_checks.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

inline constexpr i32 kImageApplied = 0, kImageRefused = -1;
inline constexpr i32 kWriteBackCache = 0;
inline constexpr i32 kRecord2 = 2;
inline constexpr i32 kSlots = PlayerDataRecord::kEntries;
inline constexpr u32 kPartBytes = 0x3C, kTailBytes = 0x30, kEntryBytes = 0x100;
inline constexpr u32 kStockBytes = 0x400, kHeadBytes = 0x4420, kSettingsBytes = 130;
inline constexpr i32 kClassRows = 3;  // The rows of a player's class table.

inline constexpr i32 kWaitForReply = 1, kEffectsVolumeCommand = 0x30, kVolumePerLevel = 129;
inline constexpr i32 kNoTrack = -1;

// ---- Checks.

void ReadWords(Ptr<u8> block, i32 (&words)[kPartCategories]) {
  const Ptr<i32> source = block.As<i32>();
  for (i32 c = 0; c < kPartCategories; ++c) words[c] = source[c];
}

bool ClassRowFits(u8 row) { return row < kClassRows; }

// The assignment table names entries of the assignment screen's list of fourteen.
inline constexpr i32 kAssignableRows = 14;
bool AssignmentsFit(Ptr<u16> table) {
  for (i32 r = 0; r < kAssignableRows; ++r) {
    if (table[r] >= kAssignableRows) return false;
  }
  return true;
}

// The options screen keeps both levels at 127 or below, and they go to the sound driver as they
// are: a higher effects level would leave the range of the driver's command.
inline constexpr u8 kLoudestLevel = 127;
bool LevelsFit(Ptr<u8> options) {
  return options[0] <= kLoudestLevel && options[1] <= kLoudestLevel;
}

// The predecessor's part numbers must fit once they are renumbered.
bool ImportFits(Ptr<ImportSaveImage> image) {
  for (i32 k = 0; k < kSlots; ++k) {
    i32 source[kPartCategories];
    ReadWords(image->entries[k]->part, source);
    i32 words[kPartCategories];
    for (i32 c = 0; c < kPartCategories; ++c) words[c] = source[c];
    if (!ConvertPartWords(source, words) || !PartWordsFit(words)) return false;
  }
  return ClassRowFits(image->flag) && AssignmentsFit(image->button_actions) &&
         LevelsFit(image->settings);
}

// ---- Taking over.

// The loaded volumes take effect: the effects volume of the profile just loaded, and the music
// volume of the first profile, whichever was loaded.
void ApplyVolumes(Ptr<PlayerProfileRecord> profile) {
  FlushCache(kWriteBackCache);
  const Ptr<SoundState> sound = GetSoundState();
  if (!sound) return;
  SoundDriverCall(kWaitForReply, kEffectsVolumeCommand,
                  {profile->options->volume * kVolumePerLevel});
  const i32 track = sound->current_track;
  if (track == kNoTrack) return;
  SetSoundSequenceVolume(sound->track_stream[track], PlayerProfiles[0]->options->music_volume);
}

// The profile's fields that a predecessor's save does not carry are cleared: from the versus
// counts to the mission marks, but for the link choice.
struct ByteRange {
  u32 first, end;
};
inline constexpr ByteRange kClearedRanges[] = {{0x50, 0x8C}, {0x8D, 0x256}};

void TakeOverProfile(Ptr<PlayerProfileRecord> profile, Ptr<ImportSaveImage> image, F32 factor) {
  const i32 credits = image->credits;
  profile->credits = credits < 0 ? 0 : Trunc(ToFloat(credits) * factor);
  profile->unk004 = 0;
  profile->unk006 = static_cast<i16>(image->unk006.Load());
  profile->menu_word = -1;
  profile->missions_started = 0;
  profile->missions_accomplished = 0;
  for (i32 i = 0; i < 0x30; ++i) profile->unk010[i] = image->unk030[i];
  profile->unk40 = 0;
  profile->unlocked_flags = image->unlocked_flags;
  profile->hud_colour = static_cast<i8>(image->hud_colour.Load());
  profile->uses_profile_factor = static_cast<i8>(image->uses_profile_factor.Load());
  profile->versus_matches = 0;
  profile->versus_wins = 0;
  const Ptr<u8> bytes = profile.As<u8>();
  for (const ByteRange& range : kClearedRanges) {
    for (u32 i = range.first; i < range.end; ++i) bytes[static_cast<i32>(i)] = 0;
  }
  CopyBytes(profile->settings, image->settings, kSettingsBytes);
}

// The same steps for a player and for profile record 2; only the profile, the machine record
// and the credit factor differ.
void TakeOverImport(Ptr<ImportSaveImage> image, Ptr<PlayerProfileRecord> profile,
                    Ptr<PlayerDataRecord> data, F32 factor) {
  FlushCache(kWriteBackCache);
  ClearSavedMenuPair();
  TakeOverProfile(profile, image, factor);
  MenuWordOfPlayer0 = -1;
  ResetPlayerMenuWords();
  for (i32 k = 0; k < kSlots; ++k) {
    const Ptr<SaveImageEntry> entry = image->entries[k];
    CopyBytes(data->parts[k], entry->part, kPartBytes);
    ConvertMachinePartIndices(entry->part.As<i32>(), data->class_file_rows[k]);
    CopyBytes(data->tails[k], entry->tail, kTailBytes);
    CopyBytes(data->entries[k], entry->entry, kEntryBytes);
    data->halfwords[k] = image->halfwords[k];
  }
  ConvertPartStockTables(data->blocks.As<u8>(), image);
  GrantMissingParts(data->blocks.As<u8>());
  MemoryFill(Player1AuxBlock, 0, SizeOf<PlayerAuxBlock>());
  ClearPlayer2AuxBlock();
  data->flag = image->flag;
  CopyBytes(data->head, image->head, kHeadBytes);
  ApplyVolumes(profile);
}

}  // namespace

bool SaveImageFits(Ptr<PlayerSaveImage> image) {
  for (i32 k = 0; k < kSlots; ++k) {
    i32 words[kPartCategories];
    ReadWords(image->entries[k]->part, words);
    if (!PartWordsFit(words)) return false;
  }
  const Ptr<PlayerOptions> options = &image->profile->options;
  return ClassRowFits(image->flag) && AssignmentsFit(options->button_actions) &&
         LevelsFit(options.As<u8>());
}

// Answers -1, and changes nothing, for an image whose part numbers or row do not fit.
i32 ApplySaveImageRecord2::Body(Ptr<PlayerSaveImage> image) {
  if (!SaveImageFits(image)) return kImageRefused;
  FlushCache(kWriteBackCache);
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[kRecord2];
  CopyBytes(profile, image->profile, SizeOf<PlayerProfileRecord>());
  const i32 menu_word = profile->menu_word;
  PlayerMenuWords[0] = menu_word;
  MenuWordOfPlayer0 = menu_word;
  const Ptr<PlayerDataRecord> data = PlayerData[0];
  for (i32 k = 0; k < kSlots; ++k) {
    const Ptr<SaveImageEntry> entry = image->entries[k];
    CopyBytes(data->parts[k], entry->part, kPartBytes);
    CopyBytes(data->tails[k], entry->tail, kTailBytes);
    CopyBytes(data->entries[k], entry->entry, kEntryBytes);
    data->halfwords[k] = image->halfwords[k];
  }
  for (i32 t = 0; t < 3; ++t) CopyBytes(data->blocks[t], image->blocks[t], kStockBytes);
  CopyBytes(Player1AuxBlock, image->aux, SizeOf<PlayerAuxBlock>());
  data->flag = image->flag;
  CopyBytes(data->head, image->head, kHeadBytes);
  ApplyVolumes(profile);
  return kImageApplied;
}

// Profile record 2 takes the menus' word too, not only the image.
void GatherSaveImageRecord2::Body(Ptr<PlayerSaveImage> image) {
  ClearWords(image, PlayerSaveImage::kWords);
  FlushCache(kWriteBackCache);
  const Ptr<PlayerProfileRecord> profile = PlayerProfiles[kRecord2];
  profile->menu_word = *(&MenuWordOfPlayer0).As<i16>();  // Its low half.
  CopyBytes(image->profile, profile, SizeOf<PlayerProfileRecord>());
  const Ptr<PlayerDataRecord> data = PlayerData[0];
  for (i32 k = 0; k < kSlots; ++k) {
    const Ptr<SaveImageEntry> entry = image->entries[k];
    CopyBytes(entry->part, data->parts[k], kPartBytes);
    CopyBytes(entry->tail, data->tails[k], kTailBytes);
    CopyBytes(entry->entry, data->entries[k], kEntryBytes);
    image->halfwords[k] = data->halfwords[k];
  }
  for (i32 t = 0; t < 3; ++t) CopyBytes(image->blocks[t], data->blocks[t], kStockBytes);
  CopyBytes(image->aux, Player1AuxBlock, SizeOf<PlayerAuxBlock>());
  image->flag = data->flag;
  CopyBytes(image->head, data->head, kHeadBytes);
  FlushCache(kWriteBackCache);
}

// Answers -1, and changes nothing, for a save whose renumbered parts or row do not fit.
i32 ConvertAndApplySave::Body(Ptr<ImportSaveImage> image, i32 player) {
  if (!ImportFits(image)) return kImageRefused;
  TakeOverImport(image, PlayerProfiles[player], PlayerData[player], ImportCreditFactor);
  return kImageApplied;
}

// As ConvertAndApplySave for profile record 2 and the first player's machine record.
i32 ApplyImportImageRecord2::Body(Ptr<ImportSaveImage> image) {
  if (!ImportFits(image)) return kImageRefused;
  TakeOverImport(image, PlayerProfiles[kRecord2], PlayerData[0], ImportCreditFactorRecord2);
  return kImageApplied;
}

}  // namespace lifted
