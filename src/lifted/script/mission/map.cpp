// What the map overlay shows besides its own: markers that scripts add, and the objects whose bits
// scripts set.
#include "lifted/hud/message_box/records.h"
#include "lifted/script/mission/routines.h"

namespace lifted {

namespace {

constexpr i32 kMapMarkers = 32;
constexpr i32 kNoObject = -1;
constexpr i32 kMapObjects = 8 * 128;

}  // namespace

// The shown byte is left as the entry had it. The game appends past a full list, over the world
// markers behind it; here such a marker is dropped.
void ScriptCmdAddMapMarker::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 count = MapMarkerCount;
  if (count < kMapMarkers) {
    const Ptr<MapMarker> marker = &MapMarkerTable[count];
    marker->position->x = slot->Float(0);
    marker->position->y = slot->Float(1);
    marker->position->w = 1.0f;
    marker->position->z = slot->Float(2);
    marker->kind = i8(slot->Int(3));
    MapMarkerCount = count + 1;
    marker->always_shown = i8(slot->Int(4));
  }
  slot->Finish();
}

// All sixteen operand words are read, whatever the command's count. The game would set a bit
// before or after the set for a number outside it; such a number is passed over.
void ScriptCmdSetMapObjectBits::Body(Ptr<ScriptCommandSlot> slot) {
  for (i32 i = 0; i < kScriptOperands; ++i) {
    const i32 v = slot->Int(i);
    if (v == kNoObject || u32(v) >= u32(kMapObjects)) continue;
    const i32 q = v / 8;
    MapObjectBits0[q] |= u8(ShiftLeft(1, u32(v - q * 8)));
  }
  slot->Finish();
}

}  // namespace lifted
