// The menu cursors: small sprites that blink between 28 and 128, flash while their d-pad direction
// is pressed, and fade out when their screen closes. A pool of five, each known by its menu slot.
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/garage/records.h"
#include "lifted/menu/garage/routines.h"
#include "lifted/menu/widgets/routines.h"

namespace lifted {
namespace {

constexpr u32 kFrameCap = 1000000;
constexpr u32 kTest1 = 0x47;
constexpr u64 kDepthAlways = 0x30000;  // TEST_1: alpha tests off, depth test on, always passes
constexpr u32 kCallTag = 5, kSpriteTag = 1;

// Each direction's bit in the repeat and pressed halfwords of the input word, by direction code.
constexpr u64 kDirectionBits[] = {0x0000001000000010, 0x0000004000000040, 0x0000002000000020,
                                  0x0000008000000080};

// The in-use cursor of `slot`, or null.
Ptr<MenuCursorRecord> CursorOf(i32 slot) {
  for (i32 k = 0; k < kMenuCursors; ++k) {
    const Ptr<MenuCursorRecord> cursor = MenuCursorPool + k;
    if (cursor->in_use != 0 && cursor->slot == slot) return cursor;
  }
  return Ptr<MenuCursorRecord>();
}

// Fades `cursor` by `step`, landing on 0; says whether it landed.
bool FadeOut(Ptr<MenuCursorRecord> cursor, F32 step) {
  const F32 faded = cursor->alpha - step;
  if (faded > 0.0f) {
    cursor->alpha = faded;
    return false;
  }
  cursor->alpha = 0.0f;
  return true;
}

// A press of the cursor's direction flashes it; says whether one came.
bool TakeDirection(Ptr<MenuCursorRecord> cursor) {
  const u64 input = MenuInputBlock[0]->all;
  for (u8 code = 0; code < 4; ++code) {
    if ((input & kDirectionBits[code]) == 0 || cursor->direction != code) continue;
    cursor->flashing = 1;
    cursor->alpha = 128.0f;
    cursor->rising = 0;
    return true;
  }
  return false;
}

void Blink(Ptr<MenuCursorRecord> cursor) {
  if (cursor->flashing != 0) {
    cursor->rising = 0;
    if (cursor->alpha == 28.0f) cursor->flashing = 0;
  }
  if (cursor->rising != 0) {
    const F32 risen = cursor->alpha + MenuCursorRiseStep;
    if (risen < 128.0f) {
      cursor->alpha = risen;
    } else {
      cursor->alpha = 128.0f;
      cursor->rising = 0;
    }
    return;
  }
  const F32 fallen = cursor->alpha - MenuCursorFallStep;
  if (fallen > 28.0f) {
    cursor->alpha = fallen;
  } else {
    cursor->alpha = 28.0f;
    cursor->rising = 1;
  }
}

}  // namespace

void CreateMenuCursor::Body(Ptr<MenuSpriteParams> params) {
  const i32 slot = FindFreeMenuSlot(params->slot_request);
  // The game takes what it is given; with the slot taken (-1) or all five cursors in use it would
  // write before the slot tables or past the pool, so it makes no cursor then.
  if (slot < 0) return;
  Ptr<MenuCursorRecord> cursor{};
  for (i32 k = 0; k < kMenuCursors && !cursor; ++k) {
    if ((MenuCursorPool + k)->in_use == 0) cursor = MenuCursorPool + k;
  }
  if (!cursor) return;
  cursor->in_use = 1;
  cursor->finished = 0;
  cursor->slot = slot;
  cursor->frames = 0;
  cursor->unk6C = 0;
  MenuSlotTables->updates[slot] = UpdateMenuCursor;
  MenuSlotTables->draws[slot] = DrawMenuCursor;
  cursor->texture = params->texture;
  MenuSlotTables->finals[slot] = FinishMenuCursor;
  cursor->flashing = 0;
  cursor->direction = params->cursor_kind;
  cursor->unk74 = 0;
  cursor->input_off = 0;
  cursor->closed = 0;
  cursor->hidden = 0;
  cursor->rising = 0;
  cursor->x0 = params->x0;
  cursor->u0 = params->u0;
  cursor->z0 = 1.0f;
  cursor->y0 = params->y0;
  cursor->v0 = params->v0;
  cursor->x1 = params->x1;
  cursor->u1 = params->u1;
  cursor->y1 = params->y1;
  cursor->z1 = 1.0f;
  cursor->v1 = params->v1;
  cursor->red = params->red;
  cursor->green = params->green;
  cursor->alpha = 0.0f;
  cursor->blue = params->blue;
  // The selectors come over in four steps of two bits; the other 56 bits stay.
  cursor->blend = (cursor->blend & ~u64{0xFF}) | (params->blend & 0xFF);
  cursor->blend_fix = params->blend_fix;
  cursor->blended = params->blended;
}

void UpdateMenuCursor::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  // While any cursor flashes, all of them fall together.
  for (i32 k = 0; k < kMenuCursors; ++k) {
    const Ptr<MenuCursorRecord> other = MenuCursorPool + k;
    if (other->in_use != 0 && other->flashing != 0) {
      cursor->rising = 0;
      break;
    }
  }
  if (MenuLeaveRequest != 0) {
    if (FadeOut(cursor, MenuCursorCloseStep)) cursor->finished = 1;
  } else if (MenuDialogOpen != 0) {
    cursor->rising = 1;
  } else if (cursor->closed != 0 || cursor->hidden != 0) {
    FadeOut(cursor, MenuCursorHideStep);
  } else if (cursor->input_off != 0 || !TakeDirection(cursor)) {
    Blink(cursor);
  }
  const u32 frames = static_cast<u32>(cursor->frames.Load());
  if (frames < kFrameCap && MenuDialogOpen == 0) cursor->frames = cursor->frames + 1;
}

void DrawMenuCursor::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  EmitGsRegisterPacket(kTest1, kDepthAlways, kCallTag, 1);
  EmitSpritePacket(cursor->texture, cursor, kSpriteTag);
  EmitDmaRetTag();
}

void FinishMenuCursor::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  if (cursor->finished == 0) return;
  const i32 own = cursor->slot;
  MenuSlotTables->updates[own] = nullptr;
  MenuSlotTables->draws[own] = nullptr;
  MenuSlotTables->finals[own] = nullptr;
  cursor->in_use = 0;
}

void CloseMenuCursor::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  if (!cursor) return;
  cursor->closed = 1;
  cursor->flashing = 0;
}

void HideMenuCursor::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  if (!cursor) return;
  cursor->hidden = 1;
  cursor->flashing = 0;
}

void ReopenMenuCursor::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  if (!cursor) return;
  cursor->rising = 1;
  cursor->alpha = 0.0f;
  cursor->closed = 0;
}

void ShowMenuCursor::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  if (!cursor) return;
  cursor->alpha = 0.0f;
  cursor->hidden = 0;
}

void DisableMenuCursorInput::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  if (cursor) cursor->input_off = 1;
}

void EnableMenuCursorInput::Body(i32 slot) {
  const Ptr<MenuCursorRecord> cursor = CursorOf(slot);
  if (cursor) cursor->input_off = 0;
}

}  // namespace lifted
