// The records and words of the screen routines that several menu screens share: the slide-in text
// panels, the corner sprite, the model views and the work-area pointers they are found by.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

inline constexpr i32 kSlidePanels = 10;
inline constexpr i32 kSlidePanelItems = 4;

// One slide-in text panel: a row of up to four texts that slides in from the right and fades.
struct SlidePanelItemStyle : Record {
  SIZE(16);
  FIELD(0x0, style, u32[3]);  // A row of SlidePanelStyleTable.
  FIELD(0xC, level, F32);     // 0 (invisible) to 128 (full).
};

struct SlidePanelRecord : Record {
  SIZE(132);
  FIELD(0, slot, i32);
  FIELD(4, frames, i32);  // Stops at 100000; 0 whenever the panel has faded out.
  FIELD(8, items, SlidePanelItemStyle[kSlidePanelItems]);
  FIELD(72, x, F32);
  FIELD(76, target_x, F32);
  FIELD(80, step, F32);  // x moves by minus this each frame.
  FIELD(84, item_count, i32);
  FIELD(88, number, i32);
  FIELD(92, unk92, i32);
  FIELD(96, item_bytes, u8[kSlidePanelItems]);
  FIELD(100, texts, Ptr<u8>[kSlidePanelItems]);
  FIELD(116, suppressed, u8);
  FIELD(117, shown, u8);
  FIELD(118, finished, u8);
  FIELD(119, active, u8);
};

// What CreateSlidePanel makes a panel from.
struct SlidePanelDesc : Record {
  SIZE(44);
  FIELD(0, item_count, i32);
  FIELD(4, styles, i32[kSlidePanelItems]);
  FIELD(20, number, i32);
  FIELD(24, texts, Ptr<u8>[kSlidePanelItems]);
  FIELD(40, item_bytes, u8[kSlidePanelItems]);
};

struct SlidePanelStyleRow : Record {
  SIZE(12);
  FIELD(0, words, u32[3]);
};

// A page lists up to three panels with where they come to rest; a target of 0 or less lists none.
struct SlidePanelPagePair : Record {
  SIZE(8);
  FIELD(0, number, F32);
  FIELD(4, target_x, F32);
};

struct SlidePanelPage : Record {
  SIZE(24);
  FIELD(0, pairs, SlidePanelPagePair[3]);
};

// One of the slide panels' short texts.
struct SlidePanelText : Record {
  SIZE(8);
  FIELD(0, bytes, char[8]);
};

// The corner sprite: one tinted sprite near the top-left corner, cut from the menu's second
// texture, which fades out once no screen that shows it is active.
struct CornerSpriteRect : Record {
  SIZE(16);
  FIELD(0x0, u0, i32);
  FIELD(0x4, top, i32);
  FIELD(0x8, u1, i32);
  FIELD(0xC, bottom, i32);
};

struct CornerSpriteRecord : Record {
  SIZE(144);
  FIELD(0, slot, i32);
  FIELD(16, sprite, MenuSpriteRecord);
  FIELD(128, hidden, u8);
  FIELD(130, fading, u8);
  FIELD(131, faded_out, u8);
};

// The machine model views' work records: family A's, and family B's of the same form.
struct ScreenModelWork : Record {
  SIZE(0x2B40);
  FIELD(0x2B1C, alpha, F32);       // The fade level, 0 to 128.
  FIELD(0x2B30, part_source, i8);  // The second machine record of the attached parts; <0: none.
  FIELD(0x2B33, hidden, u8);
  FIELD(0x2B34, close_state, i8);  // 0 fades in; 1 fades out and closes; 2 fades out and stays.
};

// Family C's.
struct ModelViewWork : Record {
  SIZE(0x2BD0);
  FIELD(0x2BC2, end_request, u8);  // Not 0: the slot is given back at the end of the frame.
};

