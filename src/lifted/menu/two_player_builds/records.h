// Menu screen I: the two-player menu and its build menu, with the places that the work area gives
// them.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/records/menu.h"

namespace lifted {

inline constexpr i32 kScreenIOptions = 4;
inline constexpr i32 kScreenIWindows = 11;

struct ScreenITextBoxParams : MenuTextBoxParams {
  SIZE(64);
};
struct ScreenINumberParams : MenuNumberParams {
  SIZE(48);
  FIELD(0x24, font_word, u32);  // The creator reads its first byte.
};

// The main screen's record: the parameter blocks of its widgets, its state, the buffers of the
// fourteen classes' data (classes 5 to 9 have two), the block buffers of the early and the late
// classes, and what follows them.
struct MenuScreenIWork : Record {
  SIZE(0x840);
  FIELD(0x000, windows, MenuWindowParams[kScreenIWindows]);
  FIELD(0x370, corner_windows, AltWindowParams[2]);  // Only on the first visit.
  FIELD(0x410, labels, MenuLabelParams[10]);         // The four options', then the panels'.
  FIELD(0x5F0, list, MenuListParams);
  FIELD(0x640, text_boxes, ScreenITextBoxParams[2]);
  FIELD(0x6C0, numbers, ScreenINumberParams[4]);
  FIELD(0x780, task_index, i32);
  FIELD(0x784, frame_counter, i32);
  FIELD(0x788, close_counter, i32);
  FIELD(0x78C, visit_count, i32);  // 0 on the first visit since the menus began; at most 2.
  FIELD(0x790, seen_this_session, i32);
  FIELD(0x794, class_buffers, Ptr<u8>[kMenuDataClasses][2]);
  FIELD(0x804, early_blocks, Ptr<u8>[4]);
  FIELD(0x814, late_blocks, Ptr<u8>[6]);
  FIELD(0x82C, rest, Ptr<u8>);
  FIELD(0x834, unk834, u8);
  FIELD(0x835, close_request, u8);  // Not 0: the post task ends the screen.
};

// The preview loader's state.
struct PreviewLoadStateRecord : Record {
  FIELD(0x00, unk00, i32);
  FIELD(0x04, unk04, i32);
  FIELD(0x08, unk08, i32);
  FIELD(0x0C, category, i32);
  FIELD(0x14, load_started, u8);
};

// The build menu's record.
inline constexpr i32 kBuildMenuRows = 5;
inline constexpr i32 kBuildParts = 14;  // Of a stored build: one part number for each part slot.
struct ScreenIWork : Record {
  SIZE(0x730);
  FIELD(0x000, windows, MenuWindowParams[kBuildMenuRows + 2]);  // The title, the rows, the foot.
  FIELD(0x480, labels, MenuLabelParams[kBuildMenuRows + 1]);    // 1 to 5, on the rows.
  FIELD(0x690, list, MenuListParams);
  FIELD(0x6D8, task_index, i32);
  FIELD(0x6DC, frame_counter, i32);
  FIELD(0x6E0, fade_counter, i32);
  FIELD(0x6E4, saved_state_byte, i32);  // MenuScreenStates->unk09[2] as the menu was entered.
  FIELD(0x6E8, part_buffer, i32[kBuildParts]);  // The parts of a build being loaded.
  FIELD(0x720, unk720, u8);
  FIELD(0x721, pack_loaded, u8);
  FIELD(0x722, model_shown, u8);  // Cleared when the set-up of a build queues no model.
  FIELD(0x724, unk724, u8);
  FIELD(0x726, leaving, u8);      // Set by a cancel: no more widgets, and no set-up.
  FIELD(0x727, handed_over, i8);  // Not 0: the post task ends the build menu.
};

// The catalogue loader's case for each category: the body that installs its record.
GLOBAL(0x4CED90, CatalogueCaseTable, u32[kMenuDataClasses]);
GLOBAL(0x4CEDD0, AllCategoriesCaseTable, u32[kMenuDataClasses]);  // Of the all-at-once loader.
// Where the preview set-up puts the two models, and how fast they glide there.
GLOBAL(0x4D8D08, ScreenITurnStep, F32);  // Added to a copied model's turn.
GLOBAL(0x4D8D0C, ScreenICopiedGlideStep, F32);
GLOBAL(0x4D8D10, ScreenIPlayer2ModelHeight, F32);
GLOBAL(0x4D8D14, ScreenIPlayer2GlideStep, F32);
GLOBAL(0x4D8D18, ScreenIPlayer1ModelHeight, F32);
GLOBAL(0x4D8D1C, ScreenIPlayer1GlideStep, F32);
GLOBAL(0x4D8D20, ScreenIBuildGlideStep, F32);  // Of player 1's model when its build is chosen.
GLOBAL(0x4D99D8, ScreenILeaveTitle, char[]);   // The heading of the leave question.
// Where the build menu's set-up puts the model (its x and y), and where the model glides at frame
// 0 and how fast.
GLOBAL(0x4D8D24, BuildMenuModelX, F32);
GLOBAL(0x4D8D28, BuildMenuModelY, F32);
GLOBAL(0x4D8D2C, BuildMenuGlideTarget, F32);
GLOBAL(0x4D8D30, BuildMenuGlideStep, F32);
// What the build menu's items lead to when confirmed, and where each chosen item hands over.
GLOBAL(0x4CEE10, ScreenIItemTable, u32[kBuildMenuRows]);
GLOBAL(0x4CEE30, ScreenIExitTable, u32[kBuildMenuRows]);
GLOBAL(0x4D99E0, CatalogueLoadPending, i32);  // 1 from a category's load until it is installed.
GLOBAL(0x4D99E4, ScreenIWorkPointer, Ptr<ScreenIWork>);
GLOBAL(0x4D8CF8, ScreenINumberLayout, F32[4]);  // The numbers' line, then three right ends.
GLOBAL(0x4D99E8, ScreenIUnk4D99E8, i32);
// The next block row of the categories 0 to 3 and of 9 to 13 in a pass of the catalogue.
GLOBAL(0x4DA170, HighCategoryBlockIndex, i32);
GLOBAL(0x4DA174, LowCategoryBlockIndex, i32);
GLOBAL(0x4DA17C, PartLoadActive, i32);
GLOBAL(0x4DA178, ScreenIPreviewPlayer, i32);  // Whose data the preview shows: 0 or 1.
GLOBAL(0x4DA180, PreviousBuild, i32);         // The build shown before the last switch.
GLOBAL(0x4DA188, SetupPending, i32);          // Not 0: the build menu sets its build up anew.
GLOBAL(0x4DA18C, MenuScreenIWorkPointer, Ptr<MenuScreenIWork>);
GLOBAL(0x4DA190, ScreenILoadBuffer, Ptr<u8>);  // Of the layout made last.
GLOBAL(0x484A30, SubmenuChangedImage, u8[]);
GLOBAL(0x1D08F30, PreviewLoadState, PreviewLoadStateRecord);

}  // namespace lifted
