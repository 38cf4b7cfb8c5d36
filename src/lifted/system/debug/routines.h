// The testers' tools: a HUD element editor and a pair of tuning floats worked with the second
// controller's buttons while the game runs.
#pragma once

#include "lifted/hud/widgets/routines.h"
#include "lifted/kit/kit.h"
#include "lifted/records/machine.h"
#include "lifted/records/mission.h"

namespace lifted {

// Only the first 33 elements can be edited.
inline constexpr i32 kEditableHudElements = 33;
GLOBAL(0x4D9DC4, HudEditIndex, i32);
GLOBAL(0x4DA310, HudEditPointer, Ptr<HudElementRecord>);

GLOBAL(0x43E780, TuningFirst, F32);   // 100.0 to 500.0
GLOBAL(0x43E788, TuningSecond, F32);  // 50.0 to 200.0

// ---- Debug menus on the second controller. A menu is passed each frame as a list of lines of six
// 8-byte slots: the type, the label, the value's address, its minimum, maximum and step.

struct DebugMenuItem : Record {
  SIZE(0x30);
  FIELD(0x00, type, u32);
  FIELD(0x08, label, Ptr<char>);
  FIELD(0x10, value, Ptr<void>);
  FIELD(0x18, minimum, u64);
  FIELD(0x20, maximum, u64);
  FIELD(0x28, step, u64);
};

// Its word holds the address of the next unread slot.
using DebugMenuCursorWord = Ptr<Ptr<u64>>;
using DebugLineEditor = Fn<Ptr<char>(DebugMenuCursorWord, i32)>;

GLOBAL(0x49B348, DebugMenuEditorTable, DebugLineEditor[]);  // by type; 0 for none
GLOBAL(0x4D9EC4, DebugMenuCursor, i32);                     // one for every menu
GLOBAL(0x4D9EB8, SelectedLinePrefix, char[3]);
GLOBAL(0x4D9EC0, OtherLinePrefix, char[3]);
GLOBAL(0x4D33B0, FloatEditReport, char[]);

// ---- Debug editor pages: each call edits live data through one frame of a value editor over a
// table of rows from the game's data, whose +4 word is the address of the value.

struct EditorRow : Record {
  SIZE(20);
  FIELD(4, target, Ptr<void>);
};

GLOBAL(0x49A0B8, ParamEditBuffer, i32[18]);  // six words for each of three groups
GLOBAL(0x49A9B8, ParamGroupRows, EditorRow[54]);
GLOBAL(0x499BF8, MachineBuildRows, EditorRow[55]);
GLOBAL(0x49ADF0, WeaponKind0Rows, EditorRow[18]);
GLOBAL(0x49AF58, WeaponKind6Rows, EditorRow[14]);
GLOBAL(0x4D9DF0, ParamEditorWord, i32);      // passed to the editor, which does not read it
GLOBAL(0x4D94A8, ItemDefinitions, Ptr<u8>);  // a 16-byte head, then 8-byte entries
GLOBAL(0x4DA314, WeaponKind0Floats, F32[2]);
GLOBAL(0x4DA31C, WeaponKind6Floats, F32[2]);

// The lighting page's buffer, in editing units.
struct LightingEditRecord : Record {
  FIELD(0x00, fog_components, Vec4);
  FIELD(0x10, colours, Vec4[4]);     // 0 to 255
  FIELD(0x50, angles, F32[3][2]);    // pitch and yaw of lights 0 to 2, in degrees
  FIELD(0x68, fog_range, FogRange);  // placed unaligned
  FIELD(0x78, file_name, char[64]);
};
GLOBAL(0x1D0B840, LightingEdit, LightingEditRecord);
GLOBAL(0x49B070, LightingRows, EditorRow[27]);
GLOBAL(0x4DA324, FogOffsetBefore, F32);
GLOBAL(0x4DA328, FogScaleBefore, F32);
GLOBAL(0x4D9154, HalfTurnInRadians, F32);  // degrees = radians * 180 / this
GLOBAL(0x4D9158, HalfTurnFactor, F32);     // radians = degrees * this / 180
GLOBAL(0x4D2E20, LightingFileFormat, char[]);
GLOBAL(0x4D9DF4, FogEditIndex, i32);
GLOBAL(0x4D9DF8, LightSetEditIndex, i32);
GLOBAL(0x2FBF80, ProjectionMatrix, Matrix4);
inline constexpr i32 kLightingSettings = 32;

GLOBAL(0x4D2B30, DebugEditPageTable, u32[7]);
GLOBAL(0x4D9304, LightingPageFlag, i32);
struct DebugEditScratchRecord : Record {
  FIELD(0x000, spec, u8[0x500]);
  FIELD(0x500, halfword_block, u8[64]);
  FIELD(0x540, floats, F32[8]);
};
GLOBAL(0x1D0B958, DebugEditScratch, DebugEditScratchRecord);
GLOBAL(0x2EB81C, DebugIntegerWords, i32[8]);
GLOBAL(0x499910, DebugFloatRows, EditorRow[3]);
GLOBAL(0x49A1D8, SpecificationRows, EditorRow[22]);
GLOBAL(0x49A880, HalfwordBlockRows, u8[13][16]);
GLOBAL(0x49A430, IntegerWordRows, EditorRow[16]);
GLOBAL(0x4D9DE8, HalfwordEditorWord, i32);

// ---- The second controller's pages.

GLOBAL(0x4D9620, DebugEntityIndex, i32);
GLOBAL(0x4D9624, DebugCycleCounter, i32);
GLOBAL(0x4D9628, DebugTuningValues, F32[6]);
GLOBAL(0x4D964C, DebugNameIndex, i32);  // -1 to 48
GLOBAL(0x4D9EB0, DebugPageLatch, i32);
GLOBAL(0x4D9EB4, DebugEntityFlag, i32);
GLOBAL(0x4D3360, DebugPageTable, u32[7]);
GLOBAL(0x4D3200, DebugPageLabels, char[22][16]);
GLOBAL(0x4D3380, CameraFactorStep, F64);
GLOBAL(0x4D3388, CameraVectorMinimum, F64);
GLOBAL(0x4D3390, CameraVectorMaximum, F64);
GLOBAL(0x4D3398, TuningRangeStep, F64);
GLOBAL(0x4D33A0, TuningFactorStep, F64);
GLOBAL(0x4D33A8, TuningBalanceStep, F64);

#include "lifted/system/debug/routines.def"

}  // namespace lifted
