// What the colour editor's widgets share: taking their fixed menu slot, leaving it, and the start
// and end of their draw on the menu's chains.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/records/menu.h"

namespace lifted::colour_list {

inline constexpr u32 kTest1 = 0x47;
inline constexpr u64 kDepthAlways = 0x30000;  // TEST_1: depth test on, always passing
inline constexpr u32 kCallTag = 5, kCntTag = 1;
inline constexpr u32 kGlowTexture = 1, kMarkerTexture = 3;
inline constexpr u8 kAdditive = 0x48, kBlended = 0x44;  // ALPHA_1 selectors

// Installs a widget's three routines at the slot that FindFreeMenuSlot answered. It answers -1 for
// a taken slot, where the game wrote in front of the tables: then the widget is not made.
inline bool InstallWidget(i32 slot, MenuSlotRoutine update, MenuSlotRoutine draw,
                          MenuSlotRoutine final) {
  if (slot < 0 || slot >= kMenuSlots) return false;
  MenuSlotTables->updates[slot] = update;
  MenuSlotTables->draws[slot] = draw;
  MenuSlotTables->finals[slot] = final;
  return true;
}

// The final callback's work once the widget has finished: its three words emptied, in order.
inline void RemoveWidget(i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

// A 2D widget's draw starts with a call from the chain into the sub-chain that sets TEST_1 ...
inline void BeginSubChainDraw() { EmitGsRegisterPacket(kTest1, kDepthAlways, kCallTag, 1); }
// ... and ends by returning from the sub-chain.
inline void EndSubChainDraw() { EmitDmaRetTag(); }

// The ALPHA value's selector byte replaced in its doubleword, then its FIX byte cleared.
inline void SetBlend(Ptr<u64> blend, Ptr<u8> fix, u8 selectors) {
  *blend = (*blend & ~u64{0xFF}) | selectors;
  *fix = 0;
}

// A group index as the widgets keep it: ColourEditGroup less one, and 0 for all groups.
inline i32 ShownGroup(i32 edit_group) { return edit_group != 0 ? edit_group - 1 : 0; }

}  // namespace lifted::colour_list
