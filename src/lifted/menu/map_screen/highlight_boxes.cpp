// The highlight boxes of screen F's list: four tinted sprites in slot 138, one for each choice,
// that open and fade in on the chosen one, close and fade out on the others, and collapse and end
// the widget while the screen closes or its map has the pad.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace {

constexpr i32 kBoxesSlot = 138;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;  // TEST_1: depth test always, alpha tests off
constexpr u32 kTagCall = 5, kTagCnt = 1;
constexpr i32 kBoxTexture = 3;
constexpr u8 kSubtractive = 0x42;  // destination - source x source alpha
constexpr u8 kAdditive = 0x48;     // destination + source x source alpha
constexpr u32 kCounterLimit = 99999;

Ptr<MenuSpriteRecord> Box(i32 i) { return &HighlightBoxWorkPointer.Load()->boxes[i]; }

// The box shrinks about its centre by what the progress leaves of 159 x 24.
void PlaceCorners(i32 i, F32 progress) {
  const Ptr<HighlightBoxWork> w = HighlightBoxWorkPointer;
  w->zoom[i] = progress;
  const F32 hw = 0.5f * (159.0f * (1.0f - progress));
  const F32 hh = 0.5f * (24.0f * (1.0f - w->zoom[i]));
  const Ptr<IntVec4> full = &w->full[i];
  const Ptr<MenuSpriteRecord> box = Box(i);
  box->x0 = ToFloat(full->x) + hw;
  box->y0 = ToFloat(full->y) + hh;
  box->x1 = ToFloat(full->z) - hw;
  box->y1 = ToFloat(full->w) - hh;
}

void Fade(i32 i) {
  const Ptr<HighlightBoxWork> w = HighlightBoxWorkPointer;
  const Ptr<MenuSpriteRecord> box = Box(i);
  if (w->state[i] == kHighlightChosen) {
    if (box->alpha >= 102.0f) {
      box->alpha = 128.0f;
      return;
    }
    w->fade[i] = w->fade[i] + HighlightFadeStep;
  } else if (w->state[i] == kHighlightLeaving) {
    if (box->alpha <= 25.0f) {
      box->alpha = 0.0f;
      return;
    }
    w->fade[i] = w->fade[i] - HighlightFadeStep;
  } else {
    return;
  }
  box->alpha = ToFloat(Trunc(w->fade[i]));
}

void Zoom(i32 i) {
  const Ptr<HighlightBoxWork> w = HighlightBoxWorkPointer;
  if (w->state[i] == kHighlightChosen) {
    if (w->zoom[i] >= HighlightZoomEnd) {
      const Ptr<IntVec4> full = &w->full[i];
      const Ptr<MenuSpriteRecord> box = Box(i);
      box->x0 = ToFloat(full->x);
      box->y0 = ToFloat(full->y);
      box->x1 = ToFloat(full->z);
      box->y1 = ToFloat(full->w);
      return;
    }
    PlaceCorners(i, w->zoom[i] + HighlightZoomStep);
  } else if (w->state[i] == kHighlightLeaving) {
    if (w->zoom[i] <= HighlightZoomFloor) {
      w->state[i] = kHighlightIdle;
      w->zoom[i] = 0.0f;
      return;
    }
    PlaceCorners(i, w->zoom[i] - HighlightZoomStep);
  }
}

void Collapse(i32 i) {
  const Ptr<HighlightBoxWork> w = HighlightBoxWorkPointer;
  if (w->state[i] != kHighlightChosen) return;
  if (w->zoom[i] > HighlightCollapseFloor) {
    PlaceCorners(i, w->zoom[i] - HighlightCollapseStep);
    return;
  }
  w->state[i] = kHighlightIdle;
  w->zoom[i] = 0.0f;
  w->closed = 1;
}

void DrawBox(i32 i) {
  Box(i)->blend_selectors = kSubtractive;
  Box(i)->blend_fix = 0;
  EmitSpritePacket(kBoxTexture, Box(i), kTagCnt);
  EmitSpritePacket(kBoxTexture, Box(i), kTagCnt);
  Box(i)->blend_selectors = kAdditive;
  Box(i)->blend_fix = 0;
  EmitSpritePacket(kBoxTexture, Box(i), kTagCnt);
}

}  // namespace

