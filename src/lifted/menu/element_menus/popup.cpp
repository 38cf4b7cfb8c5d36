// The popup box: a walk of its list is its unit of time, and its update routine is the one of its
// state. Its drawer puts a border of eight sprite pieces round it.
#include "lifted/menu/element_menus/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {
namespace {

constexpr F32 kOpaque = 128.0f;
constexpr F32 kOpenAlphaStep = 16.0f;
constexpr F32 kNarrowStrip = 16.0f;
constexpr F32 kWideStrip = 64.0f;
constexpr i8 kNarrowStripMode = 1;
constexpr u32 kBorderDepth = 0xF4440;
constexpr i8 kNoHighlight = -1;

Menu2DElementRoutine RoutineOf(Fn<void(Ptr<Menu2DPopupBoxElement>)> routine) {
  return Menu2DElementRoutine(routine.pc);
}

// ---- The border

constexpr i8 kFirstStyle = 1;
constexpr i8 kShiftedStyle = 0;  // Its far edges stand 48 further out.
constexpr i32 kShift = 48;
constexpr i32 kPieces = 8;
constexpr i32 kStyleTableSize = 8;
constexpr u32 kHighlightColour = 0xF06E0F;
constexpr u32 kPieceColour = 0x26377;
constexpr u32 kSpriteReturn = 0x275110;

// The eight ways of placing a piece, by the guest code that does it.
enum BorderRule : u32 {
  kTopLeftCorner = 0x274F90,
  kTopRightCorner = 0x274FB0,
  kBottomLeftCorner = 0x274FC4,
  kBottomRightCorner = 0x274FD8,
  kTopEdge = 0x275004,
  kBottomEdge = 0x275034,
  kLeftEdge = 0x275078,
  kRightEdge = 0x2750A8,
};

void Place(Ptr<Menu2DSprite> piece, i32 x, i32 y) {
  piece->x = static_cast<u16>(x);
  piece->y = static_cast<u16>(y);
}

// The corners keep their own size; the edges run between them, stretched to the inner width or
// height. False where the rule's word leads out of the drawer: the drawer goes on there as its tail
// call, and neither this piece nor a later one is drawn.
bool PlacePiece(Ptr<Menu2DPopupBoxElement> box, Ptr<Menu2DSprite> piece, u32 rule, i32 inner_width,
                i32 inner_height) {
  const Ptr<Menu2DBoxRect> rect = box->rect;
  const F32 b = box->strip_half_width;
  switch (rule) {
    case kTopLeftCorner: Place(piece, Trunc(rect->x0), Trunc(rect->y0)); break;
    case kTopRightCorner: Place(piece, Trunc(rect->x1 - b), Trunc(rect->y0)); break;
    case kBottomLeftCorner: Place(piece, Trunc(rect->x0), Trunc(rect->y1 - b)); break;
    case kBottomRightCorner: Place(piece, Trunc(rect->x1 - b), Trunc(rect->y1 - b)); break;
    case kTopEdge:
      Place(piece, Trunc(rect->x0 + b), Trunc(rect->y0));
      piece->width = static_cast<i16>(inner_width);
      break;
    case kBottomEdge: {
      const i32 y = Trunc(rect->y1 - b);
      Place(piece, Trunc(rect->x0 + b), y);
      if (box->strip_mode == static_cast<u8>(kShiftedStyle))
        piece->y = static_cast<u16>(y + kShift);
      piece->width = static_cast<i16>(inner_width);
      break;
    }
    case kLeftEdge:
      Place(piece, Trunc(rect->x0), Trunc(rect->y0 + b));
      piece->height = static_cast<i16>(inner_height);
      break;
    case kRightEdge: {
      const i32 x = Trunc(rect->x1 - b);
      Place(piece, x, Trunc(rect->y0 + b));
      if (box->strip_mode == static_cast<u8>(kShiftedStyle))
        piece->x = static_cast<u16>(x + kShift);
      piece->height = static_cast<i16>(inner_height);
      break;
    }
    default: DrawMenu2DBorder.JumpTo(rule, box->data); return false;
  }
  return true;
}

}  // namespace

// The box starts as a strip twice `strip_half_width` wide about the target's centre; its height is
// left as the slot had it until the first walk.
Ptr<Menu2DElement> CreateMenu2DPopupBox::Body(u32 list, Ptr<Menu2DBoxRect> target, i32 strip_mode) {
  const Ptr<Menu2DPopupBoxElement> box = AllocMenu2DElement(list).As<Menu2DPopupBoxElement>();
  if (!box) return box;
  box->kind = kMenu2DPopupBoxKind;
  box->strip_mode = static_cast<u8>(strip_mode);
  const F32 strip = static_cast<i8>(strip_mode) == kNarrowStripMode ? kNarrowStrip : kWideStrip;
  box->strip_half_width = strip;
  VectorCopy(box->target, target);
  const F32 half = (box->target->x1 - box->target->x0) * 0.5f;
  box->highlight = kNoHighlight;
  box->box_state = kPopupOpening;
  box->close_request = 0;
  box->alpha_step = kOpenAlphaStep;
  box->depth = kBorderDepth;
  const F32 step = (half - strip) * 0.125f;
  box->update = RoutineOf(UpdateMenu2DPopupBoxOpening);
  box->spread = 0.0f;
  box->unk34 = 0;
  box->open_step = step;
  box->rect->x0 = (box->target->x0 + half) - strip;
  box->rect->x1 = strip + (box->target->x1 - half);
  box->overshoot = step * 50.0f;
  box->close_speed = 0.0f;
  box->alpha = 0.0f;
  return box;
}

