// The work-area initialisers: each hands out a piece of the menu's work area and publishes where
// it lies, for the routines that use the piece.
#include "lifted/menu/list_overlays/records.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr u32 kAlignment = 16;
constexpr i32 kCornerSpriteBytes = 144;
constexpr i32 kChoiceDialogBytes = 784;
constexpr i32 kScreenModelBytes = 0x2B40;
constexpr i32 kMenuPackWorkBytes = 4;
constexpr u32 kScreenDWorkBytes = 0x7A0;
constexpr u32 kMenuPackBytes = 0xF0000;

// Rounds up to the next multiple of 16 and leaves a multiple as it is: 0x1004 becomes 0x1010,
// 0x1010 stays.
u32 Aligned(u32 address) { return RoundUpMultiple(address, kAlignment); }

}  // namespace

i32 InitScreenModelWork::Body(Ptr<void> area) {
  ScreenModelWorkPointer = Ptr<ScreenModelWork>(Aligned(area.address));
  return kScreenModelBytes;
}

// Unlike InitScreenModelWork, this publishes the address as it was given, without rounding, so the
// caller's address is exactly where the block starts.
i32 InitScreenModelWorkB::Body(Ptr<void> area) {
  ScreenModelWorkPointerB = area.As<ScreenModelWork>();
  return kScreenModelBytes;
}

i32 InitCornerSpriteWork::Body(Ptr<void> area) {
  CornerSpritePointer = Ptr<CornerSpriteRecord>(Aligned(area.address));
  return kCornerSpriteBytes;
}

i32 InitChoiceDialogWork::Body(Ptr<void> area) {
  ChoiceDialogPointer = Ptr<ChoiceDialogRecord>(Aligned(area.address));
  return kChoiceDialogBytes;
}

// Only four bytes are claimed here, although LayoutWorkAreaSlot1 points the same MenuPackBuffer at
// a block of 0xF0000 bytes. Whichever of the two ran last decides where the buffer lies.
i32 InitMenuPackWork::Body(Ptr<void> area) {
  MenuPackBuffer = area.As<u8>();
  return kMenuPackWorkBytes;
}

// The first half and both entry pointers start at the same address, and the half selector restarts
// at 0. The second half follows directly, so the size returned covers both.
i32 InitDialogBufferWork::Body(Ptr<void> area) {
  const Ptr<u8> buffer = area.As<u8>();
  DialogBufferFirstHalf = buffer;
  DialogBufferEntryB = buffer.As<DialogBufferEntry>();
  DialogBufferEntryA = buffer.As<DialogBufferEntry>();
  DialogBufferHalfSelect = 0;
  DialogBufferSecondHalf = buffer + kDialogBufferHalf;
  return static_cast<i32>(2 * kDialogBufferHalf);
}

// Lays three blocks end to end and returns the address behind the second, not a size as the
// initialisers do. From 0x100000 the pack buffer lies at 0x1007A0 and the rest at 0x1F07A0.
u32 LayoutWorkAreaSlot1::Body() {
  const u32 screen_d = Aligned(MenuWorkAreaTable[1].Load().address);
  ScreenDWorkPointer = Ptr<ScreenD2Work>(screen_d);
  const u32 pack = Aligned(screen_d + kScreenDWorkBytes);
  MenuPackBuffer = Ptr<u8>(pack);
  const u32 rest = Aligned(pack + kMenuPackBytes);
  ScreenDAreaPointer = Ptr<u8>(rest);
  return rest;
}

// The shared set-up's next screen starts again at its first load step.
void ResetSharedScreenLoad::Body() {
  MenuLoadProgress = 0;
  LateBlockIndex = 0;
  EarlyBlockIndex = 0;
}

}  // namespace lifted
