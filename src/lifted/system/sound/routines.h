// Sound effects, music, and the clients of the sound driver and the BGM stream server.
//
// Every effect the game starts lives in one of 63 slots of the sound state block. A request routine
// fills the request record behind the slots and calls a request core at once; the core takes a free
// slot and starts its voice through the driver client, and the sound tick ages and retires the
// slots each frame. Main guest thread only.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

inline constexpr i32 kSoundSlots = 63;
inline constexpr i32 kOrdinarySoundSlots = 56;  // the slots a request of channel class 0 may take
inline constexpr i32 kMostSoundRequestsPerTick = 11;

// What a request core returns in place of a slot index.
enum SoundRefusal : i32 {
  kSoundNoFreeSlot = 81,
  kSoundRefused = 82,    // the frame's limit is reached, or the driver client refused the voice
  kSoundInaudible = 84,  // a placed effect that would not be heard
};

enum SoundSlotMode : i8 {
  kSoundPlain = 0,
  kSoundPlacedOnce = 1,
  kSoundTracked = 2,
  kSoundFadingOut = 100,
};

enum SoundLifetime : i8 {
  kSoundLifetimeOrdinary = 0,
  kSoundLifetimeHeld = 1,
  kSoundLifetimeLong = 2,
  kSoundLifetimeLonger = 3,
};

inline constexpr i16 kDefaultSoundPriority = 60;
inline constexpr i32 kCentrePan = 63;

// An effect's slot; the request record has the same layout.
struct SoundSlot : Record {
  SIZE(0x80);
  FIELD(0x00, active, i8);
  FIELD(0x01, mode, i8);  // SoundSlotMode
  FIELD(0x02, reserved02, u8);
  FIELD(0x03, lifetime, i8);  // SoundLifetime
  FIELD(0x04, source, Ptr<Vec4>);
  FIELD(0x08, range, F32);
  FIELD(0x0C, base_volume, i16);
  FIELD(0x0E, volume, i16);  // last sent to the voice
  FIELD(0x10, position, Vec4);
  FIELD(0x20, reserved20, i16[4]);
  FIELD(0x28, age, i32);
  FIELD(0x2C, sound_id, i32);  // of a request
  FIELD(0x30, voice_state, i16);
  FIELD(0x32, bank_handle, i16);
  FIELD(0x34, sound_number, i16);
  FIELD(0x36, voice, i16);
  FIELD(0x38, priority, i16);
  FIELD(0x3A, pan, i16);
  FIELD(0x3C, pitch_shift, i16);
  FIELD(0x3E, pitch_offset, i16);
  FIELD(0x40, distance_milli, i32);
  FIELD(0x44, channel_class, u8);
};

struct SoundState : Record {
  SIZE(0x2010);
  FIELD(0x00, track_started, i32[4]);
  FIELD(0x10, music_bank, i32[4]);
  FIELD(0x20, track_stream, i32[4]);
  FIELD(0x30, game_bank, i32);
  FIELD(0x34, mode_bank, i32);
  FIELD(0x38, menu_effect_request, i32);
  FIELD(0x3C, game_effect_request, i32);
  FIELD(0x60, current_track, i32);
  FIELD(0x64, fade_rate, i32);
  FIELD(0x68, bgm_volume, i32);
  FIELD(0x6C, tick_count, i32);
  FIELD(0x70, track_selection, i32);
  FIELD(0x78, message_bank, i32);
  FIELD(0x7C, mission_bank, i32);
  FIELD(0x80, mission_bank_number, i32);
  FIELD(0x90, slots, SoundSlot[kSoundSlots]);
};

GLOBAL(0x457C80, SoundStateBlock, SoundState);
GLOBAL(0x459C90, SoundRequestRecord, SoundSlot);
GLOBAL(0x4D9FA4, SoundStatePointer, Ptr<SoundState>);
GLOBAL(0x4D9FA8, SoundRequestPointer, Ptr<SoundSlot>);
GLOBAL(0x4D9F98, MusicStatePointer, Ptr<SoundState>);
GLOBAL(0x4D9674, SoundRequestCount, i32);
GLOBAL(0x2FD396, SoundSlotIndexFault, u8);  // a diagnostic flag

// The sound codes of the effect ids, loaded with the game's sound data: a code is the entry less
// one.
GLOBAL(0x44FC80, GameSoundCodes, i16[]);  // ids -999 to 999, centred on id 0
GLOBAL(0x453C80, ModeSoundCodes, i16[]);  // ids 1000 to 1999, by id

// The menus' effect ids, which ModeSoundCodes maps; each is named for what it marks.
enum MenuSound : i32 {
  kMenuCursorSound = 1001,      // a cursor move, a page turn, a choice changed
  kMenuConfirmSound = 1002,     // confirm, accept, yes; a panel or a list opened
  kMenuCancelSound = 1003,      // back, cancel, no, close
  kMenuPanelOpenSound = 1004,   // a panel sliding in or stepping on; the item view's picture
  kMenuPanelCloseSound = 1005,  // the garage's information panel closing
  kMenuSwitchSound = 1006,      // the garage's cursor and browsing; the editors' switches and steps
  kMenuOpeningHumSound = 1008,  // screen F's opening, at its frame 65
  kMenuApplySound = 1009,       // a change made: a part fitted, an item set or cleared, a fill made
  kMenuOpeningIntroSound = 1010,      // screen F's opening, at its frame 160
  kMenuAdjustSound = 1012,            // a value stepped: a level, a colour, a shift
  kMenuTypingSound = 1014,            // a caption's letters typed out
  kMenuPanelZoomSound = 1015,         // the item view's four side panels zooming in
  kMenuWarningSound = 1017,           // a refusal, a warning, a notice or a question opening
  kMenuOpeningStartSound = 1018,      // screen F's opening, at its first frame
  kMenuIntroModelSound = 1019,        // screen F's intro model, as its music starts
  kMenuTrailCueSound = 1020,          // screen F's trail, before its first column sets off
  kMenuOpeningHighlightSound = 1021,  // screen F's opening, at its frame 350
  kMenuTrailArrivalSound = 1022,      // each of the trail's columns arriving
  kMenuMapMoveSound = 1023,           // a move on screen F's map
  kMenuTravelArrivalSound = 1024,     // the end of a move on screen F's map
};
// Every other id is looked up, unchanged, in the loaded mission's data at this offset, by id.
inline constexpr i32 kMissionSoundCodes = 0x6C280;

// What the BGM stream server reports of its clip.
enum BgmStreamStatus : i32 {
  kBgmStreamIdle = 0x1000,  // nothing loaded
  kBgmStreamLoaded = 0x3000,
  kBgmStreamPlaying = 0x4002,
  kBgmStreamPaused = 0x7000,
  kBgmStreamEnded = 0x8000,  // or stopped
};

#include "lifted/system/sound/routines.def"

}  // namespace lifted
