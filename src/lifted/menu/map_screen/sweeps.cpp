// Screen F's sweep and burst models. A sweep waits its delay, slides 400 along x at 40 a frame
// while it fades in, and on passing its target starts the burst of its index and fades out. The
// burst grows, steps its colour towards the sweep's, starts the glow of its index on its first
// frame, and fades out from its 32nd.
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/model_creation.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

namespace screen_f {

// Works on the creator's locals, since no slot is known yet; CopyStartMatrices moves the result
// into the record once the slot is registered. The first matrix is zero but for -1.0 in the x of
// its third row, the second is ModelViewMatrixTemplate as it stands.
void FillStartMatrices(Ptr<Matrix4> a, Ptr<Matrix4> b) {
  MemoryFill(a, 0, SizeOf<Matrix4>());
  a->rows[2]->x = -1.0f;
  MoveRecord<Matrix4>(b, ModelViewMatrixTemplate);
}

void CopyStartMatrices(Ptr<Matrix4> matrix_a, Ptr<Matrix4> matrix_b, Ptr<Matrix4> a,
                       Ptr<Matrix4> b) {
  CopyMatrix(matrix_a.As<Quadword>(), a.As<Quadword>());
  CopyMatrix(matrix_b.As<Quadword>(), b.As<Quadword>());
}

// Refuses a slot outside the tables, a negative one included, before writing to them. Sweeps,
// bursts and the trail call it ahead of their first write to the record, so a refused creation
// leaves the record as it was.
bool RegisterModelSlot(i32 slot, u32 update, u32 draw, u32 release) {
  if (slot < 0 || slot >= kMenuSlots) return false;
  MenuSlotTables->updates[slot] = MenuSlotRoutine(update);
  MenuSlotTables->draws[slot] = MenuSlotRoutine(draw);
  MenuSlotTables->finals[slot] = MenuSlotRoutine(release);
  return true;
}

// Gives the same two bytes as SetBlendMode does for mode 1.
void SetAdditive(Ptr<ModelObject> object) {
  object->blend_selectors = 0x48;
  object->blend_fix = 0;
}

// A mode outside 0 to 2 leaves both bytes as they were, so the caller's record keeps its earlier
// blend.
void SetBlendMode(Ptr<u8> selectors, Ptr<u8> fix, i8 mode) {
  constexpr u8 kSelectors[3] = {0x44, 0x48, 0x42};
  if (mode < 0 || mode > 2) return;
  *selectors = kSelectors[mode];
  *fix = 0;
}

}  // namespace screen_f

using namespace screen_f;

namespace {

// The model's index is added to these: sweep 4 asks for slot 34, burst 4 for slot 64.
constexpr i32 kFirstSweepSlot = 30, kFirstBurstSlot = 60;
constexpr i32 kSweepModel = 22, kBurstModel = 23;  // Of the menu data pack.
constexpr i32 kBursts = kScreenFBuffersC;
constexpr i32 kBurstFadeOutAge = 31;
// The step is still taken at the limit itself, so ages rest at 100000 and cannot wrap round to 0,
// the age at which a burst starts its glow.
constexpr i32 kAgeLimit = 99999;

Ptr<SpotScreenObject> ElementNumbered(i32 element) {
  return &SpotScreenWorkPointer->objects[element];
}

Ptr<MenuModel> PackModel(i32 entry) {
  return PackEntryAddress(MenuHeapData3105.Load().As<DataPack>(), entry).As<MenuModel>();
}

// Both fade in by 10 up to their full alpha and out by 10 to nothing, which finishes them.
void FadeInByTen(Ptr<ModelObject> object, F32 full) {
  const F32 up = object->colour->w + 10.0f;
  object->colour->w = full > up ? up : full;
}

// The integer part is tested, so an alpha below 1.0 already counts as gone. From 80 the eighth
// call gives 0 and sets finished.
void FadeOutByTen(Ptr<ModelObject> object) {
  const F32 down = object->colour->w - 10.0f;
  object->colour->w = down > 0.0f ? down : F32(0.0f);
  if (Trunc(object->colour->w) == 0) object->finished = 1;
}

void CountAge(Ptr<ModelObject> object) {
  if (object->age <= kAgeLimit) object->age += 1;
}

// Red decides for all three, and the test needs a falling red, here from 96 to 32. Once a step
// would bring red to the target or below it, the whole target is taken, so green and blue cannot
// stop short of theirs.
void StepBurstColour(Ptr<BurstModel> burst) {
  const Ptr<Vec4> c = burst->colour;
  if (Trunc(c->x) == Trunc(burst->target_colour->x)) return;
  const F32 red = c->x + burst->colour_step->x;
  if (red > burst->target_colour->x) {
    c->x = red;
    c->y = c->y + burst->colour_step->y;
    c->z = c->z + burst->colour_step->z;
  } else {
    c->Set(burst->target_colour->x, burst->target_colour->y, burst->target_colour->z);
  }
}

}  // namespace

