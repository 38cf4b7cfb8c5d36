// Screen F's intro model, which appears turning while the music starts and sends the glows away
// at its frame 80, and the glow models, one for each burst, which grow to full size and fade out
// once sent away.
#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/model_creation.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

using namespace screen_f;

namespace {

// Runs two kinds of model from menu slots: a create routine registers update, draw and destroy
// routines and fills a record, and the update changes that record's size and alpha until it raises
// finished. The intro has slot 140 and a single record, while the glows have slots 110 to 128 and
// a record each. They meet in StartGlowModelsFadeOut, which the intro calls and which raises the
// flag the glow updates wait for. Both creators write a record only after registration succeeds,
// so a refused call leaves a live model's record alone.
constexpr i32 kIntroSlot = 140, kFirstGlowSlot = 110;
constexpr i32 kIntroModel = 28, kGlowModel = 24, kDarkGlowModel = 25;
// The age is tested before it is counted up, so ages 0 to 80 run Appear and 81 onward run Fade.
// The glows are sent away from inside Appear, so kSendGlowsFrame must stay below kFadeFrame or
// they would never go.
constexpr i32 kMusicFrame = 70, kSendGlowsFrame = 80, kFadeFrame = 81;
constexpr i32 kAgeLimit = 99999;

Ptr<MenuModel> PackModel(i32 entry) {
  return PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), entry).As<MenuModel>();
}

// A float through the runtime library's double routines and back.
F32 Sine(F32 x) { return DoubleToFloat(DoubleSine(FloatToDouble(x))); }
F32 Cosine(F32 x) { return DoubleToFloat(DoubleCosine(FloatToDouble(x))); }
// The one is added in double precision, before the result is rounded to a float.
F32 CosinePlusOne(F32 x) {
  return DoubleToFloat(DoubleAdd(DoubleCosine(FloatToDouble(x)), F64(1.0)));
}

// Alpha climbs by 10 a call and stops at the element's own alpha: with a target of 128, twelve
// calls give 120 and the thirteenth is held at 128.
void Appear(Ptr<IntroModel> intro) {
  const F32 up = intro->colour->w + 10.0f;
  intro->colour->w = intro->target_alpha > up ? up : intro->target_alpha.Load();
  intro->angle = intro->angle + IntroAppearStep;
  if (intro->angle < 90.0f) {
    // While u is small, x_scale is near 0 and z_scale near 2, so the model starts narrow in x and
    // stretched in z.
    const F32 u = IntroAppearFactor * (intro->angle / 180.0f);
    intro->x_scale = Sine(u);
    intro->z_scale = CosinePlusOne(u);
  } else {
    // Past 90 the angle is pinned and both scales are set to exactly 1, so the resting size does
    // not depend on the step or on rounding.
    intro->angle = 90.0f;
    intro->z_scale = 1.0f;
    intro->x_scale = 1.0f;
  }
  if (intro->age == kSendGlowsFrame) StartGlowModelsFadeOut();
}

// This runs Appear backwards from the angle it left, with its own step and factors. Alpha falls by
// 10 a call and is held at 0: from 128, twelve calls leave 8 and the thirteenth gives 0.
void Fade(Ptr<IntroModel> intro) {
  const F32 down = intro->colour->w - 10.0f;
  intro->colour->w = down > 0.0f ? down : F32(0.0f);
  intro->angle = intro->angle - IntroFadeStep;
  if (intro->angle > 0.0f) {
    const F32 u = IntroFadeFactor * (intro->angle / 180.0f);
    const F32 c = Cosine(u);
    const F32 s = Sine(u);
    intro->z_scale = s * IntroFadeZScale;
    intro->x_scale = (c + c) + 1.0f;
  } else {
    intro->z_scale = 0.0f;
    intro->x_scale = 2.0f;
    intro->angle = 0.0f;
  }
  // The truncation counts an alpha below 1 as gone. The angle plays no part in ending the model.
  if (Trunc(intro->colour->w) == 0) intro->finished = 1;
}

}  // namespace

// Slot 140 taken: the one intro model is refused.
void CreateIntroModel::Body(i32, Ptr<SpotScreenObject> element, Ptr<Vec4> offset) {
  const Local<Matrix4> a;
  const Local<Matrix4> b;
  FillStartMatrices(a, b);
  const i32 slot = FindFreeMenuSlot(kIntroSlot);
  if (!RegisterModelSlot(slot, UpdateIntroModel.pc, DrawIntroModel.pc, DestroyIntroModel.pc)) {
    return;
  }
  const Ptr<IntroModel> r = IntroModelWork;
  r->slot = slot;
  CopyStartMatrices(r->matrix_a, r->matrix_b, a, b);
  // Only the first two floats of the offset are used; z comes from the element alone.
  const Ptr<F32> pair = offset.As<F32>();
  r->finished = 0;
  r->angle = 0.0f;
  r->age = 0;
  r->position->x = (element->position->x + pair[0]) + IntroX;
  r->position->y = (element->position->y + pair[1]) + -90.0f;
  r->position->w = 1.0f;
  r->position->z = element->position->z;
  r->rotation->Set(element->angles->x, element->angles->y, element->angles->z, element->angles->w);
  r->colour->Set(element->colour->x, element->colour->y, element->colour->z);
  r->z_scale = 0.0f;
  // The element's alpha becomes the ceiling for Appear, while the current alpha starts at 0 so
  // that the model fades in.
  r->target_alpha = element->colour->w;
  r->colour->w = 0.0f;
  r->x_scale = 0.0f;
  r->model = PackModel(kIntroModel);
  SetBlendMode(&r->blend_selectors, &r->blend_fix, element->blend);
}

