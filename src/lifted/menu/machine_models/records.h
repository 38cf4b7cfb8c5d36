// The records and words of the screen routines that several menu screens share: the slide-in text
// panels, the corner sprite, the model views and the work-area pointers they are found by.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/text/routines.h"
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

// The machine model views. A view's body is a tree of up to 50 nodes, each with its world matrix;
// up to six attached parts hang on body nodes, each a tree of up to 20 nodes.
inline constexpr i32 kModelBodyNodes = 50;
inline constexpr i32 kAttachedParts = 6;
inline constexpr i32 kAttachedPartNodes = 20;

// What the three families' work records share, at the same offsets.
struct ModelViewMatrices : Record {
  FIELD(0x0000, slot, i32);
  FIELD(0x0010, light_matrix, Matrix4);
  FIELD(0x0050, light_colour_matrix, Matrix4);
  FIELD(0x0090, node_matrices, Matrix4[kModelBodyNodes]);
  FIELD(0x0D10, part_matrices, Matrix4[kAttachedParts][kAttachedPartNodes]);
  FIELD(0x2B10, colour, Vec4);  // On the scale of 128 for full.
};

// Family A's work record, and family B's of the same form.
struct ScreenModelWork : ModelViewMatrices {
  SIZE(0x2B40);
  FIELD(0x2B1C, alpha, F32);  // The colour's fourth lane: the fade level, 0 to 128.
  FIELD(0x2B20, alpha_blend, u64);
  FIELD(0x2B28, update_count, u32);  // Stops at 100000.
  FIELD(0x2B2C, node_index, i32);
  FIELD(0x2B30, part_source, i8);  // The second machine record of the attached parts; <0: none.
  FIELD(0x2B33, hidden, u8);
  FIELD(0x2B34, close_state, i8);  // 0 fades in; 1 fades out and closes; 2 fades out and stays.
  FIELD(0x2B35, closed, u8);       // The close has faded out: the slot is emptied.
};

// Family C's: a view that takes family A's slot for a while and then hands back a new glide.
struct ModelViewWork : ModelViewMatrices {
  SIZE(0x2BD0);
  FIELD(0x2B60, alpha_blend, u64);
  FIELD(0x2B68, update_count, u32);
  FIELD(0x2B70, glide_target, F32);
  FIELD(0x2B74, glide_step, F32);  // Added whichever way the glide goes.
  FIELD(0x2B78, next_glide_target, F32);
  FIELD(0x2B7C, next_glide_step, F32);
  FIELD(0x2BB8, node_index, i32);
  FIELD(0x2BC0, glide_rising, i8);
  FIELD(0x2BC1, next_glide_rising, u8);
  FIELD(0x2BC2, end_request, u8);  // Not 0: the slot is given back at the end of the frame.
};

// Where a body walk draws an equipped unit's meshes: at the nodes first to last, part record node
// index + part_offset of the kind's mesh model.
struct ModelAttachment : Record {
  SIZE(4);
  FIELD(0, first, i8);  // <0: not used.
  FIELD(1, last, i8);
  FIELD(2, part_offset, i8);
  FIELD(3, kind, i8);
};
inline constexpr i32 kAttachmentsPerClass = 10;
struct ModelAttachmentRow : Record {
  SIZE(48);
  FIELD(0, entries, ModelAttachment[kAttachmentsPerClass]);
};

// A row of the table that the preview walk's tilt is asked of.
struct PreviewTiltRow : Record {
  SIZE(192);
  FIELD(0x88, tilted, u8);  // 1: the walk's first node is tilted.
};

// The angle wrap and the tilt of one node matrix walk.
struct NodeWalkTuning : Record {
  SIZE(16);
  FIELD(0x0, upper, F32);
  FIELD(0x4, period, F32);
  FIELD(0x8, lower, F32);
  FIELD(0xC, tilt, F32);
};

// The steady spin of a view's model about its y axis.
struct ModelSpinTuning : Record {
  SIZE(20);
  FIELD(0x00, step, F32);
  FIELD(0x04, upper, F32);
  FIELD(0x08, taken_off, F32);
  FIELD(0x0C, lower, F32);
  FIELD(0x10, added, F32);
};

struct ModelFadeTuning : Record {
  SIZE(8);
  FIELD(0x0, in, F32);
  FIELD(0x4, out, F32);
};

// The tilts of attached parts 3 and 4: by a kind-2 row, by a kind-3 row, by entry word 38 or 39.
struct PartTiltTable : Record {
  SIZE(24);
  FIELD(0x00, part3, F32[3]);
  FIELD(0x0C, part4, F32[3]);
};

