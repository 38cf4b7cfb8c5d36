// Threads and the interpreter loop: starting threads at their labels, the per-frame pass, the
// control commands, the command queue and the text block.
#include "lifted/hud/message_box/records.h"
#include "lifted/records/object.h"
#include "script_fixture.h"

namespace lifted {
namespace {

class Threads : public ScriptTest {};

TEST_F(Threads, AThreadStartsOnItsLabelWithItsOwnerAndFreeSlots) {
  const Ptr<u32> at =
      Load(Script().Label(1).Command(kWaitOpcode, {Constant(1)}).Label(5).Control(kEnd));
  const Ptr<ScriptThread> second = &ScriptThreads[1];
  second->slots[7]->opcode = 33;
  second->slots[7]->state[0] = 9;
  ScriptThreads[0]->label = 9;
  EXPECT_EQ(StartScriptThread(5, Ptr<void>(0x1234)), 2);
  EXPECT_EQ(second->label, 5);
  EXPECT_EQ(second->owner, Ptr<void>(0x1234));
  EXPECT_EQ(second->cursor, at + 4);
  EXPECT_EQ(second->slots[7]->opcode, 0u);
  EXPECT_EQ(second->slots[7]->state[0], 9u);  // only the opcodes are cleared
  EXPECT_EQ(StartScriptThread(5, nullptr), -1);
  EXPECT_EQ(StartScriptThread(0, nullptr), -1);  // a free thread's label is 0
}

TEST_F(Threads, WithEveryThreadRunningAStartFailsAndSetsItsErrorByte) {
  Load(Script().Label(99));
  for (i32 i = 0; i < kScriptThreads; ++i) ScriptThreads[i]->label = u16(100 + i);
  EXPECT_EQ(StartScriptThread(99, nullptr), 0);
  EXPECT_EQ(ScriptErrorBytes[kNoFreeThread], 1);
}

// The game would scan on through memory for ever.
TEST_F(Threads, ALabelThatTheScriptLacksFailsTheStartAndLeavesTheThreadFree) {
  Load(Script().Label(1).Control(kEnd));
  EXPECT_EQ(StartScriptThread(77, nullptr), 0);
  EXPECT_EQ(ScriptThreads[0]->label, 0);
  EXPECT_EQ(IsScriptThreadActive(0), 0);
  EXPECT_EQ(IsScriptThreadActive(-1), 0);
  EXPECT_EQ(IsScriptThreadActive(16), 0);
}

TEST_F(Threads, EachCommandHasItsLength) {
  const struct {
    u32 word;
    i32 bytes;
  } cases[] = {
      {Word(11, 3), 28},     {Word(kIf, 0x0201), 48}, {Word(kExpression, 5), 24},
      {Word(kBlock, 3), 20}, {Word(kLabel, 7), 4},    {Word(kJump, 0xFFFF), 4},
      {Word(410, 2), 20},    {Word(kEnd, 9), 4},      {Word(0, 1), 12},
  };
  const Ptr<u32> at = New<u32>(4);
  for (const auto& c : cases) {
    *at = c.word;
    EXPECT_EQ(BytesBetween(at, ScriptCommandLength(at)), c.bytes) << std::hex << c.word;
  }
}

// A wait of three frames holds its thread for three passes; what follows it is queued in the
// fourth and its handler runs in the same pass.
TEST_F(Threads, AThreadWaitsWhileASlotIsBusyAndHandlersRunInThePassThatQueuesThem) {
  RecordHandler();
  Load(Script()
           .Label(0x7FFF)
           .Command(kWaitOpcode, {Constant(3)})
           .Command(kRecordedOpcode)
           .Control(kEnd));
  EXPECT_EQ(StartScriptThread(0x7FFF, nullptr), 1);
  const Ptr<ScriptThread> thread = &ScriptThreads[0];
  for (i32 pass = 1; pass <= 3; ++pass) {
    EXPECT_EQ(RunScripts(), 0);
    EXPECT_EQ(thread->slots[0]->operands[0]->value, u32(3 - pass));
    EXPECT_TRUE(handled.empty());
  }
  EXPECT_EQ(thread->slots[0]->opcode, 0u);
  RunScripts();
  EXPECT_THAT(handled, ElementsAre(kRecordedOpcode));
  EXPECT_EQ(thread->label, 0x7FFF);  // the end is read in the next pass
  RunScripts();
  EXPECT_EQ(thread->label, 0);
  EXPECT_EQ(CurrentScriptThread, thread);
}

TEST_F(Threads, AGroupQueuesEveryCommandUpToTheYieldAndAGroupedEndRunsThemOnce) {
  RecordHandler(false);
  Load(Script()
           .Label(3)
           .Control(kGroup)
           .Command(kRecordedOpcode)
           .Command(kOtherRecordedOpcode)
           .Control(kYield)
           .Control(kGroup)
           .Control(kYield)
           .Label(4)
           .Control(kGroup)
           .Command(kRecordedOpcode)
           .Control(kEnd));
  StartScriptThread(3, nullptr);
  RunScripts();
  EXPECT_THAT(handled, ElementsAre(kRecordedOpcode, kOtherRecordedOpcode));
  const Ptr<ScriptThread> thread = &ScriptThreads[0];
  EXPECT_EQ(thread->slots[1]->opcode, kOtherRecordedOpcode);

  // A group that ends at once queues nothing.
  thread->slots[0]->opcode = 0;
  thread->slots[1]->opcode = 0;
  handled.clear();
  EXPECT_EQ(ScriptDispatch(thread), 0);
  EXPECT_TRUE(handled.empty());

  // The end frees the thread at once; its command runs in this pass only.
  thread->label = 0;
  StartScriptThread(4, nullptr);
  RunScripts();
  RunScripts();
  EXPECT_THAT(handled, ElementsAre(kRecordedOpcode));
  EXPECT_EQ(ScriptThreads[0]->label, 0);
}

TEST_F(Threads, JumpsCountWordsFromTheNextCommand) {
  RecordHandler();
  Load(Script()
           .Label(1)
           .Control(kJump, 0)
           .Control(kJump, 1)
           .Command(kOtherRecordedOpcode)
           .Command(kRecordedOpcode)
           .Control(kJump, 0xFFFE)  // back to the command before it
  );
  StartScriptThread(1, nullptr);
  RunScripts();
  RunScripts();
  EXPECT_THAT(handled, ElementsAre(kRecordedOpcode, kRecordedOpcode));
}

// The game never leaves a jump to itself; here the thread's turn ends and the game goes on.
TEST_F(Threads, AJumpToItselfEndsTheTurnInsteadOfHanging) {
  const Ptr<u32> at = Load(Script().Label(1).Control(kJump, 0xFFFF));
  StartScriptThread(1, nullptr);
  EXPECT_EQ(RunScripts(), 0);
  EXPECT_EQ(ScriptThreads[0]->cursor, at + 1);
  EXPECT_EQ(ScriptThreads[0]->label, 1);
}

// Commands of opcode 0 leave their slot free; a script of nothing else would be dispatched again
// and again within one pass.
TEST_F(Threads, ACommandOfOpcodeZeroIsEvaluatedButLeavesItsSlotFree) {
  RecordHandler();
  Load(Script()
           .Label(1)
           .Command(0, {Variable(3, 8, ScriptValue::kUnsignedByte)})
           .Command(kRecordedOpcode)
           .Label(2)
           .Command(0)
           .Control(kJump, 0xFFFE));
  ScriptSharedVariables[8] = 0x2A;
  StartScriptThread(1, nullptr);
  RunScripts();
  EXPECT_THAT(handled, ElementsAre(kRecordedOpcode));
  EXPECT_EQ(ScriptThreads[0]->slots[0]->operands[0]->value, 0x2Au);
  StartScriptThread(2, nullptr);
  EXPECT_EQ(RunScripts(), 0);
  EXPECT_EQ(ScriptThreads[1]->label, 2);
}

TEST_F(Threads, AThirteenthQueuedCommandTakesTheFirstSlotAndSetsTheErrorByte) {
  RecordHandler(false);
  Script script;
  script.Label(1).Control(kGroup);
  for (u32 i = 0; i < 13; ++i) script.Command(kRecordedOpcode, {Constant(i)});
  Load(script.Control(kYield));
  StartScriptThread(1, nullptr);
  ScriptThreads[0]->slots[0]->operands[5]->value = 0x55;
  RunScripts();
  EXPECT_EQ(ScriptErrorBytes[kNoFreeSlot], 1);
  EXPECT_EQ(ScriptThreads[0]->slots[0]->operands[0]->value, 12u);
  EXPECT_EQ(ScriptThreads[0]->slots[0]->operands[5]->value, 0x55u);  // beyond the count
  EXPECT_EQ(ScriptThreads[0]->slots[11]->operands[0]->value, 11u);
  EXPECT_EQ(handled.size(), 12u);
}

// The game would evaluate the operands past the slot's sixteen values over the slots behind it.
TEST_F(Threads, OperandsBeyondSixteenArePassedOver) {
  std::vector<Operand> operands;
  for (u32 i = 0; i < 30; ++i) operands.push_back(Constant(100 + i));
  RecordHandler(false);
  Load(Script().Label(1).Command(kRecordedOpcode, operands).Command(kRecordedOpcode));
  StartScriptThread(1, nullptr);
  RunScripts();
  const Ptr<ScriptCommandSlot> slot = &ScriptThreads[0]->slots[0];
  EXPECT_EQ(slot->operands[15]->value, 115u);
  EXPECT_EQ(HostBytes(&slot->state[0], 60), std::vector<u8>(60));
  EXPECT_EQ(HostBytes(&ScriptThreads[0]->slots[1], 192), std::vector<u8>(192));
  slot->opcode = 0;
  RunScripts();  // the next command was found after all thirty
  EXPECT_EQ(handled.size(), 2u);
}

TEST_F(Threads, ATextBlockGoesToTheTextWindowAndTakesASlotAsCommandFour) {
  RecordHandler(false);
  ScriptHandlerTable[4] = recorded_handler;
  Load(Script()
           .Label(1)
           .Control(kBlock, 3)
           .Raw(0x00070002)  // hold 2, mode 7
           .Raw(0xA)
           .Raw(0xB)
           .Raw(0xC)
           .Control(kBlock, 0)
           .Raw(0)
           .Control(kEnd));
  TextWindow->state = TextWindowState::kOpenAndEmpty;
  StartScriptThread(1, nullptr);
  ScriptThreads[0]->slots[0]->state[2] = 6;
  RunScripts();
  EXPECT_THAT(handled, ElementsAre(4u));
  EXPECT_EQ(TextWindow->state, TextWindowState::kOpenAndEmpty);
  EXPECT_EQ(TextWindow->element_count, 3);
  EXPECT_EQ(TextWindow->mode, 7);
  EXPECT_EQ(TextWindow->hold_frames, 2);
  EXPECT_EQ(TextWindow->elements[2], 0xCu);
  EXPECT_EQ(ScriptThreads[0]->slots[0]->state[2], 6u);  // the slot is not otherwise set up

  TextWindow->state = TextWindowState::kIdle;
  ScriptThreads[0]->slots[0]->opcode = 0;
  RunScripts();
  EXPECT_EQ(TextWindow->state, TextWindowState::kShowing);
  EXPECT_EQ(TextWindow->element_count, 0);
  EXPECT_EQ(TextWindow->elements[0], 0xAu);
}

// The game would copy a longer block over the data behind the window's 128 words.
TEST_F(Threads, ATextBlockKeepsToTheWindowsRoom) {
  Script script;
  script.Label(1).Control(kBlock, 130).Raw(0);
  for (u32 i = 0; i < 130; ++i) script.Raw(i + 1);
  const Ptr<u32> at = Load(script.Control(kEnd));
  const Ptr<u32> behind = Ptr<u32>(&TextWindow->elements[128]);
  *behind = 0xBEEF;
  EXPECT_EQ(ScriptCopyCommandBlock(at + 1), at + 133);
  EXPECT_EQ(TextWindow->element_count, 128);
  EXPECT_EQ(TextWindow->elements[127], 128u);
  EXPECT_EQ(*behind, 0xBEEFu);
}

TEST_F(Threads, FlaggedSlotsHoldTheirThreadAndRunOnlyInTheFlaggedPass) {
  RecordHandler(false);
  Load(Script().Label(1).Command(kRecordedOpcode | ScriptCommandSlot::kFlagged).Control(kEnd));
  StartScriptThread(1, nullptr);
  RunScripts();
  RunScripts();
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(ScriptThreads[0]->cursor.Load().As<u8>(), ScriptBase.Load().As<u8>() + 8);
  EXPECT_EQ(RunScriptsFlagged(), 1);
  EXPECT_THAT(handled, ElementsAre(kRecordedOpcode | ScriptCommandSlot::kFlagged));
  EXPECT_EQ(ScriptPassResult, 1);
}

TEST_F(Threads, TheContextClearsSharedVariablesAndSoundRecordsButNotThreadVariables) {
  ScriptSharedVariables[100] = 5;
  ScriptThreads[3]->variables[4] = 6;
  ScriptThreads[3]->slots[1]->opcode = 9;
  ScriptThreads[3]->label = 2;
  ScriptThreads[3]->slots[0]->state[14] = 3;
  ObjectPools[2] = Ptr<ObjectRecord>(0x700000);
  ScriptPassResult = 4;
  const Ptr<u32> at = Load(Script().Label(1));
  EXPECT_EQ(ScriptBase, at);
  EXPECT_EQ(ScriptPassResult, 0);
  EXPECT_EQ(ScriptSharedVariables[100], 0);
  EXPECT_EQ(ScriptThreads[3]->variables[4], 6);
  EXPECT_EQ(ScriptThreads[3]->slots[1]->opcode, 9u);
  EXPECT_EQ(ScriptThreads[3]->slots[0]->state[14], 0u);
  EXPECT_EQ(ScriptThreads[3]->label, 0);
  EXPECT_EQ(ScriptThreads[3]->cursor, at);
  EXPECT_EQ(ScriptBaseTable[3].Load().address, 0x700000u);
}

}  // namespace
}  // namespace lifted
