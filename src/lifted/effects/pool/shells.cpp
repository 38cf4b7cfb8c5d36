// The task burst: a first task at the effect's centre, then one task every few frames on a shell
// around it whose radius grows by a step that itself grows, until the burst's count is spent.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kIntervalShift = 14, kLatticeSpan = 5 << kIntervalShift;
constexpr i32 kDefaultInterval = 2;

// The six constants of a random angle pair. The correction of x compares with the y offset and
// takes off the y spread: the game's own mix.
struct AnglePairConstants : Record {
  SIZE(0x18);
  FIELD(0x00, x_spread, F32);
  FIELD(0x04, x_offset, F32);
  FIELD(0x08, y_spread, F32);
  FIELD(0x0C, y_offset, F32);
  FIELD(0x10, lower_bound, F32);
  FIELD(0x14, lower_shift, F32);
};

struct ShellFrame : Record {
  SIZE(0x20);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, angles, Vec4);
};

}  // namespace

GLOBAL(0x4D8684, FirstBurstAngles, AnglePairConstants);
GLOBAL(0x4D869C, ShellBurstAngles, AnglePairConstants);

namespace {

// Two draws, x first.
void RandomAnglePair(Ptr<Vec4> angles, Ptr<AnglePairConstants> c) {
  const F32 u1 = RandomFraction();
  F32 x = c->x_offset - c->x_spread * u1;
  const F32 u2 = RandomFraction();
  angles->y = c->y_offset - c->y_spread * u2;
  angles->z = 0.0f;
  angles->w = 1.0f;
  if (x > c->y_offset) {
    x = x - c->y_spread;
  } else if (c->lower_bound > x) {
    x = x - c->lower_shift;
  }
  angles->x = x;
}

// From 2 to the definition's spread + 1 frames; always 2 without a spread.
i32 RandomInterval(Ptr<EffectDefinition> definition) {
  const u16 spread = definition->count;
  if (spread == 0) return kDefaultInterval;
  return kDefaultInterval + (Rem(RandomNext(), spread << kIntervalShift) >> kIntervalShift);
}

// Whether or not a task is made, it counts as released.
void SpawnShellTask(Ptr<EffectRecord> effect, Ptr<Vec4> position, Ptr<Vec4> angles) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  SpawnTask(definition->task_kind, Word(&definition->task_parameters), 0, Word(position),
            Word(angles), 0, 0, effect->side, effect->owner, Word(effect->damage.Load()));
}

void EndWithoutHandler(Ptr<EffectRecord> effect) {
  effect->first_routine = nullptr;
  effect->lifetime = kKeepAlive;
}

}  // namespace

// The companion effect, the sound and the area effect start whatever the count.
void InitTaskBurstEffect::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  const u16 count = definition->task_count;
  const i16 companion = static_cast<i16>(definition->unk06.Load());
  effect->tasks_left = count;
  if (companion != 0) {
    SpawnEffect(companion, effect->side, effect->owner, effect->damage, &effect->position,
                &effect->angles, nullptr, nullptr, 0);
  }
  if (effect->tasks_left <= 0) {
    EndWithoutHandler(effect);
  } else {
    Local<Vec4> angles;
    RandomAnglePair(angles, &FirstBurstAngles);
    SpawnShellTask(effect, &effect->position, angles);
    effect->tasks_left = effect->tasks_left - 1;
    if (effect->tasks_left <= 0) {
      EndWithoutHandler(effect);
    } else {
      effect->first_routine = Fn<void(Ptr<EffectRecord>)>(UpdateTaskBurstEffect.pc);
      effect->lifetime = RandomInterval(definition);
      effect->scatter_radius = definition->task_scale;
      effect->scatter_step = definition->task_scale * definition->spread;
    }
  }
  effect->second_routine = nullptr;
  PlayEffectSound(effect, 1);
  StartEffectAreaEffect(effect);
}

// A task when the interval has run down, in one of the 125 lattice directions (the centre one
// too: a zero vector goes through the normalisation as it is).
void UpdateTaskBurstEffect::Body(Ptr<EffectRecord> effect) {
  if (effect->lifetime != 1) return;
  Local<ShellFrame> frame;
  const Ptr<Vec4> p = &frame->position;
  const Ptr<F32> components[] = {&p->x, &p->y, &p->z};
  for (const Ptr<F32> component : components) {
    const i32 k = Rem(RandomNext(), kLatticeSpan) >> kIntervalShift;
    *component = (ToFloat(k) - 2.0f) * 0.5f;
  }
  p->w = 1.0f;
  VectorNormalize(p, p);
  VectorScale(p, p, effect->scatter_radius);
  VectorAdd(p, p, &effect->position);
  RandomAnglePair(&frame->angles, &ShellBurstAngles);
  SpawnShellTask(effect, p, &frame->angles);
  effect->tasks_left = effect->tasks_left - 1;
  if (effect->tasks_left <= 0) return;
  const i32 interval = RandomInterval(effect->Definition());
  const F32 step = effect->scatter_step;
  const F32 radius = effect->scatter_radius;
  effect->lifetime = interval;
  effect->scatter_radius = radius + step;
  effect->scatter_step = step * effect->Definition()->spread;
}

}  // namespace lifted
