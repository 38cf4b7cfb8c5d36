// What each pass of the main loop clears: the game's state areas and the player profiles.
#include "lifted/flow/memory/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/card_pages/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"

namespace lifted {
namespace {

struct ClearedArea {
  u32 address;
  u32 words;
};

// The first player's camera, the game state block, the first player's block of 3200 words, a
// further state block, the task pool, two blocks of the mission runtime, the effects' work area.
constexpr ClearedArea kStateAreas[] = {
    {0x2FC800, 0x40},   {0x2FD2F0, 0x80}, {0x2FD4F0, 0xC80}, {0x3006F0, 0x640},
    {0x342900, 0xC000}, {0x3A2900, 8},    {0x3A2920, 8},     {0x3A5180, 0x8000},
};
constexpr u32 kStateAreaReturns[] = {0x1030B0, 0x1030C0, 0x1030D0, 0x1030E0,
                                     0x1030F0, 0x103100, 0x103110};

constexpr i32 kStartingCredits = 100000;
constexpr u8 kFullVolumeLevel = 0x7F;
constexpr u8 kMusicVolume = 0x50;
constexpr i32 kSetVolumeCommand = 0x30;
constexpr i32 kFullVolume = 0x3FFF;
constexpr u32 kProfileWords = 0x640;  // Eight profiles.
constexpr u32 kFourProfileWords = 0x320;

GLOBAL(0x4C95D8, VectorFormat, char[]);

}  // namespace

void ResetGameStateAreas::Body() {
  for (u32 i = 0; i < 7; ++i) {
    ClearWords.From(kStateAreaReturns[i], Ptr<void>(kStateAreas[i].address), kStateAreas[i].words);
  }
  ClearWords(Ptr<void>(kStateAreas[7].address), kStateAreas[7].words);
}

void ResetPlayerProfiles::Body() {
  const Ptr<PlayerProfileRecord> first = PlayerProfiles[0];
  const Ptr<PlayerProfileRecord> second = PlayerProfiles[1];
  ClearWords.From(0x10314C, first, kProfileWords);
  ResetAssignmentTable.From(0x103154, first->options);
  ResetAssignmentTable.From(0x10315C, second->options);
  second->options->volume = kFullVolumeLevel;
  first->credits = kStartingCredits;
  second->options->show_messages = 1;
  second->options->music_volume = kMusicVolume;
  second->options->vibration = 0;
  first->options->volume = kFullVolumeLevel;
  first->options->music_volume = kMusicVolume;
  first->options->sound_variant = 1;
  first->options->show_messages = 1;
  first->options->vibration = 0;
  first->unk40 = 0;
  second->options->sound_variant = 1;
  MenuInitialised = 0;  // The menu starts afresh.
  SoundDriverCall(1, kSetVolumeCommand, {kFullVolume});
}

// As the profiles after a reset, but the first keeps its settings and the counter at +6 goes on.
void ResetProfilesKeepOptions::Body() {
  const Ptr<PlayerProfileRecord> first = PlayerProfiles[0];
  Local<u64[17]> kept;
  const Ptr<u64> settings = first->settings.As<u64>();
  for (i32 pass = 0; pass < 4; ++pass) {
    LoopHead(0x103200);
    for (i32 word = 4 * pass; word < 4 * pass + 4; ++word) kept[word] = settings[word];
  }
  const i16 counter = first->unk006;
  const i8 factor = first->uses_profile_factor;
  const Ptr<i16> kept_halfword = (kept + 16).As<i16>();
  *kept_halfword = first->unk310;
  ClearWords(first, kFourProfileWords);
  for (i32 pass = 0; pass < 4; ++pass) {
    LoopHead(0x10325C);
    for (i32 word = 4 * pass; word < 4 * pass + 4; ++word) settings[word] = kept[word];
  }
  first->unk310 = *kept_halfword;
  first->credits = kStartingCredits;
  first->uses_profile_factor = factor;
  first->unk006 = static_cast<i16>(counter + 1);
  first->unk40 = 0;
}

i32 PrintVector4::Body(Ptr<Vec4> vector) {
  const F64 x = FloatToDouble(vector->x);
  const F64 y = FloatToDouble(vector->y);
  const F64 z = FloatToDouble(vector->z);
  const F64 w = FloatToDouble(vector->w);
  return PrintFormat(VectorFormat, {x, y, z, w});
}

}  // namespace lifted
