// What the versus sequences share.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

struct MenuListParams;
struct MenuSelectorParams;
struct MenuSpriteParams;

// The copies of the match settings that the link's set-up trades; the peer's replace them on
// player 1's machine.
struct MatchSettings : Record {
  SIZE(16);
  FIELD(0x0, battle_timer, i32);
  FIELD(0x4, unk22, i16);
  FIELD(0x6, unk70, u8);
};
GLOBAL(0x496A80, ScreenMatchSettings, MatchSettings);

// What a check text's receive buffer holds before the peer's text replaces it.
GLOBAL(0x4CE7F0, VersusCheckReceiveText, char[]);

// A failure's line stays in the status window this many frames.
inline constexpr i32 kVersusLineFrames = 240;

// The cancel button of pad 0, read with all buttons taken for that one read.
bool VersusCancelPressed();

// The status line, shown for kVersusLineFrames menu frames.
void ShowVersusLine(i32 line);

// What the screens that set a versus battle up (the link's settings, the two-player set-up and
// the link's picture page) share. All three number the picture's arrows alike: sprites 80 and 81,
// and the cursors 415 and 416 over them.

// The battle's time as the three-way setting gives it: 0 for 7200 frames, 1 for 18000, 2 for no
// limit; any other value leaves the time as it was.
void StoreVersusBattleTime(u8 setting);

// The picture's arrows and their cursors, shown while the player picks the picture.
void ShowPictureArrows(bool shown);

// Creates the arrows and their cursors, muted; only a picture of the player's choice (the kept
// setting 0) has them, so for any other they are closed at once.
void CreatePictureArrows(Ptr<MenuSpriteParams> arrows, Ptr<MenuSpriteParams> cursors);

// On the first visit since the menus began, the advancing setting keeps the next of `pictures`.
void AdvanceKeptPicture(i32 pictures);

// The arrows' and their cursors' blocks: the arrows beside the picture at (204, 164) and
// (484, 164), the cursors over them pointing left and right.
void FillPictureArrows(Ptr<MenuSpriteParams> arrows, Ptr<MenuSpriteParams> cursors);

// The selector under the picture, at (240, 165): the names of `count` pictures from `first_name`
// on, the first the name of `picture`. `text` is the screen's own look-up of table 3300.
void FillPictureSelector(Ptr<MenuSelectorParams> selector, i32 count, i32 slot, i32 first_name,
                         i32 picture, Ptr<u8> (*text)(i32));

// The first call after the pictures' load uploads the shown picture, or the (1 - n)th when the
// stage began at n: the stage counts up to 1, uploads and stays at 2.
void UploadPictureOnce(Ptr<i8> stage, void (*upload)());

// The question whether to leave, `text` centred in the dialog's window (100, 158, 540, 246) with
// its two answers at `first_left` and `second_left`; `callback` has the answer when it closes.
void AskWhetherToLeave(Ptr<char> text, u32 callback, F32 first_left, F32 second_left,
                       u8 input_phase);

// A three-way setting's list below its row: three boxes from x 224, 84 apart, 32 high.
void FillSettingList(Ptr<MenuListParams> list, F32 top, i32 slot, u8 group);

// The list opens anew; one with its slot that is still closing goes at once.
void OpenSettingList(Ptr<MenuListParams> list, i32 slot);

}  // namespace lifted
