// The controllers: one record for each port and slot, moved through detection, mode switches and
// the motor alignment by PadPoll, which reads the buttons once a poll and derives the newly pressed
// and the auto-repeat words. The rest only read and write the records.
#pragma once

#include "lifted/kit/kit.h"

namespace lifted {

// Button bits: 0 Select, 1 L3, 2 R3, 3 Start, 4 Up, 5 Right, 6 Down, 7 Left, 8 L2, 9 R2, 10 L1,
// 11 R1, 12 Triangle, 13 Circle, 14 Cross, 15 Square; 1 while pressed.
inline constexpr i32 kPadButtons = 16;

struct PadRepeat : Record {
  SIZE(4);
  FIELD(0, delay, u8);
  FIELD(1, interval, u8);
  FIELD(2, countdown, u8);
  FIELD(3, state, u8);
};

enum PadRepeatState : u8 { kRepeatIdle = 0, kRepeatFirst = 1, kRepeating = 2 };

enum PadCapability : u8 { kPadCanAnalog = 1, kPadHasActuators = 2, kPadHasPressure = 4 };

// The phases of PadPoll's state machine.
enum PadPhase : u8 {
  kPadDetect = 0,
  kPadFoundDigital = 40,
  kPadFoundAnalog = 70,
  kPadSendDigital = 100,
  kPadWaitDigital = 101,
  kPadSendAnalog = 110,
  kPadWaitAnalog = 111,
  kPadSendPressureOn = 120,
  kPadWaitPressureOn = 121,
  kPadSendPressureOff = 130,
  kPadWaitPressureOff = 131,
  kPadSendAlignment = 200,
  kPadWaitAlignment = 201,
  kPadReadyDigital = 253,
  kPadReadyAnalog = 254,
  kPadReadyPressure = 255,
};

// Modes, current and requested.
enum PadMode : u8 { kModeDigital = 0, kModeAnalog = 1, kModePressure = 2, kModeNone = 255 };

inline constexpr u32 kPadActuatorBytes = 6;

struct PadRecord : Record {
  SIZE(0x1C0);
  FIELD(0x000, library_area, u8[0x100]);  // the pad library's own
  FIELD(0x100, data, u8[0x20]);           // the last valid read, as the controller sent it
  FIELD(0x102, held, u16);                // stored inverted: 1 while pressed
  FIELD(0x120, pressed, u16);
  FIELD(0x122, repeated, u16);
  FIELD(0x124, repeats, PadRepeat[kPadButtons]);
  FIELD(0x164, repeat_mask, u16);
  FIELD(0x168, connection, i32);
  FIELD(0x16C, request_state, i32);
  FIELD(0x170, actuator_count, i32);
  FIELD(0x174, actuators, u8[kPadActuatorBytes]);
  FIELD(0x174, motor_on, u8);
  FIELD(0x175, motor_level, u8);
  FIELD(0x17A, phase, u8);
  FIELD(0x17B, phase_after_alignment, u8);
  FIELD(0x17C, type, u8);
  FIELD(0x17D, capability, u8);
  FIELD(0x17E, mode, u8);
  FIELD(0x17F, requested_mode, u8);
  FIELD(0x180, lock, u8);
  FIELD(0x181, aligned, u8);
};

inline constexpr i32 kPadPortCount = 2, kPadSlotCount = 4;

GLOBAL(0x1D4C7C0, PadRecords, PadRecord[kPadPortCount * kPadSlotCount]);
// Bit s: slot s of the port was opened.
GLOBAL(0x1D4D5C0, PadSlotMask, u8[kPadPortCount]);

// ---- Screen text: text appended during a frame and drawn once a frame, one sprite a character
// from a 4-bit font, 40 columns of 16 pixels on lines 8 pixels apart.

inline constexpr i32 kScreenTextBytes = 2048;

struct ScreenTextRecord : Record {
  SIZE(0x850);
  FIELD(0x00, write, Ptr<u8>);  // of the glyph packet
  FIELD(0x10, origin_x, i32);
  FIELD(0x14, origin_y, i32);
  FIELD(0x18, line_width, i32);  // at least 16
  FIELD(0x1C, height, i32);
  FIELD(0x20, depth, u32);
  FIELD(0x30, colour, u32[3]);
  FIELD(0x40, font_block, u32);
  FIELD(0x44, palette_block, u32);
  FIELD(0x48, font_width, u32);  // in 64 texels
  FIELD(0x4C, length, i32);
  FIELD(0x50, text, i8[kScreenTextBytes]);  // not terminated
};
GLOBAL(0x1D0BF40, ScreenText, ScreenTextRecord);

// A glyph: two corners of a sprite, each its texel, colour and position.
struct GlyphCorners : Record {
  SIZE(0x60);
  FIELD(0x00, uv, u32[2]);
  FIELD(0x10, rgba, u32[4]);
  FIELD(0x20, xyz, u32[3]);
  FIELD(0x30, far_uv, u32[2]);
  FIELD(0x40, far_rgba, u32[4]);
  FIELD(0x50, far_xyz, u32[3]);
};

GLOBAL(0x1D0BEC0, ScreenTextFontPacket, Quadword[2]);
GLOBAL(0x1D0BEE0, ScreenTextStatePacket, Quadword[6]);
GLOBAL(0x1D0C790, ScreenTextGlyphPacket, Quadword[]);  // a tag, then six quadwords a glyph
GLOBAL(0x49B760, ScreenTextPalette, u32[16]);
GLOBAL(0x49B7A0, ScreenTextFont, u8[256 * 128 / 2]);

#include "lifted/system/pads/routines.def"

}  // namespace lifted
