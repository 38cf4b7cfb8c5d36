// The level effect, which follows one float of its record, and the two emitters of randomly
// turned and sized tasks that it runs.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/pool/tasks.h"
#include "lifted/effects/tasks/records.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/records/task.h"
#include "lifted/system/sound/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

using EffectRoutine = Fn<void(Ptr<EffectRecord>)>;

constexpr i32 kKeepAlive = 2;
constexpr i32 kLevelSpreadTasks = 3, kBurstSpreadTasks = 48;
constexpr u32 kSpreadTemplate = 65, kScaledTemplate = 66;
constexpr u8 kSpreadMode = 2, kScaledMode = 1, kLevelSpreadType = 39, kBurstSpreadType = 38,
             kScaledType = 40, kTaskDrawMode = 72;
constexpr i32 kLevelSpreadWord = 35, kBurstSpreadWord = 72;
constexpr i32 kEffectAreaOwner = 3, kPlainAreaEffect = 0;
constexpr i32 kBurstSound = 7, kBurstSoundParameter = 0x41007F;

// A task's block +0x80..+0xFF as the emitters build it from the effect's own.
struct SpreadTaskBlock : Record {
  SIZE(0x80);
  FIELD(0x00, position, Vec4);
  FIELD(0x10, rotation, Vec4);
  FIELD(0x20, scale, Vec4);
  FIELD(0x30, colour, Vec4);
  FIELD(0x40, count_word, i32);  // the divisor of the floats below
  FIELD(0x44, words, i32[3]);
  FIELD(0x60, first_float, F32);
  FIELD(0x64, second_float, F32);
  FIELD(0x68, third_float, F32);
  FIELD(0x68, third_word, i32);
};

// One emitter's constants: the random turn, its wrap, and the random size.
struct SpreadConstants {
  Ptr<F32> span, centre, upper, down, lower, up, size_span, size_base;
};

// Read once before the first task: the turn and its wrap.
struct TurnWrap {
  F32 span, centre, upper, down, lower, up;
};

TurnWrap ReadTurnWrap(const SpreadConstants& c) {
  return {*c.span, *c.centre, *c.upper, *c.down, *c.lower, *c.up};
}

// Once only, and strictly: a value still out of range stays so.
F32 WrapOnce(F32 value, const TurnWrap& wrap) {
  if (value > wrap.upper) return value - wrap.down;
  if (value < wrap.lower) return value - wrap.up;
  return value - 0.0f;
}

void CopyEffectBlock(Ptr<SpreadTaskBlock> block, Ptr<EffectRecord> effect) {
  MoveBlock(block, &effect->position, SizeOf<SpreadTaskBlock>());
}

// One size for all three axes, from one draw.
void DrawSize(Ptr<SpreadTaskBlock> block, const SpreadConstants& c) {
  F32 size = RandomFraction() * *c.size_span;
  size = *c.size_base + size;
  block->scale->x = size;
  block->scale->z = size;
  block->scale->y = size;
}

// The two turns, drawn x first, each wrapped once after both are added.
void DrawTurns(Ptr<SpreadTaskBlock> block, const TurnWrap& wrap) {
  F32 turn = RandomFraction() * wrap.span;
  turn = wrap.centre - turn;
  block->rotation->x = block->rotation->x + turn;
  const F32 fraction = RandomFraction();
  block->rotation->z = 0.0f;
  block->rotation->w = 1.0f;
  turn = fraction * wrap.span;
  turn = wrap.centre - turn;
  block->rotation->y = block->rotation->y + turn;
  block->rotation->x = WrapOnce(block->rotation->x, wrap);
  block->rotation->y = WrapOnce(block->rotation->y, wrap);
}

void SetSpreadColour(Ptr<SpreadTaskBlock> block) {
  block->colour->x = 96.0f;
  block->colour->y = 144.0f;
  block->colour->z = 192.0f;
}

}  // namespace

void FillSharedTaskSpec(u32 template_index, u8 mode, u8 type) {
  SharedTaskSpec->model_number = template_index;
  SharedTaskSpec->attach_mode = mode;
  SharedTaskSpec->type = type;
  SharedTaskSpec->draw_mode = kTaskDrawMode;
  SharedTaskSpec->kind_flags = 0;
  SharedTaskSpec->side = 0;
  SharedTaskSpec->owner = 0;
}

GLOBAL(0x4D8570, LevelWindowTop, F32);
GLOBAL(0x4D8574, LevelBurstThreshold, F32);
GLOBAL(0x4D8578, LevelSpreadConstants, F32[10]);
GLOBAL(0x4D85A0, BurstSpreadConstants, F32[8]);

