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

// Only an operand of exactly 1 skips the wait; 0 or other values make the thread command wait.
constexpr u32 kDoNotWait = 1;
constexpr i32 kStarted = 0, kStartResult = 1;  // state words of the thread command

}  // namespace

void ScriptCmdFinish::Body(Ptr<ScriptCommandSlot> slot) { slot->Finish(); }

// Until the countdown on operand 0 reports its end, the slot is left unfinished, so the handler
// runs again and holds the wait.
void ScriptCmdWaitFrames::Body(Ptr<ScriptCommandSlot> slot) {
  if (slot->CountDown(0)) slot->Finish();
}

// A start that failed gives no thread to wait for, and the command ends.
void ScriptCmdRunThread::Body(Ptr<ScriptCommandSlot> slot) {
  // The start happens once per command: a zero word means not yet started, so the state words must
  // be zero when the command begins.
  if (slot->state[kStarted] == 0) {
    slot->state[kStarted] = 1;
    // The result is kept in the slot's state because later runs of this handler need it to find
    // the thread.
    slot->state[kStartResult] = u32(StartScriptThread(slot->Int(0), nullptr));
    if (u32(slot->Int(1)) == kDoNotWait) slot->Finish();
    return;
  }
  // The stored result is one more than the thread's index: a result of 3 asks about thread 2.
  if (IsScriptThreadActive(i32(slot->state[kStartResult].Load()) - 1) == 0) slot->Finish();
}

void ScriptCmdCloseText::Body(Ptr<ScriptCommandSlot> slot) {
  TextWindow->state = TextWindowState::kIdle;
  TextWindow->element_count = 0;
  ResetTextRequest();
  slot->Finish();
}

// Elements left in the window keep the command waiting whatever the state; with none left, the
// window must also be idle or open and empty.
void ScriptCmdWaitText::Body(Ptr<ScriptCommandSlot> slot) {
  if (TextWindow->element_count != 0) return;
  const i32 state = TextWindow->state;
  if (state == TextWindowState::kIdle || state == TextWindowState::kOpenAndEmpty) slot->Finish();
}

// No thread is excepted, not even the one that issued the command.
void ScriptCmdStopAllThreads::Body(Ptr<ScriptCommandSlot> slot) {
  for (i32 i = 0; i < kScriptThreads; ++i) {
    PrintFormat(ThreadStopFormat, {i});
    const Ptr<ScriptThread> thread = &ScriptThreads[i];
    thread->label = 0;
    for (i32 k = kScriptSlots - 1; k >= 0; --k) thread->slots[k]->opcode = 0;
  }
  slot->Finish();
}

void ScriptCmdStopSound::Body(Ptr<ScriptCommandSlot> slot) {
  StopSoundSlot(slot->Int(0), slot->Int(1));
  slot->Finish();
}

// The parameter is taken whole, so one of 0x10000 or more mixes into the priority.
void ScriptCmdPlaySound::Body(Ptr<ScriptCommandSlot> slot) {
  // The two operands share one word, the second shifted above the low 16 bits: 0x40 and 2 give
  // 0x20040, while 0x10005 and 2 give 0x30005.
  PlaySoundEffect(slot->Int(0), slot->Int(1) | slot->Int(2) << 16);
  slot->Finish();
}

void ScriptCmdPlaySoundHeld::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 sound = PlaySoundEffectHeld(slot->Int(0), slot->Int(1) | slot->Int(2) << 16);
  // Operand 3 is passed unevaluated because it must be a reference to a variable; anything else
  // stores nothing and sets an error byte.
  ScriptStoreInt(&slot->operands[3], sound);
  slot->Finish();
}

void ScriptCmdPlaySoundAtPoint::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 sound = PlaySoundEffectAtPoint(slot->Int(0), slot->Int(1), slot->Int(2), slot->Float(3),
                                           slot->Float(4), slot->Float(5), slot->Float(6));
  ScriptStoreInt(&slot->operands[7], sound);
  slot->Finish();
}

void ScriptCmdPlaySoundAtPointHeld::Body(Ptr<ScriptCommandSlot> slot) {
  const i32 sound =
      PlaySoundEffectAtPointHeld(slot->Int(0), slot->Int(1), slot->Int(2), slot->Float(3),
                                 slot->Float(4), slot->Float(5), slot->Float(6));
  ScriptStoreInt(&slot->operands[7], sound);
  slot->Finish();
}

void ScriptCmdFadeOutAllSound::Body(Ptr<ScriptCommandSlot> slot) {
  // The command ends in the same run, without waiting for the fade.
  FadeOutBgmAndSounds();
  slot->Finish();
}

void ScriptCmdMoveSound::Body(Ptr<ScriptCommandSlot> slot) {
  SetSoundSlotPosition(slot->Int(0), slot->Float(1), slot->Float(2), slot->Float(3),
                       slot->Float(4));
  slot->Finish();
}

void ScriptCmdPlayBgm::Body(Ptr<ScriptCommandSlot> slot) {
  PlayBgmTrack();
  slot->Finish();
}

void ScriptCmdFadeOutBgm::Body(Ptr<ScriptCommandSlot> slot) {
  FadeOutBgm();
  slot->Finish();
}

// A reference that names no object moves nothing, and the count still runs down.
void ScriptCmdMoveObject::Body(Ptr<ScriptCommandSlot> slot) {
  Local<Vec4> step;
  step->Set(slot->Float(2), slot->Float(3), slot->Float(4), 1.0f);
  // The reference is resolved again on each run, so the step goes to whatever object it names at
  // that moment.
  const Ptr<ObjectRecord> object = ResolveObjectRef(slot->Int(0), slot->Int(1));
  if (object) MoveObject(object, step);
  if (slot->CountDown(5)) slot->Finish();
}

}  // namespace lifted