// The state that every fade task of one model view family shares.
struct ScreenModelTask : Record {
  FIELD(0x0, task, i32);  // The entry of the screen task tables that the last Begin took.
  FIELD(0x4, show, u8);   // Not 0: the task shows the model; 0: it hides it.
  FIELD(0x5, restore_pending, u8);
  FIELD(0x6, finished, u8);
};

// Screen D2's work record, in work area slot 1.
struct ScreenD2Work : Record {
  SIZE(0x7A0);
  FIELD(0x748, task, i32);  // The entry of the screen task tables that the screen took.
  FIELD(0x793, finished, i8);
};

// The halves of the dialogs' disc-load buffer.
inline constexpr u32 kDialogBufferHalf = 0x48000;

GLOBAL(0x45EC60, ScreenModelTaskA, ScreenModelTask);
GLOBAL(0x45EC80, ScreenModelTaskB, ScreenModelTask);
GLOBAL(0x48F158, DialogBufferFirstHalf, Ptr<u8>);
GLOBAL(0x48F15C, DialogBufferSecondHalf, Ptr<u8>);
GLOBAL(0x48F160, ModelSetUpStage, i8);  // How far the model view has set a newly loaded model up.
GLOBAL(0x48F162, DialogBufferHalfSelect, u8);  // Not 0: the screens load into the first half.
GLOBAL(0x495998, SlidePanelPageTable, SlidePanelPage[]);
GLOBAL(0x4962F8, SlidePanelWidthTable, i32[kSlidePanels]);
GLOBAL(0x496348, SlidePanelTextLong, char[]);
GLOBAL(0x496358, SlidePanelStyleTable, SlidePanelStyleRow[]);
GLOBAL(0x496448, SlidePanelTable, Ptr<SlidePanelRecord>[kSlidePanels]);
GLOBAL(0x4CE3D0, SharedLoadCaseTable, u32[14]);  // The text record case of each load step.
GLOBAL(0x4CE408, CornerSpriteRects, CornerSpriteRect[6]);
GLOBAL(0x4D8AF4, ScreenModelFadeInStep, F32);
GLOBAL(0x4D8AF8, ScreenModelFadeOutStep, F32);
GLOBAL(0x4D8B44, CornerSpriteFadeStep, F32);
GLOBAL(0x4D8B64, ScreenModelFadeInStepB, F32);
GLOBAL(0x4D8B68, ScreenModelFadeOutStepB, F32);
GLOBAL(0x4D8B6C, SlidePanelQueueThreshold, F32);
GLOBAL(0x4D8B70, SlidePanelFadeOutStep, F32);
GLOBAL(0x4D8B74, SlidePanelFadeInStep, F32);
GLOBAL(0x4D97CC, ScreenDWorkPointer, Ptr<ScreenD2Work>);
GLOBAL(0x4D97D8, MenuPackLoading, i32);  // 1 while file 3104 is read into the pack buffer.
GLOBAL(0x4D97DC, SharedLoadBusy, i32);   // 1 while the shared loader waits for its file.
GLOBAL(0x4D97E0, CornerSpritePointer, Ptr<CornerSpriteRecord>);
// The next block rows that the shared loader fills: from row 0 for steps 9-13, from row 7 for
// steps 0-3.
GLOBAL(0x4D987C, LateBlockIndex, i32);
GLOBAL(0x4D9880, EarlyBlockIndex, i32);
GLOBAL(0x4D98C0, SlidePanelTexts, SlidePanelText[11]);
GLOBAL(0x4DA0C4, ScreenD2PackReady, u8);
GLOBAL(0x4DA0D0, MenuPackBuffer, Ptr<u8>);      // Where the menu pack loader reads file 3104.
GLOBAL(0x4DA0D4, ScreenDAreaPointer, Ptr<u8>);  // What follows the pack buffer in slot 1.
GLOBAL(0x4DA0D8, ScreenModelWorkPointer, Ptr<ScreenModelWork>);
GLOBAL(0x4DA0DC, ScreenModelWorkPointerB, Ptr<ScreenModelWork>);

}  // namespace lifted
