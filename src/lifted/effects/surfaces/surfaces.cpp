// The surface effect pool: starting its records and running their handlers, and the glows that
// the handlers draw at their points, unless the depth buffer shows them hidden.
#include "lifted/effects/surfaces/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/kit/vu0.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using namespace vu0;

GLOBAL(0x4C9B20, SurfaceEffectStartFormat, char[]);
GLOBAL(0x4C9B50, FrameDebugFormat, char[]);
GLOBAL(0x4C9B88, FrameDebugValuesFormat, char[]);

// The glows' texture coordinates, and the steady glow's colour.
struct GlowDefaults : Record {
  SIZE(0x20);
  FIELD(0x00, coordinates, TexCoordPair);
  FIELD(0x10, colour, FlatColourWords);
};
GLOBAL(0x4C9B30, GlowSpriteDefaults, GlowDefaults);

// The depth buffer, read back one pixel at a time.
constexpr i32 kDepthBuffer = 0x1180, kDepthBufferWidth = 10;
constexpr i32 kHalfScreenWidth = 320, kHalfScreenHeight = 224;
constexpr u32 kBlended = 0x200000;  // ABE, in the sprite's PRIM bits
constexpr u32 kDepthMask = 0x00FFFFFF;
constexpr u32 kMeshCopy = 0x70000100;  // where the mesh's copy starts in the scratchpad

// floor(log2) of a size, 0 below 2.
i32 SizeExponent(i32 size) {
  if (size < 2) return 0;
  i32 exponent = 0;
  u32 rest = static_cast<u32>(size);
  for (;;) {
    LoopHead();
    ++exponent;
    if (rest <= 3) return exponent;
    rest >>= 1;
  }
}

// The effect's point taken to the world by its owner's matrix, left in vf16.
void TransformPoint(Ptr<SurfaceEffect> effect, Ptr<Vec4> world) {
  LoadMatrixVu0(effect->owner->matrix);
  Load(vf16, effect->point);
  ApplyRows(vf16, vf1, vf16);
  Store(world, vf16);
}

// The terms go in unmasked.
u64 GlowTex0(Ptr<SurfaceEffect> effect) {
  constexpr u64 kAlphaAndLoad = 0x8000000400000000;  // TCC, and CLD 4
  const Ptr<SurfaceEffectKind> kind = effect->descriptor;
  const u8 format = kind->texture_format;
  const u64 psm = format == 1 ? 0x13 : format == 2 ? 0x14 : 0;
  const auto wide = [](i32 value) { return static_cast<u64>(static_cast<i64>(value)); };
  return kAlphaAndLoad | psm << 20 | wide(kind->texture_base) | wide(kind->width / 64) << 14 |
         wide(effect->width_exponent) << 26 | wide(effect->height_exponent) << 30 |
         u64{kind->clut_base} << 37;
}

struct GlowFrame : Record {
  SIZE(0x30);
  FIELD(0x00, world, Vec4);
  FIELD(0x10, coordinates, TexCoordPair);
  FIELD(0x20, colour, FlatColourWords);
};

void DrawGlow(Ptr<SurfaceEffect> effect, Ptr<GlowFrame> frame) {
  DrawDepthTestedSprite(frame->world, effect->size, effect->size, 0, GlowTex0(effect),
                        frame->coordinates, frame->colour, 0x800, 0, 0x40000);
}

// The colour of the kind, with the alpha of the handler's rule.
template <class Alpha>
void DrawKindGlow(Ptr<SurfaceEffect> effect, Alpha alpha_of) {
  Local<GlowFrame> frame;
  MoveQuad(frame->coordinates, GlowSpriteDefaults->coordinates);
  const Ptr<ObjectRecord> owner = effect->owner;
  if ((owner->flags & ObjectRecord::kFinished) != 0) return;
  TransformPoint(effect, frame->world);
  const Ptr<SurfaceEffectKind> kind = effect->descriptor;
  frame->colour->r = kind->red;
  frame->colour->g = kind->green;
  frame->colour->b = kind->blue;
  frame->colour->a = alpha_of(kind);
  DrawGlow(effect, frame);
}

