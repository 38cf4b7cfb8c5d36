// The part emitter: every tenth frame while it lives, a task of its kind on a random part of a
// model, carried along by that part.
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/model.h"
#include "lifted/records/task.h"

namespace lifted {

namespace {

constexpr i32 kKeepAlive = 2, kEmitEvery = 10;
constexpr u32 kOneShotFrames = 0x3;
constexpr u32 kRandomAngles = 0x1;
constexpr i32 kStepShift = 14, kXSteps = 12, kYSteps = 24;

// One of `steps` evenly spaced values from -range to +range.
F32 RandomStep(i32 steps, F32 range) {
  const i32 i = Rem(RandomNext(), steps << kStepShift) >> kStepShift;
  return range * (ToFloat(i + i) / ToFloat(steps - 1) - 1.0f);
}

}  // namespace

GLOBAL(0x4D867C, PartEmitterAngleRanges, F32[2]);  // x, y
GLOBAL(0x4CB670, PartEmitterDiagnostic, char[]);

// The spawn's block names the model and the lifetime. One that lives less than two updates emits
// at most once, at once, on a frame whose two low bits are clear.
void InitPartEmitterEffect::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectSpawnBlock> block(effect->spawn_word);
  if (block) {
    effect->model = Ptr<ModelRecord>(block->first_word);
    effect->lifetime = static_cast<i32>(block->second_word.Load());
  } else {
    effect->lifetime = kKeepAlive;
  }
  const i32 lifetime = effect->lifetime;
  if (lifetime >= 2) {
    effect->second_routine = nullptr;
    effect->first_routine = Fn<void(Ptr<EffectRecord>)>(UpdatePartEmitterEffect.pc);
    return;
  }
  if (BattleFrameCounter & kOneShotFrames) return;
  EmitTasksAtRandomParts(effect, 1);
}

// One spawned without a block has no model and lives until an end is requested.
void UpdatePartEmitterEffect::Body(Ptr<EffectRecord> effect) {
  if (BattleFrameCounter % kEmitEvery == 0) EmitTasksAtRandomParts(effect, 1);
  if (effect->spawn_word == 0 && effect->state != EffectRecord::kEndRequested) {
    effect->lifetime = kKeepAlive;
  }
}

// Part 0 is never chosen, nor a part that is left out, though each choice is reported. The draws
// of one attempt: the part, then the two angles when the definition asks for random ones.
void EmitTasksAtRandomParts::Body(Ptr<EffectRecord> effect, i32 count) {
  const Ptr<ModelRecord> model = effect->model;
  const Ptr<EffectDefinition> definition = effect->Definition();
  if (!model || count <= 0) return;
  for (i32 attempt = 0; attempt < count; ++attempt) {
    if (attempt != 0) LoopHead();
    const i32 draw = RandomNext();
    const u16 parts = model->part_count;
    // The choice leaves out part 0 and divides by the count of the others; a model with no other
    // part has nothing to emit on.
    if (parts < 2) continue;
    const i32 k = Rem(draw, parts - 1) + 1;
    const Ptr<ModelPart> part = model->parts.Load() + k;
    PrintFormat(PartEmitterDiagnostic, {k, parts, part->left_out.Load()});
    if (part->left_out != 0) continue;
    Local<Vec4> angles;
    if (definition->burst_flags & kRandomAngles) {
      const F32 x = RandomStep(kXSteps, PartEmitterAngleRanges[0]);
      const F32 y = RandomStep(kYSteps, PartEmitterAngleRanges[1]);
      angles->Set(x, y, 0.0f, 1.0f);
    } else {
      MoveQuad(angles, &effect->angles);
    }
    const Ptr<TaskRecord> task =
        SpawnTask(definition->task_kind, Word(&definition->task_parameters), 0, 0, Word(angles), 0,
                  0, 0, 0, 0);
    if (task) AttachTaskObject(task, &part->node_matrix);
  }
}

}  // namespace lifted