void UpdateIntroModel::Body(i32) {
  const Ptr<IntroModel> intro = IntroModelWork;
  const i32 n = intro->age;
  if (n == kMusicFrame) {
    PlaySoundEffect(kMenuIntroModelSound, 127);
    PlayBgmTrack();
  }
  if (n < kFadeFrame) {
    Appear(intro);
  } else {
    Fade(intro);
  }
  // Counting stops at 100000, so the age cannot overflow or pass the music and glow frames a
  // second time.
  if (intro->age <= kAgeLimit) intro->age += 1;
}

// The flag is set in every glow record, whether or not its model is live, so all the pointers must
// have been placed by the full lay-out. Creating a glow clears its flag again.
void StartGlowModelsFadeOut::Body() {
  for (i32 i = 0; i < kScreenFBuffersD; ++i) {
    LoopHead();
    GlowModels[i].Load()->fading = 1;
  }
}

// The table has 19 glows; a glow past it, or on a taken slot, is refused.
void CreateGlowModel::Body(i32, Ptr<SpotScreenObject> element, i32 glow, Ptr<Vec4> offset) {
  // The range check must come before GlowModels is indexed. Glow 0 takes slot 110 and glow 18 slot
  // 128.
  if (glow < 0 || glow >= kScreenFBuffersD) return;
  const Local<Matrix4> a;
  const Local<Matrix4> b;
  FillStartMatrices(a, b);
  const i32 slot = FindFreeMenuSlot(kFirstGlowSlot + glow);
  const Ptr<GlowModel> r = GlowModels[glow];
  if (!RegisterModelSlot(slot, UpdateGlowModel.pc, DrawGlowModel.pc, DestroyGlowModel.pc)) return;
  r->slot = slot;
  CopyStartMatrices(r->matrix_a, r->matrix_b, a, b);
  const Ptr<F32> pair = offset.As<F32>();
  r->fading = 0;
  r->scale = GlowStartScale;
  r->finished = 0;
  r->age = 0;
  // The main and dark copies share x and y and differ in depth, where the dark one uses GlowDarkZ.
  const F32 x = (element->position->x + pair[0]) + GlowX;
  r->position->x = x;
  r->dark_position->x = x;
  const F32 y = (element->position->y + pair[1]) + -90.0f;
  r->position->y = y;
  r->dark_position->y = y;
  r->dark_position->z = GlowDarkZ;
  r->position->z = element->position->z;
  r->position->w = 1.0f;
  r->rotation->Set(element->angles->x, element->angles->y, element->angles->z, element->angles->w);
  r->colour->Set(element->colour->x, element->colour->y, element->colour->z, element->colour->w);
  // The dark copy has a fixed colour and alpha; only the main copy takes the element's.
  r->dark_colour->Set(40.0f, 80.0f, 80.0f, 24.0f);
  r->model = PackModel(kGlowModel);
  r->dark_model = PackModel(kDarkGlowModel);
  r->dark_blend_selectors = 0x42;
  r->blend_selectors = 0x48;
  r->dark_blend_fix = 0;
  r->blend_fix = 0;
}

// Sent away at full size, the main copy fades by 5 a frame and the dark one by 1.5.
void UpdateGlowModel::Body(i32 slot) {
  const Ptr<GlowModel> r = FindModelObject<GlowModel>(GlowModels, kScreenFBuffersD, slot);
  if (!r) return;
  const F32 s = r->scale;
  // Growth is held at exactly 1.0, so the truncated scale is 1 only at full size; 0.99 still gives
  // 0. A glow sent away while growing therefore finishes growing first.
  if (Trunc(s) == 1) {
    if (r->fading != 0) {
      const F32 main = r->colour->w - 5.0f;
      r->colour->w = main > 0.0f ? main : F32(0.0f);
      // From 24 the dark alpha reaches 0 in 16 calls. A main alpha of 128 needs 26, and finished
      // follows the main copy alone.
      const F32 dark = r->dark_colour->w - 1.5f;
      r->dark_colour->w = dark > 0.0f ? dark : F32(0.0f);
      if (Trunc(r->colour->w) == 0) r->finished = 1;
    }
  } else {
    const F32 t = s + GlowScaleStep;
    r->scale = t < 1.0f ? t : F32(1.0f);
  }
  if (r->age <= kAgeLimit) r->age += 1;
}

}  // namespace lifted
