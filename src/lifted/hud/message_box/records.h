// The records of the message and notice boxes and of the deferred disc load.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/render/primitives/records.h"
#include "lifted/sdk/gs/records.h"

namespace lifted {

struct ObjectRecord;

// One framed box of text in the lower half of the picture. It opens, reveals its text, shows it and
// closes, and can bring a sound with it.
struct MessageBoxState : Record {
  static constexpr i32 kTextBytes = 248;
  enum Mode : i16 { kClosed, kOpening, kShowing, kClosing };
  enum SoundState : i8 { kNoSoundDue, kSoundDue, kSoundStarted };
  SIZE(0x110);
  FIELD(0x000, text, char[kTextBytes]);
  FIELD(0x0F8, mode, i16);
  FIELD(0x0FA, sound_state, i8);
  FIELD(0x0FB, open_sound_result, i8);  // 0 while not requested in this opening.
  FIELD(0x0FC, counter, i32);           // Frames in the current mode.
  FIELD(0x100, sound_id, i32);          // -1: none.
  FIELD(0x104, show_time, i32);         // Frames in mode 2; 0 keeps it there.
  FIELD(0x108, from_message_set, i32);
  FIELD(0x10C, sound_slot, i32);  // The slot + 1 of the message's sound; 0 while none plays.
};
GLOBAL(0x459E00, MessageBox, MessageBoxState);

// A mission's messages: twenty text words to a set, numbered from 1 (word 0 is not a message).
struct MessageSet : Record {
  SIZE(80);
  FIELD(0, texts, Ptr<char>[20]);
};
GLOBAL(0x459D0C, MessageSetTable, MessageSet[16]);
inline constexpr i32 kMessageSetByte = 0x8C;
inline constexpr i32 kHudLayoutByte = 0x28;  // Signed; 0 gives the box its short title bar.

// The colour of the box's glyphs and of its frame.
GLOBAL(0x1CA5A80, MessageColour, FlatColourWords);

// Where the pieces of the box's title bar lie in the HUD texture: four for the full bar, left to
// right, and one for the left part of the short bar.
GLOBAL(0x4D8464, FullTitleBar, TexCoordPair[4]);
GLOBAL(0x4D84A4, ShortTitleBar, TexCoordPair);

// The box's font: a 16-colour palette and 4-bit pictures of 32 x 20, each with two glyphs side by
// side, ten texels wide: the odd character 33 + 2k on the left and the even one on the right.
struct MessageGlyphFileRecord : Record {
  static constexpr i32 kPictureBytes = 32 * 20 / 2;
  FIELD(0x00, palette, u32[16]);
  FIELD(0x40, pictures, u8[][kPictureBytes]);
};
GLOBAL(0x1C6DA80, MessageGlyphFile, MessageGlyphFileRecord);
GLOBAL(0x1C4DA80, MessageSideFile, u8[0x20000]);  // Loaded with the font; not read here.
GLOBAL(0x4D9678, GlyphFileLoaded, i32);

// The notice box adds one word to the message box's layout.
struct NoticeBoxRecord : MessageBoxState {
  SIZE(0x114);
  FIELD(0x110, hide_hud_element, i32);  // 1: no HUD element under the box after 160 frames.
};

// The text of the fade's own message, 25 bytes with its terminator, and the notice box's other
// two texts.
inline constexpr i32 kBuiltInMessageBytes = 25;
GLOBAL(0x4CAF80, BuiltInMessage, char[kBuiltInMessageBytes]);
inline constexpr i32 kNoticeTextBytes = 26;
GLOBAL(0x4CAFA0, NoticeText, char[kNoticeTextBytes]);
inline constexpr i32 kLongNoticeTextBytes = 30;
GLOBAL(0x4CAF60, LongNoticeText, char[kLongNoticeTextBytes]);
GLOBAL(0x459F20, NoticeBox, NoticeBoxRecord);

// ---- The map overlay: a 3D view of the mission area that the pad pans, zooms and turns.

struct MapOverlayState : Record {
  SIZE(0x100);
  FIELD(0x00, screen_matrix, Matrix4);  // the view under the projection
  FIELD(0x40, tilt_matrix, Matrix4);
  FIELD(0x80, view_matrix, Matrix4);
  FIELD(0xC0, pivot, Vec4);   // What the view turns about, negated.
  FIELD(0xD0, offset, Vec4);  // x and y pan; z is the viewing distance.
  FIELD(0xE0, angles, Vec4);  // x and y; the rest is not written
  FIELD(0xE0, angle_x, F32);
  FIELD(0xE4, angle_y, F32);
  FIELD(0xF0, frame_count, i32);
  FIELD(0xF4, held_sound, i32);  // The movement sound's slot; -1 while none plays.
  FIELD(0xF8, sound_request, i32);
};
GLOBAL(0x1CB5CA0, MapOverlayRecord, MapOverlayState);
GLOBAL(0x4D9FBC, MapOverlayStatePtr, Ptr<MapOverlayState>);
GLOBAL(0x4D9FB8, MapOverlayClearWord, i32);
GLOBAL(0x4D84B8, MapTiltAngle, F32);
GLOBAL(0x4D84BC, MapHeadingBase, F32);
// Added for right, taken for left, added for down, taken for up.
GLOBAL(0x4D84C0, MapAngleSteps, F32[4]);
// The upper limit and what x loses past it, the lower limit and what x gains below it, and what
// y loses and gains.
GLOBAL(0x4D84D0, MapAngleLimits, F32[6]);
GLOBAL(0x1CB5B10, MapGsPacket, u8[0x90]);
GLOBAL(0x4D84E8, MapLabelV0, F32);
GLOBAL(0x4D84EC, MapLabelV1, F32);
GLOBAL(0x4D84F0, MapGaugeT0, F32);
GLOBAL(0x4D84F4, MapLargeReadoutBias, F32);
GLOBAL(0x4D84F8, MapReadoutScale, F32);
GLOBAL(0x4D84FC, MapQuadS1, F32);
GLOBAL(0x4D8500, MapQuadS0, F32);
GLOBAL(0x4CB5B0, MapQuadCorners, Vec4[4]);

// The markers that the mission's script puts on the map.
struct MapMarker : Record {
  SIZE(0x20);
  FIELD(0x00, kind, i8);
  FIELD(0x01, shown, i8);
  FIELD(0x02, always_shown, i8);  // 0: only while the labels' second bit is set
  FIELD(0x10, position, Vec4);
};
GLOBAL(0x45A2C0, MapMarkerTable, MapMarker[]);
GLOBAL(0x4D96C0, MapMarkerCount, i32);
GLOBAL(0x45A040, MapMarkerLabels, Ptr<char>[32]);  // by kind
GLOBAL(0x45A0C0, MapMarkerColours, FlatColourWords[]);
// The VIF1 set-up before the overlay; the scene's own is put back after it.
GLOBAL(0x4C7840, MapVif1SetupChain, Quadword);

// An object's map packet begins with this header; its part call tags follow it.
struct MapObjectHeader : Record {
  SIZE(0x1C0);
  FIELD(0x020, matrix_a, Matrix4);
  FIELD(0x060, matrix_b, Matrix4);
  FIELD(0x0C0, colour_vector, u8[16]);
  FIELD(0x0E0, fog_colour, GsRegisterPair);
  FIELD(0x0F0, alpha, GsRegisterPair);
  FIELD(0x100, test, GsRegisterPair);
  FIELD(0x130, parameters, IntVec4);
  FIELD(0x140, effects_a, Quadword[4]);
  FIELD(0x180, effects_b, Quadword[4]);
};

// The colour block that an object's draw record names: the fog's colour, and a vector.
struct MapColourBlock : Record {
  FIELD(0x00, r, i32);
  FIELD(0x04, g, i32);
  FIELD(0x08, b, i32);
  FIELD(0x10, vector, u8[16]);
};

// Which objects of pools 0 and 1 the map shows in its usual mode, a bit for each.
GLOBAL(0x45AAC0, MapObjectBits0, u8[128]);
GLOBAL(0x45AB40, MapObjectBits1, u8[128]);

// A disc load that waits while the loader is busy with another.
struct DeferredLoadRecord : Record {
  enum State : i32 { kIdle, kWaiting, kStarted };
  SIZE(12);
  FIELD(0, state, i32);
  FIELD(4, entry, i32);
  FIELD(8, destination, Ptr<void>);
};
GLOBAL(0x1CB5B00, DeferredLoad, DeferredLoadRecord);

// A screen point that moves from start to end over a number of steps, slowing towards the end.
struct EaseMove : Record {
  SIZE(0x20);
  FIELD(0x00, start_x, i32);
  FIELD(0x04, start_y, i32);
  FIELD(0x08, end_x, i32);
  FIELD(0x0C, end_y, i32);
  FIELD(0x10, x, i32);
  FIELD(0x14, y, i32);
  FIELD(0x18, step, i32);  // The caller advances it.
  FIELD(0x1C, steps, i32);
};
GLOBAL(0x4D8514, EasePhaseSpan, F32);

GLOBAL(0x4D96D8, ReloadShownFrames, i32);

GLOBAL(0x4D9FB4, CursorRepeatCounter, i32);  // Frames that a cursor button has been held.

// ---- The loading screens. Their pictures come in one file; each is uploaded into the one texture
// area, drawn, and replaced by the next within the frame.

struct LoadingScreenFile : Record {
  FIELD(0x0060, band_image, u8[256 * 128]);  // 8-bit
  FIELD(0x8060, band_palette, u32[256]);
  FIELD(0x8480, strip_image, u8[256 * 64]);  // 8-bit
  FIELD(0xC480, strip_palette, u32[256]);
  FIELD(0xC8A0, text_image, u8[256 * 64 / 2]);  // 4-bit
  FIELD(0xE8A0, text_palette, u32[16]);
  // Read as two 512 x 64 4-bit pictures, each with its palette.
  FIELD(0x0000, first_wide_image, u8[512 * 64 / 2]);
  FIELD(0x4000, first_wide_palette, u32[16]);
  FIELD(0x4040, second_wide_image, u8[512 * 64 / 2]);
  FIELD(0x8040, second_wide_palette, u32[16]);
};
GLOBAL(0x1CA5B00, LoadingScreenImages, LoadingScreenFile);
GLOBAL(0x4D967C, LoadingScreenFileLoaded, i32);
GLOBAL(0x4D9FAC, LoadingScreenCounter, i32);  // The frames shown, by 2 a frame in most designs.
// Which of two pieces the band shows on its left: the 2D buffer index when the screen was set up.
GLOBAL(0x4D9FB0, LoadingScreenVariant, i32);
GLOBAL(0x4D84B4, PulseTextureExtent, F32);

// A mission's card on the second loading design: texts, each ending where the next begins.
struct MissionInfoRecord : Record {
  SIZE(0xA4);
  FIELD(0x00, header, char[16]);
  FIELD(0x10, row1, char[32]);
  FIELD(0x30, row2, char[32]);
  FIELD(0x50, row3, char[20]);
  FIELD(0x64, row4, char[32]);
  FIELD(0x84, row5, char[16]);
  FIELD(0x94, row6, char[8]);
  FIELD(0x9C, row7, char[8]);
};
GLOBAL(0x4D9680, MissionHeaderLabel, char[]);
GLOBAL(0x4D9688, MissionRowSeparator, char[]);
GLOBAL(0x4CAFC0, MissionRowLabel1, char[]);
GLOBAL(0x4D9690, MissionRowLabel2, char[]);
GLOBAL(0x4CAFD0, MissionRowLabel3, char[]);
GLOBAL(0x4D9698, MissionRowLabel4, char[]);
GLOBAL(0x4D96A0, MissionRowLabel5, char[]);
GLOBAL(0x4CAFE0, MissionRowLabel6, char[]);
GLOBAL(0x4CAFF8, MissionRowLabel7, char[]);

// ---- The font. Its glyphs are 8-bit palette indices, row after row.

struct FontCodeTable : Record {
  static constexpr i32 kCodes = 0x4000;
  static constexpr i32 kListed = 1259;
  FIELD(0x0000, places, u8[kCodes][2]);   // By a two-byte character's 14 bits: column and row.
  FIELD(0x8000, listed, u8[kListed][2]);  // Second byte, then first.
};

struct FontDataBlock : Record {
  static constexpr i32 kPaletteBytes = 0x400;
  static constexpr i32 kGlyphBytes = 24 * 24;
  static constexpr i32 kAlphanumericBytes = 16 * 24;
  static constexpr i32 kSmallGlyphBytes = 16 * 16;
  FIELD(0x000000, palette_a, u8[kPaletteBytes]);
  FIELD(0x000400, palette_b, u8[kPaletteBytes]);
  FIELD(0x000800, glyphs, u8[1][kGlyphBytes]);
  FIELD(0x0B1B00, alphanumerics, u8[62][kAlphanumericBytes]);
  FIELD(0x0BA000, small_glyphs, u8[1][kSmallGlyphBytes]);
  FIELD(0x108C00, codes, FontCodeTable);
};
inline constexpr u32 kFontCodeTableAt = 0x108C00;

// ---- The text window: a panel that opens and reveals a text of element words, each an opcode
// in its upper half and an operand in its lower.

struct TextWindowState : Record {
  enum State : i32 { kIdle, kShowing, kClosing, kOpenAndEmpty };
  FIELD(0x00, state, i32);
  FIELD(0x04, element_count, i32);
  FIELD(0x08, mode, u16);  // How the text ends; its high byte goes to the panel.
  FIELD(0x0A, hold_frames, i16);
  FIELD(0x0C, shown_index, i16);
  FIELD(0x0E, hold_timer, i16);
  FIELD(0x10, wait_frames, u16);
  FIELD(0x12, panel_height, i16);
  FIELD(0x14, reveal_delay, i16);
  FIELD(0x16, reveal_reload, u16);
  FIELD(0x18, text_fade_level, i16);
  FIELD(0x1A, text_fade_state, i16);  // 1 fades in, 2 fades out
  FIELD(0x40, elements, u32[]);
};
GLOBAL(0x45D1E0, TextWindow, TextWindowState);
GLOBAL(0x4CB610, TextShadowColour, FlatColourWords);
GLOBAL(0x4CB620, TextWordDrawTable, u32[7]);      // By opcode: where the drawing of each begins.
GLOBAL(0x4CB640, TextWordDispatchTable, u32[7]);  // By opcode: where its reveal step begins.
GLOBAL(0x4D8538, ContinueMarkerExtent, F32);
// The panel's texture coordinates: t per 64 lines of height, t at the top, and s at the edges of
// its left, middle and right pieces.
GLOBAL(0x4D8520, PanelTPerHeight, F32);
GLOBAL(0x4D8524, PanelTTop, F32);
GLOBAL(0x4D8528, PanelLeftS0, F32);
GLOBAL(0x4D852C, PanelLeftS1, F32);
GLOBAL(0x4D8530, PanelMiddleS1, F32);
GLOBAL(0x4D8534, PanelRightS1, F32);

// The colour of the large font's glyphs, and the text that the formatting drawers write.
GLOBAL(0x1CB5DA0, TextColourBlock, FlatColourWords);
GLOBAL(0x1CB5DB0, FormatTextBuffer, char[]);
GLOBAL(0x4D96E0, ValueFormat1, char[]);
GLOBAL(0x4D96E8, ValueFormat2, char[]);
GLOBAL(0x4CB5F0, PairFormat1, char[]);
GLOBAL(0x4CB600, PairFormat2, char[]);
GLOBAL(0x4D851C, SmallGlyphEdge, F32);  // The small glyph's texture edge, in s and in t.

GLOBAL(0x4D9FC0, FontCodes, Ptr<FontCodeTable>);
GLOBAL(0x4D9FD0, FontData, Ptr<FontDataBlock>);
GLOBAL(0x4D9FD4, FontState4, i32);
GLOBAL(0x4D9FD8, FontState8, i32);
GLOBAL(0x4D96DC, FontWord9999, i32);

}  // namespace lifted
