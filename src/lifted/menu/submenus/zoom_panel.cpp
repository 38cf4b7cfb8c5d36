// Zoom panels: a textured panel that grows out of the centre of its rectangle, keeping its shape,
// and fades out when closed, in a frame of eight pieces standing five units out from it.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

using namespace submenus;

namespace {

constexpr i16 kNoSound = -1;
constexpr i32 kSoundVolume = 127;
constexpr i32 kOpaque = 128;

// Base 0x2B40, 256 wide, 8-bit indexed, palette at 0x3C88.
constexpr u64 kFramePage = 0x8007910621312B40;
constexpr u32 kFramePieces = 8;
constexpr u32 kPrimShift = 47;  // PRIM's place in a GIF tag

void CountSettled(Ptr<SubmenuZoomPanel> panel) {
  const u8 settled = panel->settled;
  if (settled != 255) panel->settled = static_cast<u8>(settled + 1);
}

bool Delayed(Ptr<SubmenuZoomPanel> panel) {
  const u8 delay = panel->delay;
  if (delay == 0) return false;
  panel->delay = static_cast<u8>(delay - 1);
  return true;
}

// The width moves toward the target by its rate, at least four units; the height follows in
// proportion and the rectangle stays centred on the target's.
void Open(Ptr<SubmenuZoomPanel> panel) {
  if (Delayed(panel)) return;
  if (panel->width != panel->target_width) {
    ApproachFloatProportional(&panel->width, panel->target_width, panel->opening_rate, 4.0f);
    const F32 centre_y = panel->target_y + panel->target_height * 0.5f;
    const F32 height = panel->target_height * (panel->width / panel->target_width);
    const F32 centre_x = panel->target_x + panel->target_width * 0.5f;
    const F32 x = centre_x - panel->width * 0.5f;
    const F32 y = centre_y - height * 0.5f;
    panel->height = height;
    panel->x = x;
    panel->y = y;
  }
  if (panel->width != panel->target_width) {
    panel->settled = 0;
  } else if (panel->height == panel->target_height) {
    CountSettled(panel);
  } else {
    panel->settled = 0;
  }
}

// The body's alpha fades by the step and the frame's follows it; the rectangle stays.
void Close(Ptr<SubmenuZoomPanel> panel) {
  if (Delayed(panel)) return;
  const i32 alpha = panel->colour->a;
  if (alpha == 0) {
    CountSettled(panel);
    return;
  }
  const Local<F32> level;
  *level = ToFloat(alpha);
  ApproachFloat(level, 0.0f, ZoomPanelFadeStep);
  const i32 faded = Trunc(*level);
  panel->frame_colour->a = faded;
  panel->colour->a = faded;
  if (faded != 0) {
    panel->settled = 0;
  } else {
    CountSettled(panel);
  }
}

}  // namespace

void SubmenuInitZoomPanel::Body(Ptr<SubmenuZoomPanel> panel, i32 red, i32 green, i32 blue,
                                i32 frame_red, i32 frame_green, i32 frame_blue, u64 test, F32 x,
                                F32 y, F32 width, F32 height, F32 depth, F32 opening_rate,
                                u64 blend, u64 tex0, u64 tex1, u32 prim,
                                Ptr<SubmenuSpriteDef> sprite, u32 framed, u32 opening_sound,
                                u32 delay) {
  panel->colour->r = red, panel->colour->g = green, panel->colour->b = blue;
  panel->frame_colour->r = frame_red, panel->frame_colour->g = frame_green;
  panel->frame_colour->b = frame_blue;
  panel->test = test;
  panel->target_x = x, panel->target_y = y;
  panel->target_width = width, panel->target_height = height;
  panel->depth = depth;
  panel->opening_rate = opening_rate;
  panel->blend = blend;
  panel->tex0 = tex0;
  panel->tex1 = tex1;
  panel->prim = static_cast<u16>(prim);
  panel->sprite = sprite;
  panel->framed = static_cast<u8>(framed);
  panel->opening_sound = static_cast<i16>(opening_sound);
  panel->delay = static_cast<u8>(delay);
  panel->frame_colour->a = kOpaque;
  panel->colour->a = kOpaque;
  panel->width = 0.0f;
  panel->height = 0.0f;
  panel->state = kSubmenuNew;
}

