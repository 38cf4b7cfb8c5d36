// The script threads and the interpreter loop: up to sixteen threads walk the mission's script,
// each interpreting control commands itself and queuing every other command into one of its slots,
// where the command's handler runs once per pass until it frees the slot.
#include "lifted/flow/memory/routines.h"
#include "lifted/script/interpreter/routines.h"
#include "lifted/script/sounds/routines.h"

namespace lifted {

namespace {

// What the interpreter does with a command. Each has its length: a label, group, yield, end or jump
// is its word alone, an if its skip word and comparisons, an expression and a block the words that
// their operand field counts; a queued command has operands of two words each.
enum class ControlCommand { kQueue, kLabel, kGroup, kYield, kEnd, kJump, kIf, kExpression, kBlock };

// The control commands, by opcode from 400; the other opcodes up to 413 are queued.
constexpr u32 kFirstControl = 400, kControlCount = 14;
constexpr ControlCommand kControlCommands[kControlCount] = {
    ControlCommand::kLabel,      ControlCommand::kGroup, ControlCommand::kYield,
    ControlCommand::kEnd,        ControlCommand::kJump,  ControlCommand::kIf,
    ControlCommand::kExpression, ControlCommand::kBlock, ControlCommand::kQueue,
    ControlCommand::kQueue,      ControlCommand::kQueue, ControlCommand::kQueue,
    ControlCommand::kQueue,      ControlCommand::kQueue,
};

// The slot that a text block takes runs the command of this opcode.
constexpr u32 kTextBlockOpcode = 4;

// A missing label, or control commands that never stop, would keep the game here for ever: past
// these counts the label scan gives up, and a thread's turn ends for this pass.
constexpr i32 kLabelScanLimit = 0x40000;
constexpr i32 kDispatchStepLimit = 0x10000;
constexpr i32 kDispatchRoundLimit = 0x10000;

ControlCommand ControlOf(u32 opcode) {
  return opcode - kFirstControl < kControlCount ? kControlCommands[opcode - kFirstControl]
                                                : ControlCommand::kQueue;
}

Ptr<ScriptCommandSlot> SlotOf(Ptr<ScriptThread> thread, i32 k) { return &thread->slots[k]; }

}  // namespace

i32 FillWords::Body(Ptr<u32> first, i32 count, u32 value) {
  for (i32 i = 0; i < count; ++i) first[i] = value;
  return -1;
}

i32 ScriptThreadNoOp::Body() {
  for (i32 i = 0; i < 16; ++i) {
  }
  return -1;
}

void InitScriptContext::Body(Ptr<u8> model_data_end) {
  ScriptBase = model_data_end.As<u32>();
  ScriptPassResult = 0;
  ClearWords(&ScriptSharedVariables[0], kSharedVariableBytes / 4);
  for (i32 i = 0; i < kScriptThreads; ++i) {
    const Ptr<ScriptThread> thread = &ScriptThreads[i];
    thread->cursor = ScriptBase;
    // Only the first slot is cleared; starting a thread frees the others.
    FillWords(&thread->slots[0].As<u32>()[0], 48, 0);
    thread->label = 0;
  }
  SetScriptBaseTable();
  SoundPointCount = 0;
  SoundHeightCount = 0;
  ScriptPlayerIndex = 0;
  ClearWords(&SoundPointTable[0], SizeOf<SoundPoint[kSoundPoints]>() / 4);
  ClearWords(&SoundHeightTable[0], SizeOf<SoundHeight[kSoundHeights]>() / 4);
}

// The game scans for the label without end; a script without it leaves the thread free and the
// start failed.
i32 StartScriptThread::Body(i32 label, Ptr<void> owner) {
  for (i32 i = 0; i < kScriptThreads; ++i) {
    if (u32(ScriptThreads[i]->label) == u32(label)) return -1;
  }
  i32 free = 0;
  while (free < kScriptThreads && ScriptThreads[free]->label != 0) ++free;
  if (free == kScriptThreads) {
    ScriptErrorBytes[kNoFreeThread] = 1;
    return 0;
  }
  const Ptr<ScriptThread> thread = &ScriptThreads[free];
  thread->owner = owner;
  thread->label = u16(label);
  thread->cursor = ScriptBase;
  i32 scanned = 0;
  for (;;) {
    const u32 word = *thread->cursor.Load();
    if (word >> 16 == kFirstControl && (word & 0xFFFF) == u32(label)) break;
    if (++scanned == kLabelScanLimit) {
      thread->label = 0;
      return 0;
    }
    thread->cursor = ScriptCommandLength(thread->cursor);
    LoopHead();
  }
  for (i32 k = 0; k < kScriptSlots; ++k) SlotOf(thread, k)->opcode = 0;
  return free + 1;
}

// The game reads any index; one that names no thread is not active.
i32 IsScriptThreadActive::Body(i32 thread) {
  if (u32(thread) >= u32(kScriptThreads)) return 0;
  return ScriptThreads[thread]->label != 0 ? 1 : 0;
}

// With every slot busy the first one is taken again, and its command is lost.
i32 ScriptFindFreeCommandSlot::Body(Ptr<ScriptThread> thread) {
  for (i32 k = 0; k < kScriptSlots; ++k) {
    if (SlotOf(thread, k)->opcode == 0) return k;
  }
  ScriptErrorBytes[kNoFreeSlot] = 1;
  return 0;
}

Ptr<u32> ScriptCommandLength::Body(Ptr<u32> command) {
  const u32 word = *command;
  const u32 field = word & 0xFFFF;
  switch (ControlOf(word >> 16)) {
    case ControlCommand::kIf: return command + i32(2 + 5 * (field >> 8));
    case ControlCommand::kExpression: return command + i32(1 + field);
    case ControlCommand::kBlock: return command + i32(2 + field);
    case ControlCommand::kLabel:
    case ControlCommand::kGroup:
    case ControlCommand::kYield:
    case ControlCommand::kEnd:
    case ControlCommand::kJump: return command + 1;
    case ControlCommand::kQueue: break;
  }
  return command + i32(1 + 2 * field);
}

namespace {

// Both passes: each running thread runs its slots with `run_slots`, and while none was busy it
// interprets until it queues nothing. They differ only in `run_slots`.
i32 RunPass(Fn<i32(Ptr<ScriptThread>)> run_slots) {
  ScriptPassResult = 0;
  for (i32 i = 0; i < kScriptThreads; ++i) {
    const Ptr<ScriptThread> thread = &ScriptThreads[i];
    if (thread->label == 0) continue;
    CurrentScriptThread = thread;
    for (i32 round = 0; round < kDispatchRoundLimit; ++round) {
      if (run_slots(thread) != 0 || ScriptDispatch(thread) == 0) break;
      LoopHead();
    }
  }
  return ScriptPassResult;
}

}  // namespace

i32 RunScripts::Body() { return RunPass(ScriptRunCommandSlots); }

// The twin of RunScripts over the flagged slots.
i32 RunScriptsFlagged::Body() { return RunPass(ScriptRunFlaggedSlots); }

i32 ScriptRunCommandSlots::Body(Ptr<ScriptThread> thread) {
  i32 busy = 0;
  for (i32 k = 0; k < kScriptSlots; ++k) {
    const Ptr<ScriptCommandSlot> slot = SlotOf(thread, k);
    const u32 opcode = slot->opcode;
    if (opcode == 0) continue;
    ++busy;
    if (opcode & ScriptCommandSlot::kFlagged) continue;
    ScriptHandlerTable[i32(opcode)].Load()(slot);
  }
  return busy;
}

// The game reads a flagged slot's handler with the flag bit in the index, far past the table;
// here it is the handler of the opcode itself.
i32 ScriptRunFlaggedSlots::Body(Ptr<ScriptThread> thread) {
  ScriptPassResult = 0;
  for (i32 k = 0; k < kScriptSlots; ++k) {
    const Ptr<ScriptCommandSlot> slot = SlotOf(thread, k);
    const u32 opcode = slot->opcode;
    if (opcode == 0) continue;
    if (opcode & ScriptCommandSlot::kFlagged) {
      ScriptHandlerTable[i32(opcode & ~ScriptCommandSlot::kFlagged)].Load()(slot);
    }
    ScriptPassResult += 1;
  }
  return ScriptPassResult;
}

i32 ScriptDispatch::Body(Ptr<ScriptThread> thread) {
  Ptr<u32> cursor = thread->cursor;
  bool go_on = true, group = false;
  i32 result = 0;
  for (i32 steps = 0; go_on; ++steps) {
    if (steps == kDispatchStepLimit) break;
    const u32 word = *cursor;
    const u32 field = word & 0xFFFF;
    switch (ControlOf(word >> 16)) {
      case ControlCommand::kLabel: cursor += 1; break;
      case ControlCommand::kGroup:
        group = true;
        cursor += 1;
        break;
      case ControlCommand::kYield:
        go_on = false;
        group = false;
        cursor += 1;
        break;
      case ControlCommand::kEnd:
        go_on = false;
        thread->label = 0;
        break;
      case ControlCommand::kJump: cursor += 1 + i32(i16(field)); break;
      case ControlCommand::kIf: {
        const i32 skip = ScriptEvalCondition(thread, cursor);
        cursor = thread->cursor;
        if (skip != 0) cursor += skip;
        break;
      }
      case ControlCommand::kExpression: cursor = ScriptEvalExpression(thread, cursor); break;
      case ControlCommand::kBlock: {
        cursor = ScriptCopyCommandBlock(cursor);
        go_on = group;
        result = 1;
        const i32 k = ScriptFindFreeCommandSlot(thread);
        // Only the opcode: the slot keeps its old operands and state words.
        SlotOf(thread, k)->opcode = kTextBlockOpcode;
        break;
      }
      case ControlCommand::kQueue:
        cursor = ScriptQueueCommand(thread, cursor);
        go_on = group;
        result = 1;
        break;
    }
    LoopHead();
  }
  thread->cursor = cursor;
  return result;
}

}  // namespace lifted