// Swings between the low and the high alpha once a period; `frame` is the frame in the period.
i32 PulseAlpha(Ptr<SurfaceEffectKind> kind, u32 index) {
  const F32 s = SineTable[static_cast<i32>(index)];
  const F32 low = kind->low;
  const F32 amplitude = ToFloat(Trunc(kind->high - low));
  return Trunc(low + ToFloat(Trunc((amplitude + s * amplitude) * 0.5f)));
}

}  // namespace

// Fills the record from the item, prints the item, and hands it to its kind's start handler.
void StartSurfaceEffect::Body(Ptr<ObjectRecord> owner, Ptr<SurfaceEffect> effect,
                              Ptr<SurfaceMeshRecord> mesh, Ptr<SurfaceEffectSource> item) {
  effect->owner = owner;
  PrintFormat(SurfaceEffectStartFormat,
              {item->words[0], item->words[1], item->words[2], item->words[3]});
  const Ptr<SurfaceEffectKind> kind = SurfaceEffectKinds() + item->words[3];
  effect->descriptor = kind;
  effect->kind_number = kind->kind;
  const u32 offset = (item->point.Load().address - kMeshCopy) & ~15u;
  VectorCopy(effect->point, mesh->data.Load().As<void>(static_cast<i32>(offset)));
  SurfaceEffectStartTable[effect->kind](effect, owner, mesh, item);
}

// Records that a handler adds are run in the same walk; a lower count ends it early.
void RunSurfaceEffectHandlers::Body() {
  if (SurfaceEffectCount <= 0) return;
  for (i32 i = 0;; ++i) {
    LoopHead();
    const Ptr<SurfaceEffect> effect = &SurfaceEffectPool[i];
    if (effect->active != 0) SurfaceEffectHandlerTable[effect->kind](effect);
    if (i + 1 >= SurfaceEffectCount) return;
  }
}

// A walk that does nothing for each record.
i32 TickSurfaceEffects::Body() {
  const i32 count = SurfaceEffectCount;
  for (i32 i = 0; i < count; ++i) LoopHead();
  return 0;
}

void StartSizedSurfaceEffect::Body(Ptr<SurfaceEffect> effect, Ptr<ObjectRecord>,
                                   Ptr<SurfaceMeshRecord>, Ptr<SurfaceEffectSource> item) {
  const Ptr<SurfaceEffectKind> kind = effect->descriptor;
  effect->active = 1;
  const i16 size = item->words[2];
  effect->width_exponent = 0;
  const i32 width = kind->width;
  effect->size = static_cast<i16>(4 * size);
  effect->width_exponent = SizeExponent(width);
  effect->height_exponent = 0;
  effect->height_exponent = SizeExponent(effect->descriptor->height);
}

void DrawSteadySurfaceGlow::Body(Ptr<SurfaceEffect> effect) {
  Local<GlowFrame> frame;
  MoveQuad(frame->coordinates, GlowSpriteDefaults->coordinates);
  MoveQuad(frame->colour, GlowSpriteDefaults->colour);
  TransformPoint(effect, frame->world);
  DrawGlow(effect, frame);
}

void DeactivateSurfaceEffect::Body(Ptr<SurfaceEffect> effect) {
  effect->width_exponent = 0;
  effect->active = 0;
}

// Only the VU0 registers keep what it did.
void TransformSurfaceEffectPoint::Body(Ptr<SurfaceEffect> effect) {
  Local<Vec4> world;
  TransformPoint(effect, world);
}

void DrawPulsingSurfaceGlow::Body(Ptr<SurfaceEffect> effect) {
  DrawKindGlow(effect, [](Ptr<SurfaceEffectKind> kind) {
    const u32 period = static_cast<u32>(Trunc(kind->period));
    if (period == 0) return 128;
    const u32 within = RemUnsigned(BattleFrameCounter, period);
    return PulseAlpha(kind, DivUnsigned(within << 12, period));
  });
}

// The same, shifted by the kind's phase, with signed arithmetic.
void DrawPhasedSurfaceGlow::Body(Ptr<SurfaceEffect> effect) {
  DrawKindGlow(effect, [](Ptr<SurfaceEffectKind> kind) {
    const i32 period = Trunc(kind->period);
    if (period == 0) return 128;
    const i32 phase = Trunc(kind->phase);
    const i32 within = Rem(static_cast<i32>(BattleFrameCounter.Load()) + phase, period);
    return PulseAlpha(kind, static_cast<u32>(Div(static_cast<i32>(ShiftLeft(within, 12)), period)));
  });
}