// With slot 138 still taken the slot search answers -1, where the game wrote the three routines
// in front of the tables: the live widget is then left as it is.
i32 CreateHighlightBoxes::Body() {
  const Local<HighlightBoxTables> layout;
  MoveRecord<HighlightBoxTables>(layout, HighlightBoxLayout);
  const i32 slot = FindFreeMenuSlot(kBoxesSlot);
  if (slot < 0) return 0;
  MenuSlotTables->updates[slot] = UpdateHighlightBoxes;
  MenuSlotTables->draws[slot] = DrawHighlightBoxes;
  MenuSlotTables->finals[slot] = FinishHighlightBoxes;

  const Ptr<HighlightBoxWork> w = HighlightBoxWorkPointer;
  w->unk360 = 1;
  w->slot = slot;
  w->frames = 0;
  w->unk194 = 0;
  w->unk268 = 0;
  w->unk334 = 0;
  w->unk338 = 0;
  w->closed = 0;
  for (i32 i = 0; i < kHighlightBoxes; ++i) {
    LoopHead();
    const Ptr<IntVec4> t = &layout->texels[i];
    const Ptr<IntVec4> r = &layout->rectangles[i];
    const Ptr<MenuSpriteRecord> box = Box(i);
    w->state[i] = kHighlightIdle;
    w->fade[i] = 0.0f;
    w->zoom[i] = 0.0f;
    box->u0 = t->x;
    box->v0 = t->y;
    box->u1 = t->z;
    box->v1 = t->w;
    box->x0 = ToFloat(r->x);
    box->y0 = ToFloat(r->y);
    box->x1 = ToFloat(r->z);
    box->y1 = ToFloat(r->w);
    box->z0 = 1.0f;
    box->z1 = 1.0f;
    box->red = 255.0f;
    box->green = 160.0f;
    box->blue = 128.0f;
    box->alpha = 0.0f;
    box->blended = 1;
    w->full[i]->Set(r->x, r->y, r->z, r->w);
  }
  w->unk350[0] = HighlightBoxConstants[0];
  w->unk350[1] = HighlightBoxConstants[1];
  w->unk350[2] = HighlightBoxConstants[2];
  w->unk350[3] = 0.0f;
  for (i32 k = 0; k < 4; ++k) w->unk340[k] = HighlightBoxConstants[0];
  return SyncHighlightSelection();
}

i32 SyncHighlightSelection::Body() {
  for (i32 i = 0; i < kHighlightBoxes; ++i) {
    LoopHead();
    const Ptr<HighlightBoxWork> w = HighlightBoxWorkPointer;
    if (MenuUnk4685CC == i) {
      w->state[i] = kHighlightChosen;
    } else if (w->state[i] == kHighlightChosen) {
      w->state[i] = kHighlightLeaving;
    }
  }
  return 0;
}

void UpdateHighlightBoxes::Body(i32) {
  const i32 closing = MenuLeaveRequest;
  const u8 map = SpotNav->model_view_flag;
  if (closing == 0 && map == 0) {
    for (i32 i = 0; i < kHighlightBoxes; ++i) Fade(i);
    for (i32 i = 0; i < kHighlightBoxes; ++i) Zoom(i);
  } else {
    for (i32 i = 0; i < kHighlightBoxes; ++i) Collapse(i);
  }
  const u32 frames = HighlightBoxWorkPointer->frames;
  if (frames <= kCounterLimit) HighlightBoxWorkPointer->frames = frames + 1;
}

// Two subtractive passes darken what lies behind a box, an additive one adds its glow.
void DrawHighlightBoxes::Body(i32) {
  EmitGsRegisterPacket(kTest1, kDepthAlways, kTagCall, 1);
  for (i32 i = 0; i < kHighlightBoxes; ++i) {
    LoopHead();
    if (HighlightBoxWorkPointer->state[i] == kHighlightIdle) continue;
    DrawBox(i);
  }
  EmitDmaRetTag();
}

void FinishHighlightBoxes::Body(i32) {
  const Ptr<HighlightBoxWork> w = HighlightBoxWorkPointer;
  if (w->closed == 0) return;
  const i32 slot = w->slot;
  MenuSlotTables->updates[slot] = nullptr;
  MenuSlotTables->draws[slot] = nullptr;
  MenuSlotTables->finals[slot] = nullptr;
}

}  // namespace lifted
