// The first command handlers: waiting, threads, the text window, sounds and music, and an object
// moved by a step every frame.
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

namespace {

constexpr u32 kDoNotWait = 1;
constexpr i32 kStarted = 0, kStartResult = 1;  // state words of the thread command

i32 IntOf(Ptr<ScriptCommandSlot> slot, i32 i) { return i32(slot->operands[i]->value.Load()); }
F32 FloatOf(Ptr<ScriptCommandSlot> slot, i32 i) { return F32::FromBits(slot->operands[i]->value); }

// Counts operand `i` down in place; true when it has run out.
bool CountDown(Ptr<ScriptCommandSlot> slot, i32 i) {
  const i32 left = IntOf(slot, i) - 1;
  slot->operands[i]->value = u32(left);
  return left <= 0;
}

void Finish(Ptr<ScriptCommandSlot> slot) { slot->opcode = 0; }

}  // namespace

void ScriptCmdFinish::Body(Ptr<ScriptCommandSlot> slot) { Finish(slot); }

void ScriptCmdWaitFrames::Body(Ptr<ScriptCommandSlot> slot) {
  if (CountDown(slot, 0)) Finish(slot);
}

// A start that failed gives no thread to wait for, and the command ends.
void ScriptCmdRunThread::Body(Ptr<ScriptCommandSlot> slot) {
  if (slot->state[kStarted] == 0) {
    slot->state[kStarted] = 1;
    slot->state[kStartResult] = u32(StartScriptThread(IntOf(slot, 0), nullptr));
    if (u32(IntOf(slot, 1)) == kDoNotWait) Finish(slot);
    return;
  }
  if (IsScriptThreadActive(i32(slot->state[kStartResult].Load()) - 1) == 0) Finish(slot);
}

void ScriptCmdCloseText::Body(Ptr<ScriptCommandSlot> slot) {
  TextWindow->state = TextWindowState::kIdle;
  TextWindow->element_count = 0;
  ResetTextRequest();
  Finish(slot);
}

void ScriptCmdWaitText::Body(Ptr<ScriptCommandSlot> slot) {
  if (TextWindow->element_count != 0) return;
  const i32 state = TextWindow->state;
  if (state == TextWindowState::kIdle || state == TextWindowState::kOpenAndEmpty) Finish(slot);
}

void ScriptCmdStopAllThreads::Body(Ptr<ScriptCommandSlot> slot) {
  for (i32 i = 0; i < kScriptThreads; ++i) {
    PrintFormat(ThreadStopFormat, {i});
    const Ptr<ScriptThread> thread = &ScriptThreads[i];
    thread->label = 0;
    for (i32 k = kScriptSlots - 1; k >= 0; --k) thread->slots[k]->opcode = 0;
  }
  Finish(slot);
}

void ScriptCmdStopSound::Body(Ptr<ScriptCommandSlot> slot) {
  StopSoundSlot(IntOf(slot, 0), IntOf(slot, 1));
  Finish(slot);
}

// The parameter is taken whole, so one of 0x10000 or more mixes into the priority.
void ScriptCmdPlaySound::Body(Ptr<ScriptCommandSlot> slot) {
  PlaySoundEffect(IntOf(slot, 0), IntOf(slot, 1) | IntOf(slot, 2) << 16);
  Finish(slot);
}

void ScriptCmdPlaySoundHeld::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 sound = PlaySoundEffectHeld(IntOf(slot, 0), IntOf(slot, 1) | IntOf(slot, 2) << 16);
  ScriptStoreInt(&slot->operands[3], sound);
  Finish(slot);
}

void ScriptCmdPlaySoundAtPoint::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 sound =
      PlaySoundEffectAtPoint(IntOf(slot, 0), IntOf(slot, 1), IntOf(slot, 2), FloatOf(slot, 3),
                             FloatOf(slot, 4), FloatOf(slot, 5), FloatOf(slot, 6));
  ScriptStoreInt(&slot->operands[7], sound);
  Finish(slot);
}

void ScriptCmdPlaySoundAtPointHeld::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 sound =
      PlaySoundEffectAtPointHeld(IntOf(slot, 0), IntOf(slot, 1), IntOf(slot, 2), FloatOf(slot, 3),
                                 FloatOf(slot, 4), FloatOf(slot, 5), FloatOf(slot, 6));
  ScriptStoreInt(&slot->operands[7], sound);
  Finish(slot);
}

void ScriptCmdFadeOutAllSound::Body(Ptr<ScriptCommandSlot> slot) {
  FadeOutBgmAndSounds();
  Finish(slot);
}

void ScriptCmdMoveSound::Body(Ptr<ScriptCommandSlot> slot) {
  SetSoundSlotPosition(IntOf(slot, 0), FloatOf(slot, 1), FloatOf(slot, 2), FloatOf(slot, 3),
                       FloatOf(slot, 4));
  Finish(slot);
}

void ScriptCmdPlayBgm::Body(Ptr<ScriptCommandSlot> slot) {
  PlayBgmTrack();
  Finish(slot);
}

void ScriptCmdFadeOutBgm::Body(Ptr<ScriptCommandSlot> slot) {
  FadeOutBgm();
  Finish(slot);
}

// A reference that names no object moves nothing, and the count still runs down.
void ScriptCmdMoveObject::Body(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> step;
  step->Set(FloatOf(slot, 2), FloatOf(slot, 3), FloatOf(slot, 4), 1.0f);
  const Ptr<ObjectRecord> object = ResolveObjectRef(IntOf(slot, 0), IntOf(slot, 1));
  if (object) MoveObject(object, step);
  if (CountDown(slot, 5)) Finish(slot);
}

}  // namespace lifted