// Dark for most of the period, then up to 128 half way through the lit frames and down again.
// A period of 0 would trap in the division; the bare instruction's remainder, the counter
// itself, is taken instead.
void DrawFlashingSurfaceGlow::Body(Ptr<SurfaceEffect> effect) {
  DrawKindGlow(effect, [](Ptr<SurfaceEffectKind> kind) {
    const F32 period = kind->period;
    const u32 whole = static_cast<u32>(Trunc(period));
    const F32 lit = kind->low;
    const u32 dark = static_cast<u32>(Trunc(period - lit));
    const u32 within = RemUnsignedNoTrap(BattleFrameCounter, whole);
    if (within < dark) return 0;
    const u32 into = within - dark;
    const F32 rise = ToFloat(static_cast<i32>(into)) * 256.0f / lit;
    if (ToFloat(static_cast<i32>(2 * into)) < lit) return Trunc(rise);
    return Trunc(256.0f - rise);
  });
}

void PrintFrameDebugInfo::Body() {
  PrintFormat(FrameDebugFormat, {});
  const u32 frame = BattleFrameCounter;
  const Ptr<u32> work = WorkPool.Load().As<u32>();
  const Ptr<u32> h(work[13]);
  const Ptr<u32> j(h[41]);
  const Ptr<u32> m(j[2]);
  const u32 n = m[3];
  PrintFormat(FrameDebugValuesFormat, {frame, j, m, n});
  PrintFormat(FrameDebugFormat, {});
}

// Projects the point, reads the depth buffer under it, and draws the sprite unless something
// nearer than the tolerance covers it. Below the reference depth it shrinks.
void DrawDepthTestedSprite::Body(Ptr<Vec4> point, i32 width, i32 height, i32 depth_bias, u64 tex0,
                                 Ptr<TexCoordPair> coordinates, Ptr<FlatColourWords> colour,
                                 i32 tolerance, i32, i32 reference_depth) {
  Local<IntVec4> screen;
  Local<ImageReadbackPacket> readback;
  ProjectToScreen(point, screen);
  const i32 y = screen->y, x = screen->x, z = screen->z;
  const i32 depth = z >> 4;
  if (depth < 0) return;
  const i32 across = (x >> 4) - 2048, down = 2 * ((y >> 4) - 2048);
  const i32 half_width = width / 2, half_height = height / 2;
  if (!(-(kHalfScreenWidth + half_width) < across && across < kHalfScreenWidth + half_width &&
        -(kHalfScreenHeight + half_height) < down && down < kHalfScreenHeight + half_height)) {
    return;
  }
  const Ptr<u32> pixel = hw::Scratchpad.As<u32>();
  *pixel = 0;
  // Two pixels short of the picture's corner, as the game has it.
  const i32 px = static_cast<i32>((static_cast<u32>(screen->x) << 12) - (1730u << 16)) >> 16;
  const i32 py = static_cast<i32>((static_cast<u32>(screen->y) << 12) - (1938u << 16)) >> 16;
  BuildImageReadbackPacket(readback, kDepthBuffer, kDepthBufferWidth, gs::Psm::kZ32, px, py, 1, 1);
  FlushCache(0);
  RunImageReadback(readback, pixel);
  sceGsSyncPath(0, 0);
  const u32 covering = *pixel & kDepthMask;
  const i32 limit = tolerance + depth;
  if (static_cast<u64>(static_cast<i64>(limit)) < covering) return;
  i32 drawn_width = width, drawn_height = height;
  if (reference_depth > depth) {
    drawn_height = height - Div((reference_depth - depth) * height, reference_depth);
    drawn_width = width - Div((reference_depth - depth) * width, reference_depth);
  }
  if (drawn_width <= 0 || drawn_height <= 0) return;
  const i32 sprite_width = width < drawn_width ? width : drawn_width;
  const i32 sprite_height = height < drawn_height ? height : drawn_height;
  DrawCenteredSpriteAdditive(screen, colour, coordinates, tex0, sprite_width, sprite_height,
                             depth_bias + screen->z, kBlended, kHalfScreenWidth, kHalfScreenHeight);
}

}  // namespace lifted