// The two tables have a byte for each of 19 sweeps; one past them has neither a direction nor a
// delay, so it is not created.
void CreateSweepModel::Body(i32 element_index, Ptr<SpotScreenObject> element, i32 sweep,
                            Ptr<Vec4> offset) {
  if (sweep < 0 || sweep >= kSweepTableEntries) return;
  const Local<Matrix4> a;
  const Local<Matrix4> b;
  FillStartMatrices(a, b);
  const i32 slot = FindFreeMenuSlot(kFirstSweepSlot + sweep);
  const Ptr<SweepModel> r = SweepModels[sweep];
  if (!RegisterModelSlot(slot, UpdateSweepModel.pc, DrawSweepModel.pc, DestroySweepModel.pc)) {
    return;
  }
  // The element's index and the offset pair are kept because UpdateSweepModel hands them on to the
  // burst, long after this call.
  r->element = element_index;
  r->slot = slot;
  CopyStartMatrices(r->matrix_a, r->matrix_b, a, b);
  const Ptr<F32> pair = offset.As<F32>();
  r->index = static_cast<u8>(sweep);
  r->age = 0;
  r->offset[0] = pair[0];
  r->passed = 0;
  r->offset[1] = pair[1];
  r->finished = 0;
  // The table counts in fours: an entry of 5 gives a delay of 20. The product is cut to a byte, so
  // 63 is the highest entry that keeps its value.
  r->delay = static_cast<u8>(SweepDelays[sweep] * 4);
  r->target_x = SweepTargetX + (element->position->x + pair[0]);
  r->position->y = (element->position->y + pair[1]) + -90.0f;
  r->position->w = 1.0f;
  r->position->z = element->position->z;
  r->rotation->Set(element->angles->x, element->angles->y, element->angles->z, element->angles->w);
  r->colour->Set(32.0f, 80.0f, 72.0f, 0.0f);
  r->full_alpha = 80.0f;
  // Direction 1 comes from below the target's x, any other value from above it. At 40 a step the
  // tenth step reaches the target and the eleventh passes it.
  if (SweepDirections[sweep] == 1) {
    r->velocity = 40.0f;
    r->position->x = r->target_x - 400.0f;
  } else {
    r->velocity = -40.0f;
    r->position->x = r->target_x + 400.0f;
  }
  r->model = PackModel(kSweepModel);
  SetAdditive(r);
}

// With a delay of 20 the first move comes at age 21. Alpha is full after eight moves; rounding
// aside, the eleventh passes the target, starts the burst and already takes off the first 10, and
// the eighteenth finishes the sweep, which keeps moving while it fades.
void UpdateSweepModel::Body(i32 slot) {
  const Ptr<SweepModel> r = FindModelObject<SweepModel>(SweepModels, kScreenFBuffersB, slot);
  if (!r) return;
  if (r->delay < r->age) {
    r->position->x = r->position->x + r->velocity;
    const F32 v = r->velocity;
    const bool past =
        (v > 0.0f && r->position->x > r->target_x) || (v < 0.0f && r->position->x < r->target_x);
    if (past) {
      // The flag is still 0 at the first crossing alone, so the later frames beyond the target
      // start no second burst.
      if (r->passed == 0) {
        // The stored pair is passed as a Vec4, but it has just two floats, and CreateBurstModel
        // reads no more than those.
        CreateBurstModel(r->element, ElementNumbered(r->element), r->index, r->offset.As<Vec4>());
      }
      r->passed = 1;
    }
    if (r->passed == 0) {
      FadeInByTen(r, r->full_alpha);
    } else {
      FadeOutByTen(r);
    }
  }
  // Counts during the delay as well, since it is the age that ends the delay.
  CountAge(r);
}

void CreateBurstModel::Body(i32 element_index, Ptr<SpotScreenObject> element, i32 burst,
                            Ptr<Vec4> offset) {
  if (burst < 0 || burst >= kBursts) return;
  const Local<Matrix4> a;
  const Local<Matrix4> b;
  FillStartMatrices(a, b);
  const i32 slot = FindFreeMenuSlot(kFirstBurstSlot + burst);
  const Ptr<BurstModel> r = BurstModels[burst];
  if (!RegisterModelSlot(slot, UpdateBurstModel.pc, DrawBurstModel.pc, DestroyBurstModel.pc)) {
    return;
  }
  r->element = element_index;
  r->slot = slot;
  CopyStartMatrices(r->matrix_a, r->matrix_b, a, b);
  r->index = static_cast<u8>(burst);
  r->finished = 0;
  const Ptr<F32> pair = offset.As<F32>();
  r->position->x = BurstX + (element->position->x + pair[0]);
  r->age = 0;
  r->position->y = (element->position->y + pair[1]) + -90.0f;
  r->position->w = 1.0f;
  r->position->z = element->position->z;
  r->rotation->Set(element->angles->x, element->angles->y, element->angles->z, element->angles->w);
  r->colour->Set(96.0f, 72.0f, 48.0f, 0.0f);
  r->target_colour->Set(32.0f, 80.0f, 72.0f);
  r->full_alpha = 80.0f;
  r->colour_step->Set(BurstColourSteps[0], BurstColourSteps[1], BurstColourSteps[2]);
  r->offset[0] = pair[0];
  r->offset[1] = pair[1];
  r->scale = BurstStartScale;
  r->model = PackModel(kBurstModel);
  SetAdditive(r);
}

// Alpha is full after the eighth update, holds through age 30, falls from age 31 and reaches 0 at
// age 38. The scale grows by the same step throughout, the fade included.
void UpdateBurstModel::Body(i32 slot) {
  const Ptr<BurstModel> r = FindModelObject<BurstModel>(BurstModels, kScreenFBuffersC, slot);
  if (!r) return;
  r->scale = r->scale + BurstScaleStep;
  StepBurstColour(r);
  const i32 age = r->age;
  if (age < kBurstFadeOutAge) {
    FadeInByTen(r, r->full_alpha);
    // CountAge runs at the end, so one update sees age 0 and the glow is started once.
    if (age == 0) {
      CreateGlowModel(r->element, ElementNumbered(r->element), r->index, r->offset.As<Vec4>());
    }
  } else {
    FadeOutByTen(r);
  }
  CountAge(r);
}

}  // namespace lifted
