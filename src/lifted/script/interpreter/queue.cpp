// The command queue: a regular command goes into a free slot of its thread with its operands
// evaluated once, and a text block goes to the text window's request.
#include "lifted/hud/message_box/records.h"
#include "lifted/script/interpreter/routines.h"

namespace lifted {

namespace {

// What the text window's request has room for.
constexpr u32 kTextBlockWords = 128;

// A text block in the script: its command word, two parameters and its data words.
struct ScriptTextBlock : Record {
  FIELD(0x0, count, u16);  // the command word's operand field
  FIELD(0x4, hold_frames, i16);
  FIELD(0x6, mode, u16);
  FIELD(0x8, data, u32[]);
};

}  // namespace

// A slot holds 16 operand values: further operands of a command are passed over.
Ptr<u32> ScriptQueueCommand::Body(Ptr<ScriptThread> thread, Ptr<u32> command) {
  const u32 word = *command;
  const i32 count = i32(word & 0xFFFF);
  const i32 k = ScriptFindFreeCommandSlot(thread);
  const Ptr<ScriptCommandSlot> slot = &thread->slots[k];
  slot->opcode = word >> 16;
  const Ptr<ScriptOperand> operands = (command + 1).As<ScriptOperand>();
  for (i32 i = 0; i < count && i < kScriptOperands; ++i) {
    ScriptEvalOperand(thread, operands + i, &slot->operands[i]);
  }
  FillWords(&slot->state[0], kScriptStateWords, 0);
  return (operands + count).As<u32>();
}

// The request has room for 128 words: a longer block gives its first 128.
Ptr<u32> ScriptCopyCommandBlock::Body(Ptr<u32> command) {
  const Ptr<ScriptTextBlock> block = command.As<ScriptTextBlock>();
  const i32 state = TextWindow->state;
  const u32 count = block->count;
  const u32 kept = count < kTextBlockWords ? count : kTextBlockWords;
  TextWindow->element_count = i32(kept);
  TextWindow->state = state == TextWindowState::kOpenAndEmpty ? TextWindowState::kOpenAndEmpty
                                                              : TextWindowState::kShowing;
  TextWindow->mode = block->mode;
  TextWindow->hold_frames = block->hold_frames;
  for (u32 i = 0; i < kept; ++i) TextWindow->elements[i32(i)] = block->data[i32(i)];
  return Ptr<u32>(&block->data[0]) + i32(count);
}

}  // namespace lifted