void SubmenuUpdateZoomPanel::Body(Ptr<SubmenuZoomPanel> panel) {
  switch (panel->state) {
    case kSubmenuNew: {
      const i16 sound = panel->opening_sound;
      panel->state = kSubmenuOpening;
      panel->width = 0.0f;
      panel->height = 0.0f;
      panel->settled = 0;
      if (sound != kNoSound) PlaySoundEffect(sound, kSoundVolume);
      Open(panel);
      return;
    }
    case kSubmenuOpening: Open(panel); return;
    case kSubmenuClosing: Close(panel); return;
    default: return;
  }
}

// The body in a packet with the panel's own drawing state, then the frame, which keeps that
// state's test and blend, in a second.
void SubmenuDrawZoomPanel::Body(Ptr<SubmenuZoomPanel> panel) {
  const u8 state = panel->state;
  if (state == kSubmenuNew || state == kZoomPanelHidden) return;
  if (state == kSubmenuOpening && panel->delay != 0) return;
  if (panel->width == 0.0f || panel->height == 0.0f) return;

  PacketWriter body(Packet2dBuffers[Packet2dBufferIndex]);
  body.Gif({.nloop = 4, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  body.Register(gs::Reg::kTest_1, panel->test.Load());
  body.Register(gs::Reg::kAlpha_1, panel->blend.Load());
  body.Register(gs::Reg::kTex1_1, panel->tex1.Load());
  body.Register(gs::Reg::kTex0_1, panel->tex0.Load());
  // The panel's PRIM goes into the tag as the game's halfword: bits past PRIM's eleven would
  // spill into the tag's format and register count, as they did in the game.
  gs::GifTag sprite =
      PackedTag(kRegistersPerSprite, {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2});
  sprite.pre = true;
  body.Put({sprite.Encode() | u64{panel->prim} << kPrimShift, sprite.regs});
  const Ptr<void> end = SubmenuEmitPrimitive(body.cursor(), panel->sprite, panel->colour, panel->x,
                                             panel->y, panel->width, panel->height, panel->depth);
  Submenu2DGifPath3(end);
  if (panel->framed == 0) return;

  PacketWriter frame(Packet2dBuffers[Packet2dBufferIndex]);
  frame.Gif({.nloop = 2, .nreg = 1, .regs = gs::GifRegs({gs::GifReg::kAddressData})});
  frame.Register(gs::Reg::kTex1_1, 0);
  frame.Register(gs::Reg::kTex0_1, kFramePage);
  frame.Gif(PackedTag(kFramePieces * kRegistersPerSprite,
                      {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2},
                      {.type = gs::PrimType::kSprite, .tme = true, .abe = true, .fst = true}));
  // Pieces of 16 units, standing 5 out from the body: 11 = 16 - 5 and 22 = 2 x 16 - 2 x 5.
  const F32 size = 16.0f, outset = 5.0f, inset = 11.0f, ends = 22.0f;
  const Ptr<void> colour = panel->frame_colour;
  const F32 z = panel->depth;
  Ptr<void> cursor = frame.cursor();
  cursor = SubmenuEmitPrimitive(cursor, ZoomPanelFrame->top_left, colour, panel->x - outset,
                                panel->y - outset, size, size, z);
  cursor = SubmenuEmitPrimitive(cursor, ZoomPanelFrame->top, colour, size + (panel->x - outset),
                                panel->y - outset, panel->width - ends, size, z);
  cursor =
      SubmenuEmitPrimitive(cursor, ZoomPanelFrame->top_right, colour,
                           (panel->x + panel->width) - inset, panel->y - outset, size, size, z);
  cursor = SubmenuEmitPrimitive(cursor, ZoomPanelFrame->bottom_left, colour, panel->x - outset,
                                (panel->y + panel->height) - inset, size, size, z);
  cursor = SubmenuEmitPrimitive(cursor, ZoomPanelFrame->bottom, colour, size + (panel->x - outset),
                                (panel->y + panel->height) - inset, panel->width - ends, size, z);
  cursor = SubmenuEmitPrimitive(cursor, ZoomPanelFrame->bottom_right, colour,
                                (panel->x + panel->width) - inset,
                                (panel->y + panel->height) - inset, size, size, z);
  cursor = SubmenuEmitPrimitive(cursor, ZoomPanelFrame->left, colour, panel->x - outset,
                                panel->y + inset, size, panel->height - ends, z);
  cursor =
      SubmenuEmitPrimitive(cursor, ZoomPanelFrame->right, colour, (panel->x + panel->width) - inset,
                           panel->y + inset, size, panel->height - ends, z);
  Submenu2DGifPath3(cursor);
}

}  // namespace lifted
