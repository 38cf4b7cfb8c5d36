// The records of the submenu and of the 2D element screens: the widgets the screens are built
// from, the screens' controllers, and the views of other elements that they read and write.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/element_menus/records.h"
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/records.h"

namespace lifted {

// ---- Views of the elements that the screens make through the element system's creators.

// A picture (kind 1): its descriptor lies from +16.
struct Menu2DPictureElement : Menu2DElement {
  FIELD(0x2C, x, i16);  // In 1/16 pixel.
  FIELD(0x2E, y, i16);
  FIELD(0x30, alpha, i32);
};

// What the text creator copies to +16 of a text element.
struct Menu2DTextParams : Record {
  SIZE(24);
  FIELD(0x00, x, i16);
  FIELD(0x02, y, i16);
  FIELD(0x04, text, Ptr<char>);
  FIELD(0x08, width, u32);
  FIELD(0x0C, alpha, u32);
  FIELD(0x10, depth, u32);
  FIELD(0x14, style, u8);
  FIELD(0x15, close_request, u8);
  FIELD(0x16, fade_state, u8);
  FIELD(0x17, unk17, u8);
};

// A message window of one or two answers, with its text lines; the choice box drives one.
struct Menu2DDialogWindow : Menu2DElement {
  FIELD(0x53, choice, u8);  // The answer shown.
  FIELD(0x54, close_request, u8);
  FIELD(0x55, state, i8);  // 1 once open, 3 once closed.
};

inline constexpr i8 kDialogOpen = 1;
inline constexpr i8 kDialogClosed = 3;

// Where a message window stands: three words and a float, as its creator reads them.
struct Menu2DDialogLayout : Record {
  SIZE(16);
  FIELD(0x0, words, u32[3]);
  FIELD(0xC, bottom, F32);
};

inline constexpr i32 kCentredLine = -1;

// The bar of button prompts along the bottom of the screen.
struct Menu2DButtonGuide : Menu2DElement {
  FIELD(0x2C, window, Ptr<Menu2DBoxElement>);
  FIELD(0x30, close_request, u8);
  FIELD(0x31, stage, i8);  // 1 once open and stable after new prompts.
};

// What a guide's window reports while the guide rebuilds its prompts.
inline constexpr i8 kGuideRebuilding = 7;

// ---- The entry field: a window with a caption, a value text and a blinking cursor, in list 1.

struct Menu2DEntryField : Menu2DElement {
  FIELD(0x10, window, Ptr<Menu2DBoxElement>);
  FIELD(0x14, caption, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x18, value, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x1C, cursor, Ptr<Menu2DPictureElement>);
  FIELD(0x20, index, Ptr<u8>);  // The cell the cursor stands at; the owner's.
  FIELD(0x24, x, i32);
  FIELD(0x28, y, i32);
  FIELD(0x2C, target_x, i32);
  FIELD(0x30, target_y, i32);
  FIELD(0x34, step_x, i32);
  FIELD(0x38, step_y, i32);
  FIELD(0x3C, cursor_left, i32);
  FIELD(0x40, blink, i32);
  FIELD(0x44, state, i8);
  FIELD(0x46, focus, u8);  // The owner's: the cursor shows and blinks.
  FIELD(0x47, close_request, u8);
};

inline constexpr i8 kFieldAppearing = 0;
inline constexpr i8 kFieldShown = 1;
inline constexpr i8 kFieldClosing = 2;
inline constexpr i8 kFieldClosed = 3;
inline constexpr i8 kFieldSliding = 6;

// ---- The choice box: a message window with a plain message or two answers.

struct Menu2DChoiceBox : Menu2DElement {
  FIELD(0x10, window, Ptr<Menu2DDialogWindow>);
  FIELD(0x18, two_way, u8);
  FIELD(0x19, choice, i8);         // 0 or 1, or -1 once cancelled.
  FIELD(0x1A, close_request, u8);  // Of a plain message.
  FIELD(0x1B, state, i8);
};

inline constexpr i8 kChoiceOpening = 0;
inline constexpr i8 kChoiceOpen = 1;
inline constexpr i8 kChoiceClosing = 2;
inline constexpr i8 kChoiceClosed = 3;
inline constexpr i8 kChoiceCancelled = -1;

// ---- The two-choice panel: two items beside an entry field, with questions before a cancel.

struct Menu2DTwoChoicePanel : Menu2DElement {
  FIELD(0x10, field, Ptr<Menu2DEntryField>);
  FIELD(0x14, items, Ptr<LabelledWindowElement>[2]);
  FIELD(0x1C, unk1C, u32);
  FIELD(0x20, unk20, u32);
  FIELD(0x24, unk24, u32);
  FIELD(0x28, question, Ptr<Menu2DChoiceBox>);
  FIELD(0x2C, text, Ptr<char>);  // Kept, never read.
  FIELD(0x30, byte_a, Ptr<i8>);
  FIELD(0x34, cursor, Ptr<i8>);
  FIELD(0x38, count, Ptr<u8>);   // Kept, never read.
  FIELD(0x3C, byte_b, Ptr<i8>);  // 1: ask before a cancel.
  FIELD(0x40, input_enable, Ptr<i8>);
  FIELD(0x44, state, i8);
  FIELD(0x45, finished, u8);
  FIELD(0x46, cancelled, u8);
  FIELD(0x47, stage, u8);  // Which question is up.
  FIELD(0x48, result, u8);
  FIELD(0x49, mode, u8);
};

inline constexpr i8 kPanelCreating = 0;
inline constexpr i8 kPanelInput = 1;
inline constexpr i8 kPanelFinishing = 2;
inline constexpr i8 kPanelDone = 3;
inline constexpr i8 kPanelConfirming = 7;

// ---- The field chooser: which of the two strings to edit.

struct Menu2DFieldChooser : Menu2DElement {
  FIELD(0x10, fields, Ptr<Menu2DEntryField>[2]);
  FIELD(0x18, items, Ptr<LabelledWindowElement>[2]);
  FIELD(0x20, texts, Ptr<char>[2]);
  FIELD(0x28, choice, Ptr<i8>);
  FIELD(0x2C, kept, Ptr<i8>);  // Kept, never read.
  FIELD(0x30, index, Ptr<u8>);
  FIELD(0x34, input_enable, Ptr<i8>);
  FIELD(0x38, finished, u8);
  FIELD(0x39, cancelled, u8);
  FIELD(0x3A, state, i8);
};

inline constexpr i8 kChooserBuilding = 0;
inline constexpr i8 kChooserChoosing = 1;
inline constexpr i8 kChooserLeaving = 2;
inline constexpr i8 kChooserDone = 3;

// ---- The character picker: grids of character boxes under one cursor, and an end key.

// A framed box with one two-byte character, or with a picture in its wide variant.
struct Menu2DCharBox : Menu2DElement {
  FIELD(0x10, frame, Ptr<Menu2DBoxElement>);
  FIELD(0x14, text, Ptr<Menu2DHeaderTextElement>);
  FIELD(0x18, picture, Ptr<Menu2DPictureElement>);
  FIELD(0x1C, character, char[3]);  // The two bytes and a NUL.
  FIELD(0x20, x, i32);
  FIELD(0x24, y, i32);
  FIELD(0x28, variant, i8);  // Not 0: the picture box.
  FIELD(0x29, close_request, u8);
  FIELD(0x2A, highlight, u8);
  FIELD(0x2B, state, i8);
};

inline constexpr i8 kCharBoxOpening = 0;
inline constexpr i8 kCharBoxShown = 1;
inline constexpr i8 kCharBoxClosing = 2;
inline constexpr i8 kCharBoxClosed = 3;

inline constexpr i32 kGridBoxes = 48;

// A block of character boxes 36 units apart that covers a window of the picker's cursor.
struct Menu2DCharGrid : Menu2DElement {
  FIELD(0x10, boxes, Ptr<Menu2DCharBox>[kGridBoxes]);  // Row by row.
  FIELD(0xD0, highlighted, Ptr<Menu2DCharBox>);
  FIELD(0xD4, column_origin, i16);
  FIELD(0xD6, row_origin, i16);
  FIELD(0xD8, column_limit, i16);
  FIELD(0xDA, row_limit, i16);
  FIELD(0xDC, cursor_column, Ptr<i16>);
  FIELD(0xE0, cursor_row, Ptr<i16>);
  FIELD(0xE4, columns, i16);
  FIELD(0xE6, rows, i16);
  FIELD(0xE8, last_column, i16);
  FIELD(0xEA, last_row, i16);
  FIELD(0xEC, target, u32);  // `target_x` and `target_y` as one.
  FIELD(0xEC, target_x, i16);
  FIELD(0xEE, target_y, i16);
  FIELD(0xF0, position, u32);  // `x` and `y` as one.
  FIELD(0xF0, x, i16);
  FIELD(0xF2, y, i16);
  FIELD(0xF4, step_x, i16);
  FIELD(0xF6, step_y, i16);
  FIELD(0xF8, count, i8);
  FIELD(0xF9, close_request, i8);
  FIELD(0xFA, state, i8);
};

inline constexpr i8 kGridAppearing = 0;
inline constexpr i8 kGridShown = 1;
inline constexpr i8 kGridClosing = 2;
inline constexpr i8 kGridClosed = 3;
inline constexpr i8 kGridSliding = 6;

inline constexpr i32 kPickerGrids = 12;

struct Menu2DCharPicker : Menu2DElement {
  FIELD(0x10, grids, Ptr<Menu2DCharGrid>[kPickerGrids]);
  FIELD(0x40, unk40, u32[9]);
  FIELD(0x64, end_key, Ptr<Menu2DCharBox>);
  FIELD(0x68, field, Ptr<Menu2DEntryField>);
  FIELD(0x6C, guide, Ptr<Menu2DButtonGuide>);  // Kept, never read.
  FIELD(0x70, unk70, u32);
  FIELD(0x74, unk74, u32);
  FIELD(0x78, question, Ptr<Menu2DChoiceBox>);
  FIELD(0x7C, slot, Ptr<i8>);
  FIELD(0x80, layout_byte, Ptr<i8>);
  FIELD(0x84, text, Ptr<char>);
  FIELD(0x88, length, Ptr<u8>);
  FIELD(0x90, changed, Ptr<i8>);
  FIELD(0x94, input_enable, Ptr<i8>);
  FIELD(0x98, first_column, i32);
  FIELD(0x9C, first_row, i32);
  FIELD(0xA0, columns, i32);
  FIELD(0xA4, rows, i32);
  FIELD(0xA8, cursor_column, i16);
  FIELD(0xAA, cursor_row, i16);
  FIELD(0xAC, end_first_column, i16);
  FIELD(0xAE, end_last_column, i16);
  FIELD(0xB0, end_row, i16);
  FIELD(0xB2, start_code, u8[3]);
  FIELD(0xC4, question_step, i16);
  FIELD(0xC6, layout, u8);
  FIELD(0xC7, state, i8);
  FIELD(0xC8, close_request, u8);
  FIELD(0xC9, unkC9, u8);
  FIELD(0xCA, entry_finished, u8);
  FIELD(0xCB, on_end_key, u8);
  FIELD(0xCC, keep, u8);
  FIELD(0xCF, layout_change, u8);
  FIELD(0xD0, commit_mode, u8);
};

inline constexpr i8 kPickerOpening = 0;
inline constexpr i8 kPickerEntry = 1;
inline constexpr i8 kPickerClosing = 2;
inline constexpr i8 kPickerClosed = 3;
inline constexpr i8 kPickerQuestion = 7;

// ---- The text entry screen's controller: two strings, three pages.

inline constexpr u32 kMenu2DStringBytes = 32;

struct Menu2DTextEntry : Menu2DElement {
  FIELD(0x10, strings, char[2][kMenu2DStringBytes]);
  FIELD(0x50, header, Ptr<Menu2DElement>);
  FIELD(0x54, guide, Ptr<Menu2DButtonGuide>);
  FIELD(0x58, chooser, Ptr<Menu2DFieldChooser>);
  FIELD(0x5C, panel, Ptr<Menu2DTwoChoicePanel>);
  FIELD(0x60, picker, Ptr<Menu2DCharPicker>);
  FIELD(0x64, frame, Ptr<Menu2DBoxElement>);
  FIELD(0x68, field, Ptr<Menu2DEntryField>);
  FIELD(0x6C, message, Ptr<Menu2DChoiceBox>);
  FIELD(0x70, originals, Ptr<char>[2]);
  FIELD(0x78, unk78, u16);
  FIELD(0x7A, unk7A, u16);
  FIELD(0x7C, length, u8);  // Of the active string, in two-byte characters.
  FIELD(0x7D, mode, i8);
  FIELD(0x7E, active, i8);  // 0 the first string, 1 the second.
  FIELD(0x7F, choice, i8);
  FIELD(0x80, page, i8);
  FIELD(0x81, step, i8);  // The panels' input enable: 1 while a page is open.
  FIELD(0x82, exit, i8);
  FIELD(0x83, flags, i8[2]);
  FIELD(0x85, message_once, i8);
};

inline constexpr i8 kEntryOpening = 0;
inline constexpr i8 kEntryOpen = 1;
inline constexpr i8 kEntryClosing = 2;
inline constexpr i8 kEntryMessage = 7;

// ---- The two-option screen's controller.

struct Menu2DOptionScreen : Menu2DElement {
  FIELD(0x10, guide, Ptr<Menu2DButtonGuide>);
  FIELD(0x14, window, Ptr<Menu2DBoxElement>);
  FIELD(0x18, titles, Ptr<LabelledWindowElement>[2]);
  FIELD(0x20, unk20, u32);
  FIELD(0x24, row0_values, Ptr<LabelledWindowElement>[2]);
  FIELD(0x2C, row1_values, Ptr<LabelledWindowElement>[2]);  // Value 1, then value 0.
  FIELD(0x34, unk34, u32[2]);
  FIELD(0x3C, message, Ptr<Menu2DChoiceBox>);
  FIELD(0x40, row, i8);
  FIELD(0x41, state, i8);
  FIELD(0x42, exit, i8);
  FIELD(0x43, first_message, i8);
};

// ---- The finish-confirmation panel of the 2D element editor: one or two questions.

struct Menu2DFinishConfirm : Menu2DElement {
  FIELD(0x10, prompt, Ptr<Menu2DElement>);
  FIELD(0x14, texts, Ptr<CellDisplayElement>);  // The editor's help text record.
  FIELD(0x18, deciding, Ptr<i32>);  // Not 0: a second question; 1 or more: prompt 5 on a cancel.
  FIELD(0x1C, kept, Ptr<i32>);
  FIELD(0x20, panel_kind, i16);  // 100: what the editor takes it for.
  FIELD(0x22, counter, i16);     // 3 once the editor is to be left.
  FIELD(0x24, state, i8);
  FIELD(0x25, done, u8);
  FIELD(0x26, unk26, u8[3]);
  FIELD(0x34, box, Ptr<Menu2DDialogWindow>);
  FIELD(0x38, destination, Ptr<Menu2DImageRecord>);
  FIELD(0x3C, choice, i8);
};

// ---- The menu model's node tree, as the pose builder walks it. Offsets are from the model data.

struct MenuModelNode : Record {
  FIELD(0x04, posed, u16);  // 0xFFFF: the node takes its parent's matrix.
  FIELD(0x30, motion, i32);
  FIELD(0x38, first_child, i32);  // 0: none.
  FIELD(0x3C, next_sibling, i32);
};

inline constexpr u16 kUnposedNode = 0xFFFF;

// A key of a node's motion; a segment's second key follows the first.
struct MenuModelKey : Record {
  SIZE(128);
  FIELD(0x10, position, Vec4);
  FIELD(0x20, position_entering, Vec4);
  FIELD(0x30, position_leaving, Vec4);
  FIELD(0x40, angles, Vec4);
  FIELD(0x50, angles_entering, Vec4);
  FIELD(0x60, angles_leaving, Vec4);
};

// ---- The submenu's work record, in the menu work area.

struct SubmenuWork : Record {
  FIELD(0x00, bars, MenuWindowParams[2]);  // The title bar and the bottom bar.
  FIELD(0xA0, task, i32);                  // Its entry in the screen task tables.
  FIELD(0xA4, frames, u32);
  FIELD(0xA8, closing_frames, i32);
  FIELD(0xAC, was_running, u32);
  FIELD(0xB0, widget_request, u8);
  FIELD(0xB1, closing, u8);
  FIELD(0xB2, closed, u8);
  FIELD(0xB3, unkB3, u8);
};

inline constexpr i32 kSubmenuWorkArea = 9;

// ---- The two-choice screen: four windows, two labels and a list, run as a screen task pair.

struct Menu2DScreenRecord : Record {
  SIZE(0x1F9);
  FIELD(0x000, windows, MenuWindowParams[4]);
  FIELD(0x140, first_label, MenuLabelParams);
  FIELD(0x170, second_label, MenuLabelParams);
  FIELD(0x1A0, list, MenuListParams);
  FIELD(0x1E8, task, i32);
  FIELD(0x1EC, steps, u32);
  FIELD(0x1F0, closing_frames, i32);
  FIELD(0x1F4, decided, u8);
  FIELD(0x1F5, second_closes, u8);     // The second decision closes the submenu.
  FIELD(0x1F6, first_keeps_page, u8);  // 2: the first decision leaves the pages alone.
  FIELD(0x1F7, second_leaves, u8);     // 2: the second decision asks the pages to leave.
  FIELD(0x1F8, finished, u8);
};

GLOBAL(0x1D09890, Menu2DChoiceScreen, Menu2DScreenRecord);

// ---- What the game's executable brings: layouts, texts and templates.

// 28 bytes of a picture's descriptor: the cursor of an entry field.
GLOBAL(0x4976B8, EntryFieldCursorSource, u8[28]);
GLOBAL(0x4976D8, CharBoxPictureSource, u8[28]);  // The end key's picture.
GLOBAL(0x4976F8, FirstStringCaption, char[]);
GLOBAL(0x497718, SecondStringCaption, char[]);
GLOBAL(0x497758, TwoChoiceItemTexts, char[]);  // Two texts, 32 bytes apart.
GLOBAL(0x497798, TwoChoiceCancelQuestion, char[]);
GLOBAL(0x4977B8, TwoChoiceSecondQuestions, char[]);  // For byte A 0, then 32 bytes on for not 0.
GLOBAL(0x4977F8, TextEntryModeMessage, char[]);
GLOBAL(0x497818, TwoChoiceModeQuestion, char[]);
GLOBAL(0x497920, OptionRow0Title, char[]);
GLOBAL(0x497960, OptionRow1Title, char[]);
GLOBAL(0x497980, OptionRow0Value0, char[]);
GLOBAL(0x4979A0, OptionRow0Value1, char[]);
GLOBAL(0x497A00, OptionRow1Value0, char[]);
GLOBAL(0x497A04, OptionRow1Value1, char[]);
GLOBAL(0x497A20, OptionMessageLine0, char[]);
GLOBAL(0x497A40, OptionMessageLine1, char[]);
GLOBAL(0x497A80, OptionLeaveQuestion, char[]);
// -1 for each of the machine view's slots that has nothing to draw.
GLOBAL(0x497B70, MachineViewSlotWords, i32[15]);
GLOBAL(0x4CFD00, FinishQuestionLayout, Menu2DDialogLayout);
GLOBAL(0x4CFD20, TwoChoiceQuestionLayout, Menu2DDialogLayout);
// The keyboards' character tables: two bytes a box, row by row.
GLOBAL(0x4CFD30, PickerKeys0, char[]);
GLOBAL(0x4CFD48, PickerKeys1, char[]);
GLOBAL(0x4CFD60, PickerKeys4, char[]);
GLOBAL(0x4CFD78, PickerKeys6, char[]);
GLOBAL(0x4CFD98, PickerKeys7, char[]);
GLOBAL(0x4CFDB8, PickerKeys9, char[]);
GLOBAL(0x4CFDC8, PickerWideKeys0, char[]);
GLOBAL(0x4CFE00, PickerWideKeys1, char[]);
GLOBAL(0x4CFE38, PickerWideKeys2, char[]);
GLOBAL(0x4CFE58, PickerWideKeys3, char[]);
GLOBAL(0x4CFE70, EntryFieldLayouts, Menu2DBoxRect[2]);
GLOBAL(0x4CFE90, TwoChoiceItemRect, Menu2DBoxRect);
GLOBAL(0x4CFEA0, FieldChooserItemRects, Menu2DBoxRect[2]);
GLOBAL(0x4CFEC0, TextEntryFrameRect, Menu2DBoxRect);
GLOBAL(0x4CFED0, TextEntryMessageLayout, Menu2DDialogLayout);
// The background window, the row titles, one unused, the values and the opening message.
GLOBAL(0x4CFEE0, OptionScreenLayout, Menu2DBoxRect[5]);
GLOBAL(0x4CFF30, OptionQuestionLayout, Menu2DDialogLayout);
GLOBAL(0x4D8EA0, PoseAngleUpperBound, F32);
GLOBAL(0x4D8EA4, PoseAnglePeriod, F32);
GLOBAL(0x4D8EA8, PoseAngleLowerBound, F32);
GLOBAL(0x4D8EAC, PoseExtraAngle, F32);  // Of nodes 13 and 17, in the second mode.
GLOBAL(0x4D9AD0, MenuPoseNodeCounter, i32);
GLOBAL(0x4D9AD4, SubmenuWorkPointer, Ptr<SubmenuWork>);  // 0 once the submenu has ended.
GLOBAL(0x4D9AD8, SubmenuCloseRequest, i32);
GLOBAL(0x4D9ADC, SubmenuUnk4D9ADC, u8);
GLOBAL(0x4D9AE0, PickerKeys10, char[]);
GLOBAL(0x4D9AE8, PickerEndKeyCode, u8[2]);
GLOBAL(0x4DA2DC, SubmenuPageDrawing, i32);  // Not 0: the page machine draws between the kicks.
GLOBAL(0x4DA2E0, Menu2DScreenUnk4DA2E0, u32);

// The menu work area's place for the 2D element screens.
inline constexpr i32 kMenu2DScreenArea = 10;

}  // namespace lifted
