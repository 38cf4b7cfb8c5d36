// The menu's sprite widgets: a piece of an uploaded image between two corners, fading in when
// made or shown, out while either of its hide flags is set, and out for good when closed.
#include "lifted/kit/packet.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/memory/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr F32 kOpaque = 128.0f;
constexpr u32 kFrameLimit = 999999;

// The first record in use that holds the id.
Ptr<MenuSpriteWidget> FindSprite(i32 id) {
  for (i32 i = 0; i < kMenuSprites; ++i) {
    LoopHead();
    const Ptr<MenuSpriteWidget> sprite = MenuSpritePool[i];
    if (sprite->in_use != 0 && sprite->id == id) return sprite;
  }
  return nullptr;
}

void CountFrame(Ptr<MenuSpriteWidget> sprite) {
  const u32 frames = sprite->frames;
  if (frames <= kFrameLimit) sprite->frames = frames + 1;
}

}  // namespace

i32 InitMenuSpriteWork::Body(Ptr<void> work) {
  const Ptr<u8> base = Ptr<u8>(RoundUpMultiple(work.address, 16));
  for (i32 i = 0; i < kMenuSprites; ++i) {
    LoopHead();
    MenuSpritePool[i] = (base + i * SizeOf<MenuSpriteWidget>()).As<MenuSpriteWidget>();
    MenuSpritePool[i]->in_use = 0;
  }
  return kMenuSprites * SizeOf<MenuSpriteWidget>();
}

// The game takes a slot and a record without testing either, and with neither free writes in
// front of the slot tables or onto the word after the pool; this makes no sprite.
void CreateMenuSprite::Body(Ptr<MenuSpriteParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  if (slot < 0) return;
  Ptr<MenuSpriteWidget> sprite = nullptr;
  for (i32 i = 0; i < kMenuSprites; ++i) {
    LoopHead();
    if (MenuSpritePool[i]->in_use == 0) {
      sprite = MenuSpritePool[i];
      sprite->in_use = 1;
      break;
    }
  }
  if (!sprite) return;
  MenuSlotTables->updates[slot] = UpdateMenuSprite;
  MenuSlotTables->draws[slot] = DrawMenuSprite;
  MenuSlotTables->finals[slot] = FinishMenuSprite;

  sprite->hidden = 0;
  sprite->hidden_b = 0;
  sprite->closing = 0;
  sprite->closed = 0;
  sprite->id = slot;
  sprite->frames = 0;
  sprite->alpha = 0.0f;
  sprite->z0 = 1.0f;
  sprite->z1 = 1.0f;
  sprite->x0 = params->x0;
  sprite->y0 = params->y0;
  sprite->x1 = params->x1;
  sprite->y1 = params->y1;
  sprite->red = params->red;
  sprite->green = params->green;
  sprite->blue = params->blue;
  // The four selectors one by one, each changing its own two bits of the blend word.
  for (u32 shift = 0; shift < 8; shift += 2) {
    const u64 selector = params->blend >> shift & 3;
    sprite->blend = (sprite->blend & ~(u64{3} << shift)) | selector << shift;
  }
  sprite->blend_fix = params->blend_fix;
  sprite->u0 = params->u0;
  sprite->v0 = params->v0;
  sprite->u1 = params->u1;
  sprite->v1 = params->v1;
  sprite->texture = params->texture;
  sprite->blended = params->blended;
}

// Closing goes before hiding, and hiding before showing.
void UpdateMenuSprite::Body(i32 slot) {
  const Ptr<MenuSpriteWidget> sprite = FindSprite(slot);
  if (!sprite) return;
  if (MenuLeaveRequest != 0 || sprite->closing != 0) {
    const F32 alpha = sprite->alpha - MenuSpriteCloseStep;
    if (alpha > 0.0f) {
      sprite->alpha = alpha;
    } else {
      sprite->alpha = 0.0f;
      sprite->closed = 1;
    }
  } else if (sprite->hidden != 0 || sprite->hidden_b != 0) {
    const F32 alpha = sprite->alpha - MenuSpriteHideStep;
    sprite->alpha = alpha > 0.0f ? alpha : F32(0.0f);
  } else {
    const F32 alpha = sprite->alpha + MenuSpriteShowStep;
    sprite->alpha = alpha < kOpaque ? alpha : kOpaque;
  }
  CountFrame(sprite);
}

// At every alpha, 0 included.
void DrawMenuSprite::Body(i32 slot) {
  const Ptr<MenuSpriteWidget> sprite = FindSprite(slot);
  if (!sprite) return;
  EmitGsRegisterPacket(static_cast<u32>(gs::Reg::kTest_1), 0x30000,
                       static_cast<u32>(DmaTagId::kCall), 1);
  EmitSpritePacket(sprite->texture, sprite, static_cast<u32>(DmaTagId::kCnt));
  EmitDmaRetTag();
  CountFrame(sprite);
}

void FinishMenuSprite::Body(i32 slot) {
  const Ptr<MenuSpriteWidget> sprite = FindSprite(slot);
  if (!sprite || sprite->closed == 0) return;
  const i32 id = sprite->id;
  MenuSlotTables->updates[id] = nullptr;
  MenuSlotTables->draws[id] = nullptr;
  MenuSlotTables->finals[id] = nullptr;
  sprite->in_use = 0;
}

i32 CloseMenuSpriteRange::Body(i32 first, i32 last) {
  if (last < first) return 0;
  for (i32 id = first; id <= last; ++id) {
    LoopHead();
    const Ptr<MenuSpriteWidget> sprite = FindSprite(id);
    if (sprite) sprite->closing = 1;
  }
  return 1;
}

// The records alone; their slots keep their routines.
i32 FreeMenuSpriteRecords::Body(i32 first, i32 last) {
  if (last < first) return 0;
  for (i32 k = first; k <= last; ++k) {
    LoopHead();
    MenuSpritePool[k]->in_use = 0;
  }
  return 1;
}

void HideMenuSprite::Body(i32 id) {
  const Ptr<MenuSpriteWidget> sprite = FindSprite(id);
  if (sprite) sprite->hidden = 1;
}

void HideMenuSpriteB::Body(i32 id) {
  const Ptr<MenuSpriteWidget> sprite = FindSprite(id);
  if (sprite) sprite->hidden_b = 1;
}

// It fades in again from nothing.
void ShowMenuSprite::Body(i32 id) {
  const Ptr<MenuSpriteWidget> sprite = FindSprite(id);
  if (!sprite) return;
  sprite->hidden = 0;
  sprite->alpha = 0.0f;
}

void ShowMenuSpriteB::Body(i32 id) {
  const Ptr<MenuSpriteWidget> sprite = FindSprite(id);
  if (!sprite) return;
  sprite->hidden_b = 0;
  sprite->alpha = 0.0f;
}

}  // namespace lifted