// Each side widens by `open_step` until the strip passes the target's left edge, when the whole
// rectangle snaps to the target; the height overshoots by `overshoot` / `spread` meanwhile.
void UpdateMenu2DPopupBoxOpening::Body(Ptr<Menu2DPopupBoxElement> box) {
  box->spread = box->spread + box->open_step;
  const F32 x = box->rect->x0 - box->open_step;
  if (x > box->target->x0) {
    box->rect->x0 = x;
    const F32 overshoot = box->overshoot / box->spread;
    box->rect->x1 = box->rect->x1 + box->open_step;
    box->rect->y1 = box->target->y1 + overshoot;
    box->rect->y0 = box->target->y0 - overshoot;
  } else {
    VectorCopy(box->rect, box->target);
  }
  const F32 alpha = box->alpha + box->alpha_step;
  box->alpha = alpha < kOpaque ? alpha : kOpaque;
  if (box->alpha == kOpaque && box->rect->x0 == box->target->x0 &&
      box->rect->y0 == box->target->y0) {
    box->box_state = kPopupShown;
    box->update = RoutineOf(UpdateMenu2DPopupBoxShown);
  }
}

void UpdateMenu2DPopupBoxShown::Body(Ptr<Menu2DPopupBoxElement> box) {
  if (box->close_request == 0) return;
  const F32 centre = (box->target->y1 + box->target->y0) * 0.5f;
  const F32 alpha_step = Menu2DPopupCloseAlphaStep;
  box->box_state = kPopupClosing;
  box->update = RoutineOf(UpdateMenu2DPopupBoxClosing);
  box->alpha_step = alpha_step;
  box->open_step = 0.0f;
  box->unk34 = 0;
  box->centre_y = centre;
  box->spread = 0.0f;
  box->close_speed = 0.0f;
  box->close_frame = 0;
}

// Top and bottom close in ever faster while the sides spread; once they meet the box is a line at
// its centre, fading on until its alpha is gone. A closed box keeps its slot.
void UpdateMenu2DPopupBoxClosing::Body(Ptr<Menu2DPopupBoxElement> box) {
  if (box->box_state != kPopupClosing) return;
  const i32 n = box->close_frame;
  const F32 speed = box->close_speed + Menu2DPopupCloseAccel;
  box->close_frame = n + 1;
  box->close_speed = speed;
  box->spread = box->spread + Menu2DPopupCloseSpread * ToFloat((n + 2) * (n + 2));
  const F32 top = box->rect->y0;
  if (top + speed < box->centre_y) {
    box->rect->x0 = box->rect->x0 - box->spread;
    box->rect->y0 = top + speed;
    box->rect->y1 = box->rect->y1 - speed;
    box->rect->x1 = box->rect->x1 + box->spread;
  } else {
    const F32 centre = box->centre_y;
    box->rect->y1 = centre;
    box->rect->y0 = centre;
  }
  const F32 alpha = box->alpha - box->alpha_step;
  if (alpha > 0.0f) {
    box->alpha = alpha;
    return;
  }
  box->alpha = 0.0f;
  box->box_state = kPopupClosed;
  box->update = nullptr;
}

// Eight sprites, in piece order, each a copy of its piece placed by its rule; the piece whose
// number is `highlight` takes the highlight colour.
void DrawMenu2DBorder::Body(Ptr<void> payload) {
  const Ptr<Menu2DPopupBoxElement> box = ElementOfPayload<Menu2DPopupBoxElement>(payload);
  const i32 table = box->strip_mode == static_cast<u8>(kFirstStyle) ? 0 : kStyleTableSize;
  const Ptr<Menu2DBoxRect> rect = box->rect;
  const F32 b = box->strip_half_width;
  F32 width = rect->x1 - rect->x0;
  const F32 both = b + b;
  F32 height = rect->y1 - rect->y0;
  width = width - both;
  height = height - both;
  Local<Menu2DSprite> piece;
  piece->blend_mode = 1;
  piece->depth = box->depth;
  piece->alpha = Trunc(box->alpha);
  const i32 inner_width = Trunc(width) << 4;
  const i32 inner_height = Trunc(height) << 4;
  for (i32 i = 0; i < kPieces; ++i) {
    LoopHead();
    piece->colour = box->highlight == i ? kHighlightColour : kPieceColour;
    MoveBlock(piece, Menu2DBorderPieces[table + i]->sprite, 28);
    if (!PlacePiece(box, piece, Menu2DBorderRuleTable[i], inner_width, inner_height)) return;
    piece->x = static_cast<u16>(piece->x << 4);
    piece->y = static_cast<u16>(piece->y << 4);
    DrawMenu2DSprite.From(kSpriteReturn, piece);
  }
}

}  // namespace lifted