// The state that every fade task of one model view family shares.
struct ScreenModelTask : Record {
  FIELD(0x0, task, i32);  // The entry of the screen task tables that the last Begin took.
  FIELD(0x4, show, u8);   // Not 0: the task shows the model; 0: it hides it.
  FIELD(0x5, restore_pending, u8);
  FIELD(0x6, finished, u8);
};

// Screen D2's work record, in work area slot 1: the blocks of its widgets and dialog, and its
// state.
struct ScreenD2Work : Record {
  static constexpr i32 kRows = 10;
  SIZE(0x7A0);
  FIELD(0x000, windows, MenuWindowParams[12]);  // the title, the ten rows and the bottom bar
  FIELD(0x4B0, labels, MenuLabelParams[kRows]);
  FIELD(0x690, list, MenuListParams);
  FIELD(0x6E0, dialog, ChoiceDialogArgs);
  FIELD(0x748, task, i32);    // The entry of the screen task tables that the screen took.
  FIELD(0x74C, frames, u32);  // up to 100000
  FIELD(0x750, leave_delay, i32);
  FIELD(0x754, opened_before, i32);   // 0 at the first opening of a visit
  FIELD(0x758, bank_parts, i32[14]);  // the new bank's part slots during a bank switch
  FIELD(0x790, input_held, u8);       // keeps the opening from opening the input
  FIELD(0x791, unk791, u8);
  FIELD(0x792, leaving, u8);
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
GLOBAL(0x48F408, PreviewTiltRows, PreviewTiltRow[]);
GLOBAL(0x495998, SlidePanelPageTable, SlidePanelPage[]);
GLOBAL(0x4962F8, SlidePanelWidthTable, i32[kSlidePanels]);
GLOBAL(0x496348, SlidePanelTextLong, char[]);
GLOBAL(0x496358, SlidePanelStyleTable, SlidePanelStyleRow[]);
GLOBAL(0x496448, SlidePanelTable, Ptr<SlidePanelRecord>[kSlidePanels]);
GLOBAL(0x4CE3D0, SharedLoadCaseTable, u32[14]);  // The text record case of each load step.
GLOBAL(0x4CE408, CornerSpriteRects, CornerSpriteRect[6]);
GLOBAL(0x4D8AC8, ScreenModelFade, ModelFadeTuning);
GLOBAL(0x4D8AD0, ScreenModelSpin, ModelSpinTuning);
GLOBAL(0x4D8AE4, ScreenModelWalk, NodeWalkTuning);
GLOBAL(0x4D8AF4, ScreenModelFadeInStep, F32);
GLOBAL(0x4D8AF8, ScreenModelFadeOutStep, F32);
GLOBAL(0x4D8AFC, ScreenModelPartTilts, PartTiltTable);
GLOBAL(0x4D8B14, PreviewWalk, NodeWalkTuning);
GLOBAL(0x4D8B24, PreviewWalkWithRecord, NodeWalkTuning);
GLOBAL(0x4D8B34, PreviewWalkWithEntryWord, NodeWalkTuning);
GLOBAL(0x4D8B44, CornerSpriteFadeStep, F32);
GLOBAL(0x4D8B48, ScreenModelFadeB, ModelFadeTuning);
GLOBAL(0x4D8B50, ScreenModelSpinB, ModelSpinTuning);
GLOBAL(0x4D8B64, ScreenModelFadeInStepB, F32);
GLOBAL(0x4D8B68, ScreenModelFadeOutStepB, F32);
GLOBAL(0x4D8B6C, SlidePanelQueueThreshold, F32);
GLOBAL(0x4D8B70, SlidePanelFadeOutStep, F32);
GLOBAL(0x4D8B74, SlidePanelFadeInStep, F32);
GLOBAL(0x4D8B78, ModelViewSpin, ModelSpinTuning);
GLOBAL(0x4D8B8C, ModelViewWalk, NodeWalkTuning);
GLOBAL(0x4D8B9C, ModelViewPartTilts, PartTiltTable);
GLOBAL(0x4D97C8, ScreenModelPartNodeIndex, i32);  // The part walks' node counter.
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

GLOBAL(0x1CD6640, ScreenModelMount, PreviewPlacement);  // Families A and B.
GLOBAL(0x1CD66A0, ModelViewMount, PreviewPlacement);
}  // namespace lifted
