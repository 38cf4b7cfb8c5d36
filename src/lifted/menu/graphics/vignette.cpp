// The backdrop vignette: four sprites of the menu's first texture that darken the frame behind the
// menu's windows, fading in after their creation and out on request, and a twin that the dialogs
// hang into the last draw slot, clipped to the dialog.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr i32 kVignetteSlot = 320;
constexpr i32 kClippedVignetteSlot = 511;
constexpr u32 kFrameLimit = 99999;
constexpr F32 kLevelStep = 2.0f;
constexpr F32 kFullLevel = 64.0f;
constexpr F32 kWhite = 128.0f;
constexpr u8 kDarken = 0x42;  // the destination less the source times alpha

constexpr u64 kAlphaNeverColourOnly = 0x31001;  // TEST_1: no pixel passes, its colour is kept
constexpr u64 kNoAlphaTest = 0x30000;           // TEST_1: depth test ALWAYS alone
constexpr u64 kFullScissor = 0x00DF0000027F0000;
constexpr u32 kCall = static_cast<u32>(DmaTagId::kCall);
constexpr u32 kCnt = static_cast<u32>(DmaTagId::kCnt);
constexpr u32 kRet = static_cast<u32>(DmaTagId::kRet);

void ClearSlot(i32 slot) {
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

// The four sprites at the alpha of the level's whole part; the last one's tag returns from the
// sub-chain, and one more ret follows it.
void DrawSprites(Ptr<VignetteTexels> texels, Ptr<VignetteCorners> corners) {
  const Ptr<BackdropVignetteWork> work = BackdropVignette;
  work->sprite->alpha = ToFloat(Trunc(work->level));
  for (i32 k = 0; k < kVignetteSprites; ++k) {
    LoopHead();
    const Ptr<MenuSpriteRecord> sprite = BackdropVignette.Load()->sprite;
    sprite->u0 = texels[k]->u0;
    sprite->v0 = texels[k]->v0;
    sprite->u1 = texels[k]->u1;
    sprite->v1 = texels[k]->v1;
    sprite->x0 = corners[k]->x0;
    sprite->y0 = corners[k]->y0;
    sprite->x1 = corners[k]->x1;
    sprite->y1 = corners[k]->y1;
    EmitSpritePacket(0, sprite, k < kVignetteSprites - 1 ? kCnt : kRet);
  }
  EmitDmaRetTag();
}

// SCISSOR_1 of a rectangle in menu lines, which are half frame lines.
u64 Scissor(const Ptr<MenuDialogClip> clip) {
  const i32 left = clip->left;
  const i32 right = clip->right;
  const i32 top = clip->top;
  const i32 bottom = clip->bottom;
  return u64{static_cast<u32>(left) & 0x7FF} | u64{static_cast<u32>(right) & 0x7FF} << 16 |
         u64{static_cast<u32>(top / 2) & 0x7FF} << 32 |
         u64{static_cast<u32>(bottom / 2) & 0x7FF} << 48;
}

}  // namespace

i32 InitBackdropVignetteWork::Body(Ptr<void> work) {
  BackdropVignette = Ptr<BackdropVignetteWork>(RoundUpMultiple(work.address, 16));
  return SizeOf<BackdropVignetteWork>();
}

// Slot 320 is taken while a vignette that has not finished holds it; the game then stores its
// routines in front of the tables. This one makes no second vignette.
void CreateBackdropVignette::Body(u32 draws) {
  const i32 slot = FindFreeMenuSlot(kVignetteSlot);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateBackdropVignette;
  MenuSlotTables->draws[slot] = MenuBackdropVignette;
  const Ptr<BackdropVignetteWork> work = BackdropVignette;
  MenuSlotTables->finals[slot] = FinishBackdropVignette;
  work->draws = static_cast<u8>(draws);
  work->slot = slot;
  work->fading_out = 0;
  work->frames = 0;
  work->done = 0;
  work->level = 0.0f;
  work->sprite->blended = 1;
  work->sprite->z1 = 1.0f;
  work->sprite->blue = kWhite;
  work->sprite->z0 = 1.0f;
  work->sprite->red = kWhite;
  work->sprite->green = kWhite;
  work->sprite->blend_selectors = kDarken;
  MenuUnk4685EC = 1;
  work->sprite->blend_fix = 0;
}

// The first update after the creation only counts. The rise pauses while the menu takes no input.
void UpdateBackdropVignette::Body(i32 /*slot*/) {
  const Ptr<BackdropVignetteWork> work = BackdropVignette;
  u32 frames = work->frames;
  if (frames <= kFrameLimit) {
    ++frames;
    work->frames = frames;
  }
  if (frames == 1) return;
  if (work->fading_out != 0) {
    const F32 level = work->level - kLevelStep;
    work->level = level;
    if (level < 0.0f) {
      work->done = 1;
      work->level = 0.0f;
    }
  } else if (MenuInputLock == 0) {
    const F32 level = work->level + kLevelStep;
    work->level = level;
    if (level > kFullLevel) work->level = kFullLevel;
  }
}

void MenuBackdropVignette::Body(i32 /*slot*/) {
  if (BackdropVignette.Load()->draws == 0) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), kAlphaNeverColourOnly, kCall, 1);
  DrawSprites(VignetteTexelRows, VignetteCornerRows);
}

// It draws whatever the full vignette's flag says, at the same level.
void MenuClippedBackdropVignette::Body(i32 /*slot*/) {
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kScissor_1), Scissor(DialogScissor), kCnt, 0);
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), kNoAlphaTest, kCall, 1);
  DrawSprites(ClippedVignetteTexelRows, ClippedVignetteCornerRows);
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kScissor_1), kFullScissor, kCnt, 0);
}

void FinishBackdropVignette::Body(i32 /*slot*/) {
  const Ptr<BackdropVignetteWork> work = BackdropVignette;
  if (work->done != 0) ClearSlot(work->slot);
}

void RemoveBackdropVignette::Body() {
  const Ptr<BackdropVignetteWork> work = BackdropVignette;
  if (work) ClearSlot(work->slot);
}

void RemoveClippedBackdropVignette::Body() {
  MenuSlotTables->draws[kClippedVignetteSlot] = nullptr;
}

void FadeOutBackdropVignette::Body() { BackdropVignette.Load()->fading_out = 1; }

i32 IsBackdropVignetteActive::Body() {
  const i32 slot = BackdropVignette.Load()->slot;
  if (MenuSlotTables->updates[slot]) return 1;
  if (MenuSlotTables->draws[slot]) return 1;
  if (MenuSlotTables->finals[slot]) return 1;
  return 0;
}

}  // namespace lifted
