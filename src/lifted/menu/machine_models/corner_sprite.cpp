// The corner sprite: one tinted sprite near the top-left corner, cut from the menu's second
// texture. It stays while a screen that shows it is active, then fades out and gives back its slot.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_models/records.h"
#include "lifted/menu/machine_models/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {
namespace {

constexpr i32 kCornerSpriteSlot = 4;
constexpr i32 kSpriteTexture = 1;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;
constexpr u32 kCallTag = 5, kCntTag = 1;
constexpr u8 kNormalBlend = 0x44;

// Screen D's, M's, and the four from 0x468334 (Q's and the submenu's among them).
bool AnyShowingScreenActive() {
  const Ptr<MenuScreenStateBlock> states = MenuScreenStates;
  if (states->unk01[0] != 0 || states->unk01[7] != 0) return true;
  for (i32 i = 3; i <= 6; ++i) {
    if (states->unk01[i] != 0) return true;
  }
  return false;
}

}  // namespace

// The game copies the rectangle table into its frame first; reading the entry from the table
// itself gives the same words. A slot 4 already taken gets no second sprite.
void CreateCornerSprite::Body(i32 rectangle) {
  const Ptr<CornerSpriteRect> rect = CornerSpriteRects[rectangle];
  const i32 u0 = rect->u0, top = rect->top, u1 = rect->u1, bottom = rect->bottom;
  const i32 slot = FindFreeMenuSlot(kCornerSpriteSlot);
  if (slot < 0) return;
  MenuSlotTables->updates[slot] = UpdateCornerSprite;
  MenuSlotTables->draws[slot] = DrawCornerSprite;
  MenuSlotTables->finals[slot] = ReleaseFadedCornerSprite;

  const Ptr<CornerSpriteRecord> corner = CornerSpritePointer;
  corner->hidden = 0;
  corner->slot = slot;
  corner->fading = 0;
  corner->faded_out = 0;
  const Ptr<MenuSpriteRecord> sprite = CornerSpritePointer.Load()->sprite;
  sprite->u0 = u0;
  sprite->v0 = top;
  sprite->u1 = u1;
  sprite->v1 = bottom;
  sprite->x1 = (ToFloat(u1) + 16.0f) - ToFloat(u0);  // exactly as wide as the rectangle
  sprite->x0 = 16.0f;
  sprite->y0 = 24.0f;
  sprite->z0 = 1.0f;
  sprite->y1 = 40.0f;
  sprite->z1 = 1.0f;
  sprite->red = 5.0f;
  sprite->green = 125.0f;
  sprite->blue = 150.0f;
  sprite->alpha = 128.0f;
  sprite->blended = 1;
  sprite->blend = (sprite->blend & ~u64{0xFF}) | kNormalBlend;
  sprite->blend_fix = 0;
}

void UpdateCornerSprite::Body(i32 /*slot*/) {
  const Ptr<CornerSpriteRecord> corner = CornerSpritePointer;
  if (!AnyShowingScreenActive()) corner->fading = 1;
  if (corner->fading == 0) return;
  const F32 alpha = corner->sprite->alpha - CornerSpriteFadeStep;
  if (alpha > 0.0f) {
    corner->sprite->alpha = alpha;
  } else {
    corner->sprite->alpha = 0.0f;
    corner->faded_out = 1;
  }
}

void DrawCornerSprite::Body(i32 /*slot*/) {
  const Ptr<CornerSpriteRecord> corner = CornerSpritePointer;
  if (corner->hidden != 0) return;
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCallTag, 1);
  EmitSpritePacket(kSpriteTexture, corner->sprite, kCntTag);
  EmitDmaRetTag();
}

void ReleaseFadedCornerSprite::Body(i32 /*slot*/) {
  const Ptr<CornerSpriteRecord> corner = CornerSpritePointer;
  if (corner->faded_out == 0) return;
  const i32 slot = corner->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

void HideCornerSprite::Body() { CornerSpritePointer.Load()->hidden = 1; }

void ShowCornerSprite::Body() { CornerSpritePointer.Load()->hidden = 0; }

}  // namespace lifted