// Five draws a task: size, turn x, turn y and the two floats of the task's type.
void SpawnLevelSpreadTasks::Body(Ptr<EffectRecord> effect) {
  const Ptr<F32> t = &LevelSpreadConstants[0];
  const SpreadConstants c{t, t + 1, t + 2, t + 3, t + 4, t + 5, t + 6, t + 7};
  const Ptr<F32> float_span = t + 8, float_base = t + 9;
  const TurnWrap wrap = ReadTurnWrap(c);
  Local<SpreadTaskBlock> block;
  for (i32 i = 0; i < kLevelSpreadTasks; ++i) {
    CopyEffectBlock(block, effect);
    FillSharedTaskSpec(kSpreadTemplate, kSpreadMode, kLevelSpreadType);
    DrawSize(block, c);
    VectorScale(&block->scale, &block->scale, 10.0f);
    DrawTurns(block, wrap);
    SetSpreadColour(block);
    block->count_word = kLevelSpreadWord;
    block->colour->w = 0.0f;
    const F32 first = RandomFraction() * *float_span;
    block->first_float = *float_base + first;
    F32 q = RandomFraction() * 64.0f;
    q = q + 128.0f;
    block->third_float = q / ToFloat(block->count_word);
    SpawnTaskFromSpec(&SharedTaskSpec, block, nullptr);
  }
}

// Four draws a task: size, turn x, turn y and the first float of the task's type.
void SpawnBurstSpreadTasks::Body(Ptr<EffectRecord> effect, i32 count) {
  if (count < 1) return;
  const Ptr<F32> t = &BurstSpreadConstants[0];
  const SpreadConstants c{t, t + 1, t + 2, t + 3, t + 4, t + 5, t + 6, t + 7};
  const TurnWrap wrap = ReadTurnWrap(c);
  Local<SpreadTaskBlock> block;
  for (i32 i = 0; i < count; ++i) {
    CopyEffectBlock(block, effect);
    FillSharedTaskSpec(kSpreadTemplate, kSpreadMode, kBurstSpreadType);
    DrawSize(block, c);
    DrawTurns(block, wrap);
    SetSpreadColour(block);
    block->colour->w = 128.0f;
    block->count_word = kBurstSpreadWord;
    block->words[0] = 0;
    block->words[1] = 0;
    block->words[2] = 0;
    const F32 fraction = RandomFraction();
    block->third_word = 0;
    block->second_float = block->colour->w / ToFloat(block->count_word);
    const F32 e = fraction * 1.75f;
    block->first_float = 0.25f + e;
    SpawnTaskFromSpec(&SharedTaskSpec, block, nullptr);
  }
}

// No task, sound or area effect at the start: the first appear on the first update.
void LevelEffectStart::Body(Ptr<EffectRecord> effect) {
  const u16 h = effect->Definition()->unk06;
  effect->first_routine = EffectRoutine(LevelEffectUpdate.pc);
  effect->lifetime = kKeepAlive;
  effect->words[2] = h;
  effect->second_routine = nullptr;
}

// It lives while its level lies within [0, G], and bursts whenever the level is at least H or
// above G. End requests are not read.
void LevelEffectUpdate::Body(Ptr<EffectRecord> effect) {
  SpawnLevelSpreadTasks(effect);
  SpawnLevelScaledTask(effect);
  const F32 level = effect->scale->x;
  if (level < 0.0f) {
    if (level >= LevelBurstThreshold) LevelEffectBurst(effect);
  } else if (level > LevelWindowTop) {
    LevelEffectBurst(effect);
  } else {
    effect->lifetime = kKeepAlive;
    if (effect->scale->x >= LevelBurstThreshold) LevelEffectBurst(effect);
  }
}

// A task 2.5 times the level in every axis, and a one-frame area effect 20 times its strength.
void SpawnLevelScaledTask::Body(Ptr<EffectRecord> effect) {
  Local<SpreadTaskBlock> block;
  CopyEffectBlock(block, effect);
  SharedTaskSpec->attach_mode = kScaledMode;
  SharedTaskSpec->draw_mode = kTaskDrawMode;
  SharedTaskSpec->type = kScaledType;
  SharedTaskSpec->kind_flags = 0;
  SharedTaskSpec->side = 0;
  SharedTaskSpec->owner = 0;
  SharedTaskSpec->model_number = kScaledTemplate;
  const F32 level = effect->scale->x;
  block->scale->x = level;
  block->scale->z = level;
  block->scale->y = level;
  VectorScale(&block->scale, &block->scale, 2.5f);
  SpawnTaskFromSpec(&SharedTaskSpec, block, nullptr);
  StartAreaEffect(kEffectAreaOwner, kPlainAreaEffect, &effect->position, 1,
                  effect->scale->x * 20.0f, 128.0f, 128.0f, 160.0f);
}

void LevelEffectBurst::Body(Ptr<EffectRecord> effect) {
  const Ptr<EffectDefinition> definition = effect->Definition();
  SpawnTask(definition->task_kind, Word(&definition->task_parameters), Word(&effect->extra),
            Word(&effect->position), Word(&effect->angles), 0, 0, effect->side, effect->owner,
            Word(effect->damage.Load()));
  SpawnBurstSpreadTasks(effect, kBurstSpreadTasks);
  PlaySoundEffectAt(kBurstSound, kBurstSoundParameter, &effect->position, 1800.0f);
  StartAreaEffect(kEffectAreaOwner, kPlainAreaEffect, &effect->position, 30, 35.0f, 128.0f, 128.0f,
                  160.0f);
}

}  // namespace lifted
