// The menus' data for frames drawn by the software GS, made from nothing of the game's: the
// windows' style table as the disc has it, the font's remap table, the resident pack (file 3100)
// with the text boxes' palette and font, and the menus' images (file 3106): every texture slot of
// the menu on one flat mid-grey sheet (a texel of 0x80 modulates by one, so each window and sprite
// shows its own colour).
//
// On the sheet a label's letter is a block of its 12 x 16 cell. In the pack's font every glyph is
// a block too, the first 10 columns and 20 lines of its 12 x 24 cell, so letters stand apart.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "lifted/kit/kit.h"
#include "lifted/records/menu.h"

namespace lifted::menu_data {

// Where each style's layout begins in CreateMenuWindow.
inline constexpr u32 kStyleLayouts[5] = {0x1C8998, 0x1C89E4, 0x1C8A34, 0x1C8ACC, 0x1C8B40};
inline constexpr i32 kTextureSlots = 24;
inline constexpr u32 kSheetBlock = 0x3000;
inline constexpr u32 kSheetSize = 256;

// The resident pack: its entries, the text boxes' palette and their font among them.
inline constexpr i32 kPackEntries = 10;
inline constexpr i32 kPaletteEntry = 4, kFontEntry = 8;
inline constexpr u32 kFontSize = 256;
inline constexpr i32 kGlyphWidth = 10, kGlyphHeight = 20;  // of the 12 x 24 cell
inline constexpr u32 kGlyphColour = 0x80808080;            // palette entry 1; entry 0 is clear
inline constexpr i32 kMenuPackFile = 3100;

// The font's remap table from byte 0x21 on: the punctuation from '!' to '/' to its fifteen cases,
// ':' and ';' to theirs, and every other byte drawn as itself.
inline constexpr u32 kPunctuationCases = 0x1CEF88, kColonCase = 0x1CF030, kSemicolonCase = 0x1CF038;
inline constexpr u32 kSameCase = 0x1CF040;
u32 RemapPlace(u8 byte);

// Before the run: the style table, the remap table, the flags that put every image of file 3106
// into the texture list, and the widgets' words: the numbers' format "%d", the value text's
// fade-in of 16 a frame, the clipped labels' band ending at line 392 as their shadows' does, and
// the steps by which windows, bars, labels and lists close, fade and pulse.
void PlantTables();

// The menus' images as file 3106 holds them, written at `to`; ImagePackBytes() long. Each of its
// kTextureSlots images is the sheet, but for `picture_slot`: then slot kPictureSlot is the blank
// picture at kPictureBlock with its palette at kPicturePalette, where the picture screens upload
// the picture they show.
inline constexpr i32 kImagesFile = 3106;
inline constexpr i32 kPictureSlot = 5;
inline constexpr u32 kPictureBlock = 0x3840, kPicturePalette = 0x3D20;
u32 ImagePackBytes();
void WriteImagePack(Ptr<u8> to, bool picture_slot);

// The resident pack as file 3100 holds it, written at `to`; PackBytes() long.
u32 PackBytes();
void WritePack(Ptr<u8> to);

// A pack of pictures as the menus' picture files hold them: `count` images of 8-bit texels,
// 256 x 128, each flat in the colour (0xAABBGGRR) that `colour` gives for its index, which fills
// its whole palette.
inline constexpr u32 kPictureWidth = 256, kPictureHeight = 128;
u32 PicturePackBytes(i32 count);
void WritePicturePack(Ptr<u8> to, i32 count, u32 (*colour)(i32 picture));

// The submenus' page of window and glyph texels as their image files hold it: 256 x 256 4-bit
// texels at kSubmenuPageBlock, every one index 0, and a palette at kSubmenuPaletteBlock whose
// first colour is the flat 0x80 (so a window and a glyph show their own colour). The image is
// followed by an empty record, which ends the run; SubmenuImagesBytes() long in all.
inline constexpr u32 kSubmenuPageBlock = 0x2A40, kSubmenuPaletteBlock = 0x3C84;
u32 SubmenuImagesBytes();
void WriteSubmenuImages(Ptr<u8> to);

// The submenus' words: the alternative font's glyphs (the space 6 wide, and each capital letter
// a cell of kSubmenuGlyphWidth x kSubmenuGlyphHeight at the page's first texel), the captions'
// grey 200, every kind of list window teal on blue, opening without a sound, and the steps by
// which a submenu window closes.
inline constexpr u8 kSubmenuGlyphWidth = 10, kSubmenuGlyphHeight = 16;
inline constexpr i32 kSubmenuCaptionGrey = 200;
void PlantSubmenuTables();

// The menus' startup chain as the model frames need it, written at `to`: the made-up VU1 program
// of triangle_program.h at address 0, one data area at 0x100 (so TOPS stays there), and the
// triangle's tag at its packet. Ends with an end tag.
void WriteTriangleStartupChain(Ptr<u8> to);

// Texts of one of the menus' text tables (MenuTexts3300, MenuTexts3302, ...) from entry `first`
// on, all of record `record`, as the tables' loader leaves a record's texts. The lookups find a
// record at its first entry, so `first` is where no earlier entry holds the record.
template <class Entry>
void PlantTexts(Ptr<Entry> table, i32 first, i32 record,
                std::initializer_list<std::string_view> texts) {
  i32 k = first;
  for (const std::string_view text : texts) {
    (table + k)->record = record;
    const Ptr<char> at = (table + k)->text.template As<char>();
    for (u32 i = 0; i < text.size(); ++i) at[i] = text[i];
    at[text.size()] = '\0';
    ++k;
  }
}

}  // namespace lifted::menu_data
