// The first command handlers, each on a slot as the queue leaves it.
#include "lifted/hud/message_box/records.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "lifted/system/sound/routines.h"
#include "script_fixture.h"

namespace lifted {
namespace {

// Calls the script command handlers directly on hand-built slots, with no queue in between. Slot
// makes a busy slot with plain operand values, MakeReference turns one operand into a reference to
// a thread variable, and each test reads the outcome from the slot's opcode: 0 means the command
// has ended and freed its slot, while the original value means it wants another call. Engine
// routines behind the handlers are stubbed, so the tests can compare the arguments passed on and
// the state left in threads and the text window. The script is loaded first because commands that
// start threads look their labels up in it.
class Commands : public ScriptTest {
 public:
  Commands() {
    Load(
        Script().Label(1).Control(kEnd).Label(2).Command(kWaitOpcode, {Constant(5)}).Control(kEnd));
  }
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    // The tests call handlers by name, so this number selects nothing; it only has to be nonzero
    // for an ended command to show as 0.
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x30;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  void MakeReference(Ptr<ScriptCommandSlot> slot, i32 i, u32 offset) {
    // Kind 18 refers to a variable of the current thread, and the operand's value is then a byte
    // offset: 8 reaches the third word.
    slot->operands[i]->type = Variable(18, offset).descriptor;
    slot->operands[i]->value = offset;
  }
};

TEST_F(Commands, AWaitCountsItsOperandDownAndEndsWhenItRunsOut) {
  // The count goes down before it is tested: 3 becomes 2, 1, 0 and ends on the third call, while 0
  // and -4 have already run out after one call.
  const struct {
    i32 count, frames;
  } cases[] = {{3, 3}, {1, 1}, {0, 1}, {-4, 1}};
  for (const auto& c : cases) {
    const Ptr<ScriptCommandSlot> slot = Slot({u32(c.count)});
    // The loop's limit of ten calls turns a wait that never ends into a failure instead of a hang.
    i32 frames = 0;
    while (slot->opcode != 0 && frames < 10) ScriptCmdWaitFrames(slot), ++frames;
    EXPECT_EQ(frames, c.frames) << c.count;
  }
}

TEST_F(Commands, RunningAThreadWaitsForItsEndUnlessToldNotTo) {
  // The first operand is the label, and a second operand of 0 asks the command to wait for the
  // thread.
  const Ptr<ScriptCommandSlot> waits = Slot({2, 0});
  ScriptCmdRunThread(waits);
  EXPECT_EQ(waits->opcode, 0x30u);
  EXPECT_EQ(ScriptThreads[0]->label, 2);
  EXPECT_EQ(ScriptThreads[0]->owner, nullptr);
  // Later calls only ask whether the thread still runs; they do not start it again.
  ScriptCmdRunThread(waits);
  EXPECT_EQ(waits->opcode, 0x30u);
  // A label of 0 marks a thread as free, which the waiting command takes as its end.
  ScriptThreads[0]->label = 0;
  ScriptCmdRunThread(waits);
  EXPECT_EQ(waits->opcode, 0u);

  const Ptr<ScriptCommandSlot> goes_on = Slot({1, 1});
  ScriptCmdRunThread(goes_on);
  EXPECT_EQ(goes_on->opcode, 0u);
  EXPECT_EQ(ScriptThreads[0]->label, 1);
}

// The game would then ask about thread -1 or -2.
TEST_F(Commands, ARunThatCouldNotStartEndsOnItsNextCall) {
  ScriptThreads[3]->label = 2;  // already running
  const Ptr<ScriptCommandSlot> slot = Slot({2, 0});
  ScriptCmdRunThread(slot);
  // A successful start gives a thread number counted from 1, so the -1 for a label that already
  // runs matches no thread to wait for.
  EXPECT_EQ(slot->state[1], u32(-1));
  // The command ends here although thread 3 still runs label 2, because it waits only for a thread
  // it started itself.
  ScriptCmdRunThread(slot);
  EXPECT_EQ(slot->opcode, 0u);
}

TEST_F(Commands, TheTextCommandsCloseTheWindowAndWaitForIt) {
  StubPending();
  const auto& resets = Stub(ResetTextRequest);
  TextWindow->state = TextWindowState::kShowing;
  TextWindow->element_count = 5;
  const Ptr<ScriptCommandSlot> wait = Slot({});
  // The wait ends only with no elements left and state 0 or 3: five elements hold it in either
  // state, and states 1 and 2 hold it even with none.
  const struct {
    i32 count, state;
    bool ends;
  } cases[] = {{5, 0}, {5, 3}, {0, 1}, {0, 2}, {0, 0, true}, {0, 3, true}};
  for (const auto& c : cases) {
    wait->opcode = 0x30;
    TextWindow->element_count = c.count;
    TextWindow->state = c.state;
    ScriptCmdWaitText(wait);
    EXPECT_EQ(wait->opcode == 0, c.ends) << c.count << " " << c.state;
  }
  TextWindow->element_count = 5;
  TextWindow->state = TextWindowState::kShowing;
  const Ptr<ScriptCommandSlot> close = Slot({});
  // Closing takes a single call and drops the five elements that were still there.
  ScriptCmdCloseText(close);
  EXPECT_EQ(resets.size(), 1u);
  EXPECT_EQ(TextWindow->state, 0);
  EXPECT_EQ(TextWindow->element_count, 0);
  EXPECT_EQ(close->opcode, 0u);
}

TEST_F(Commands, StoppingAllThreadsFreesEveryThreadAndSlot) {
  const auto& prints =
      Stub(PrintFormat, [](Ptr<char>, VarArgs values) { return values.Next<i32>(); });
  for (i32 i = 0; i < kScriptThreads; ++i) {
    ScriptThreads[i]->label = u16(i + 1);
    // Slots 0 and 11 are the two ends of a thread's twelve, so a clearing loop that starts late or
    // stops short is caught.
    ScriptThreads[i]->slots[11]->opcode = 4;
    ScriptThreads[i]->slots[0]->opcode = 4;
  }
  // The command's own slot lies in thread 5, which is stopped along with the others.
  ScriptCmdStopAllThreads(&ScriptThreads[5]->slots[3]);
  ASSERT_EQ(prints.size(), 16u);
  EXPECT_EQ(std::get<0>(prints[15]), ThreadStopFormat);
  for (i32 i = 0; i < kScriptThreads; ++i) {
    EXPECT_EQ(ScriptThreads[i]->label, 0);
    EXPECT_EQ(ScriptThreads[i]->slots[11]->opcode, 0u);
    EXPECT_EQ(ScriptThreads[i]->slots[0]->opcode, 0u);
  }
  // Forgetting the earlier calls lets the next pass prove that no stopped thread or freed slot
  // still reaches a stub.
  ForgetStubCalls();
  RunScripts();
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(Commands, SoundCommandsPassTheirOperandsAndStoreTheSlotTheyGot) {
  // The results differ from stub to stub, so a value stored in the wrong variable can be told
  // apart.
  const auto& plain = Stub(PlaySoundEffect, [](i32, i32) { return 7; });
  const auto& held = Stub(PlaySoundEffectHeld, [](i32, i32) { return 0x51; });
  const auto& at =
      Stub(PlaySoundEffectAtPoint, [](i32, i32, i32, F32, F32, F32, F32) { return 3; });
  const auto& at_held =
      Stub(PlaySoundEffectAtPointHeld, [](i32, i32, i32, F32, F32, F32, F32) { return 4; });
  const auto& stops = Stub(StopSoundSlot);
  const auto& moves = Stub(SetSoundSlotPosition);
  const auto& fades = Stub(FadeOutBgmAndSounds);
  const auto& bgm = Stub(PlayBgmTrack);
  const auto& bgm_fades = Stub(FadeOutBgm);
  // References to thread variables are resolved against the current thread, so it has to be set
  // before a handler stores its result.
  CurrentScriptThread = &ScriptThreads[0];
  const Ptr<u32> variables = Ptr<u8>(&ScriptThreads[0]->variables[0]).As<u32>();

  // The third operand moves up sixteen bits and joins the second: 2 becomes 0x20000, which turns
  // 0x10001 into 0x30001 and, in the held call, 5 into 0x20005.
  ScriptCmdPlaySound(Slot({9, 0x10001, 2}));
  const Ptr<ScriptCommandSlot> held_slot = Slot({9, 5, 2});
  MakeReference(held_slot, 3, 8);
  ScriptCmdPlaySoundHeld(held_slot);
  const std::vector<u32> point = {6, 100, 1, Bits(1), Bits(2), Bits(3), Bits(0.5)};
  const Ptr<ScriptCommandSlot> at_slot = Slot(point), at_held_slot = Slot(point);
  // Byte offsets 12 and 16 are words 3 and 4, so the two results land side by side without
  // overwriting each other.
  MakeReference(at_slot, 7, 12);
  MakeReference(at_held_slot, 7, 16);
  ScriptCmdPlaySoundAtPoint(at_slot);
  ScriptCmdPlaySoundAtPointHeld(at_held_slot);
  ScriptCmdStopSound(Slot({4, 1}));
  const Ptr<ScriptCommandSlot> move = Slot({0x51, Bits(1), Bits(2), Bits(3), Bits(4)});
  ScriptCmdMoveSound(move);
  ScriptCmdFadeOutAllSound(Slot({}));
  ScriptCmdPlayBgm(Slot({}));
  ScriptCmdFadeOutBgm(Slot({}));

  EXPECT_THAT(plain, ElementsAre(FieldsAre(9, 0x30001)));  // the parameter mixes into the priority
  EXPECT_THAT(held, ElementsAre(FieldsAre(9, 0x20005)));
  EXPECT_EQ(variables[2], 0x51u);
  const auto expected =
      FieldsAre(6, 100, 1, GuestFloat(1), GuestFloat(2), GuestFloat(3), GuestFloat(0.5));
  EXPECT_THAT(at, ElementsAre(expected));
  EXPECT_THAT(at_held, ElementsAre(expected));
  EXPECT_EQ(variables[3], 3u);
  EXPECT_EQ(variables[4], 4u);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(4, 1)));
  EXPECT_THAT(moves, ElementsAre(FieldsAre(0x51, GuestFloat(1), GuestFloat(2), GuestFloat(3),
                                           GuestFloat(4))));
  EXPECT_EQ(move->opcode, 0u);
  EXPECT_EQ(fades.size() + bgm.size() + bgm_fades.size(), 3u);
}

TEST_F(Commands, APlayWhoseResultOperandIsNoReferenceDropsTheResultAndEnds) {
  Stub(PlaySoundEffectHeld, [](i32, i32) { return 7; });
  // Operand 3 holds a plain 9 with no reference type, so the result has nowhere to go; the slot
  // must still be freed or the thread would stay held.
  const Ptr<ScriptCommandSlot> slot = Slot({1, 0, 0, 9});
  ScriptCmdPlaySoundHeld(slot);
  EXPECT_EQ(ScriptErrorBytes[kIntStoreNotReference], 1);
  EXPECT_EQ(slot->opcode, 0u);
}

TEST_F(Commands, MovingAnObjectStepsItEveryFrameForTheCount) {
  std::vector<std::array<float, 4>> steps;
  // The step is copied during the call because the recorded argument is only a pointer, whose
  // contents may change afterwards.
  const auto& moves = Stub(MoveObject, [&](Ptr<ObjectRecord>, Ptr<Vec4> step) {
    steps.push_back(
        {HostFloat(step->x), HostFloat(step->y), HostFloat(step->z), HostFloat(step->w)});
    return 0;
  });
  ObjectPools[1] = Ptr<ObjectRecord>(0x600000);
  // Pool 1, record 2, the step (0.5, 0, -1) and a count of three frames.
  const Ptr<ScriptCommandSlot> slot = Slot({1, 2, Bits(0.5), 0, Bits(-1), 3});
  for (i32 frame = 0; frame < 3; ++frame) {
    EXPECT_NE(slot->opcode, 0u);
    ScriptCmdMoveObject(slot);
  }
  EXPECT_EQ(slot->opcode, 0u);
  ASSERT_EQ(moves.size(), 3u);
  // Records are 384 bytes apart, so record 2 starts 768 bytes into the pool.
  EXPECT_EQ(std::get<0>(moves[2]), Ptr<ObjectRecord>(0x600000 + 768));
  EXPECT_EQ(steps[0], (std::array<float, 4>{0.5f, 0.0f, -1.0f, 1.0f}));
}

// The game would move a record at address 0.
TEST_F(Commands, AnObjectThatTheReferenceDoesNotNameIsNotMovedButTheCountRuns) {
  const auto& moves = Stub(MoveObject);
  const Ptr<ScriptCommandSlot> slot = Slot({7, 0, 0, 0, 0, 1});
  ScriptCmdMoveObject(slot);
  EXPECT_TRUE(moves.empty());
  EXPECT_EQ(slot->opcode, 0u);
}

TEST_F(Commands, TheFinishEntriesEndAtOnce) {
  for (const ScriptCommandHandler handler :
       {ScriptCommandHandler(ScriptCmdFinish), ScriptCommandHandler(ScriptCmdFinishAt1BC848),
        ScriptCommandHandler(ScriptCmdFinishAt1C0CA8)}) {
    const Ptr<ScriptCommandSlot> slot = Slot({});
    handler(slot);
    EXPECT_EQ(slot->opcode, 0u);
  }
}

}  // namespace
}  // namespace lifted
