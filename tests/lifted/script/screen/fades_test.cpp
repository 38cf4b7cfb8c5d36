// Fades, the letterbox and the control lock: the game mode's bytes that the commands set, and a
// scripted fade run frame by frame with the screen fade after the script pass.
#include "lifted/records/game_mode.h"
#include "lifted/render/fills/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/script/screen/routines.h"
#include "support/game/game_test.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

// Command codes as they stand in the high half of a script word. kFadeOpcode is also the index
// under which the handler is planted.
constexpr u32 kLabel = 400, kEnd = 403, kFadeOpcode = 20;

class Fades : public GameTest {
 public:
  // The commands are called directly, so the opcode need only be nonzero: a command reports that
  // it has finished by clearing it, and the tests watch for that.
  Ptr<ScriptCommandSlot> Slot(const std::vector<u32>& values) {
    const Ptr<ScriptCommandSlot> slot = New<ScriptCommandSlot>();
    slot->opcode = 0x40;
    for (size_t i = 0; i < values.size(); ++i) slot->operands[i32(i)]->value = values[i];
    return slot;
  }
  // Top and bottom together, so that one expectation checks both bars.
  std::pair<i32, i32> Heights() {
    return {GameModeFlags->letterbox_top, GameModeFlags->letterbox_bottom};
  }
};

// The first call sets mode and step and clears the old counter of 300. Later calls only watch the
// counter: 254 still waits, 255 finishes.
TEST_F(Fades, AFadeStartsOnceAndFinishesWhenTheCounterHasPassed254) {
  const struct {
    Fn<void(Ptr<ScriptCommandSlot>)> command;
    i8 mode;
  } cases[] = {
      {ScriptCmdFadeInFromBlack, 2}, {ScriptCmdFadeOutToBlack, 1}, {ScriptCmdFadeOutToWhite, 6}};
  for (const auto& c : cases) {
    const Ptr<ScriptCommandSlot> slot = Slot({0x1234});  // the low byte is the step
    GameModeFlags->fade_timer = 300;
    c.command(slot);
    EXPECT_EQ(GameModeFlags->match_state, c.mode);
    EXPECT_EQ(GameModeFlags->fade_step, 0x34);
    EXPECT_EQ(GameModeFlags->fade_timer, 0);
    EXPECT_NE(slot->opcode, 0u);
    // Clearing the mode by hand makes a second start visible, as it would put c.mode back.
    GameModeFlags->match_state = 0;
    GameModeFlags->fade_timer = 254;
    c.command(slot);
    EXPECT_NE(slot->opcode, 0u);
    EXPECT_EQ(GameModeFlags->match_state, 0);  // started only once
    GameModeFlags->fade_timer = 255;
    c.command(slot);
    EXPECT_EQ(slot->opcode, 0u);
  }
}

// Frame by frame as the mission loop runs them: the script pass, then the screen fade.
TEST_F(Fades, AScriptedFadeInOfStep127FinishesAtTheStartOfTheFourthFrame) {
  // The script interpreter and the screen fade run for real, because the command only waits while
  // UpdateScreenFade moves the counter. Whatever else they call is stubbed.
  StubAllBut(ScriptCmdFadeInFromBlack, UpdateScreenFade, InitScriptContext, StartScriptThread,
             RunScripts, ScriptRunCommandSlots, ScriptDispatch, ScriptQueueCommand,
             ScriptFindFreeCommandSlot, ScriptEvalOperand, FillWords, ScriptCommandLength);
  OperandKindTable[0] = kConstantBody;
  ScriptHandlerTable[kFadeOpcode] = ScriptCmdFadeInFromBlack;
  // A label that StartScriptThread looks up by 0x7FFF, the fade command with its operand, whose
  // value 127 is the step, and the end.
  const std::vector<u32> words = {kLabel << 16 | 0x7FFF, kFadeOpcode << 16 | 1, 4 << 16, 127,
                                  kEnd << 16};
  const Ptr<u32> script = New<u32>(u32(words.size()));
  for (size_t i = 0; i < words.size(); ++i) script[i32(i)] = words[i];
  InitScriptContext(script.As<u8>());
  StartScriptThread(0x7FFF, nullptr);
  const Ptr<ScriptCommandSlot> slot = &ScriptThreads[0]->slots[0];
  std::vector<i32> counters;
  i32 frame = 0;
  // The first frame stands alone because the slot is empty until the script pass queues the
  // command. It must still be waiting after that same pass, or the break skips the screen fade and
  // the later expectations fail.
  while (slot->opcode == 0 || frame == 0) {
    ++frame;
    RunScripts();
    if (slot->opcode == 0) break;
    UpdateScreenFade();
    counters.push_back(GameModeFlags->fade_timer);
  }
  EXPECT_EQ(frame, 1);
  // In frame 2 the command sees 127 and the fade makes it 254. In frame 3 it sees 254, which is
  // not enough, and the counter is held at 255. Frame 4 sees 255 and finishes before another
  // counter is noted. The limit of 10 keeps a fade that never ends from hanging the test.
  while (slot->opcode != 0 && frame < 10) {
    ++frame;
    RunScripts();
    if (slot->opcode == 0) break;
    UpdateScreenFade();
    counters.push_back(GameModeFlags->fade_timer);
  }
  EXPECT_EQ(frame, 4);
  EXPECT_EQ(counters, (std::vector<i32>{127, 254, 255}));
  EXPECT_EQ(GameModeFlags->match_state, 0);
  RunScripts();  // the end
  EXPECT_EQ(ScriptThreads[0]->label, 0);
}

// The operands are top height, bottom height and frames. Opening over 8 frames adds 40 / 8 = 5 and
// 32 / 8 = 4 with each call. Closing over 4 leaves 3/4 of the starting heights after one call, 30
// and 24, then a half, then nothing.
TEST_F(Fades, TheLetterboxOpensOverItsFramesAndClosesFromWhereItStood) {
  const Ptr<ScriptCommandSlot> open = Slot({40, 32, 8});
  std::vector<std::pair<i32, i32>> heights;
  for (i32 call = 0; call < 8; ++call) {
    EXPECT_NE(open->opcode, 0u);
    ScriptCmdOpenLetterbox(open);
    heights.push_back(Heights());
  }
  EXPECT_EQ(open->opcode, 0u);
  EXPECT_EQ(GameModeFlags->letterbox, 1);
  EXPECT_EQ(heights.front(), std::pair(5, 4));
  EXPECT_EQ(heights[1], std::pair(10, 8));
  EXPECT_EQ(heights.back(), std::pair(40, 32));

  const Ptr<ScriptCommandSlot> close = Slot({4});
  ScriptCmdCloseLetterbox(close);
  EXPECT_EQ(Heights(), std::pair(30, 24));
  // Were the height read again, the next call would give 100 x 2 / 4 = 50 and not 32 x 2 / 4 = 16.
  GameModeFlags->letterbox_bottom = 100;  // taken once, at the start
  ScriptCmdCloseLetterbox(close);
  EXPECT_EQ(Heights(), std::pair(20, 16));
  ScriptCmdCloseLetterbox(close);
  ScriptCmdCloseLetterbox(close);
  EXPECT_EQ(Heights(), std::pair(0, 0));
  EXPECT_EQ(GameModeFlags->letterbox, 0);
  EXPECT_EQ(close->opcode, 0u);

  // One frame reaches the full height at once, and 300 - 256 = 44 is what a byte keeps of it.
  ScriptCmdOpenLetterbox(Slot({300, 1, 1}));
  EXPECT_EQ(GameModeFlags->letterbox_top, 44);  // the low byte
}

// With the top at 0 the starting heights are not used: each call scales what the call before left,
// in whole numbers. That gives 30 x 2 / 3 = 20, then 6, then 0, where an even close from 30 would
// pass through 10.
TEST_F(Fades, WithoutATopBarTheBottomShrinksFromItsCurrentHeight) {
  GameModeFlags->letterbox = 1;
  GameModeFlags->letterbox_top = 0;
  GameModeFlags->letterbox_bottom = 30;
  const Ptr<ScriptCommandSlot> close = Slot({3});
  ScriptCmdCloseLetterbox(close);
  EXPECT_EQ(Heights(), std::pair(0, 20));
  ScriptCmdCloseLetterbox(close);
  EXPECT_EQ(Heights(), std::pair(0, 6));  // 20 x 1 / 3
  ScriptCmdCloseLetterbox(close);
  EXPECT_EQ(Heights(), std::pair(0, 0));
  EXPECT_EQ(close->opcode, 0u);
}

// The game divides by the frame count.
TEST_F(Fades, ALetterboxOfNoFramesOpensOrClosesAtOnce) {
  const Ptr<ScriptCommandSlot> open = Slot({40, 32, 0});
  ScriptCmdOpenLetterbox(open);
  EXPECT_EQ(Heights(), std::pair(40, 32));
  EXPECT_EQ(open->opcode, 0u);
  // The bars still stand at 40 and 32 from the opening, so the close has something to clear.
  const Ptr<ScriptCommandSlot> close = Slot({0});
  ScriptCmdCloseLetterbox(close);
  EXPECT_EQ(Heights(), std::pair(0, 0));
  EXPECT_EQ(GameModeFlags->letterbox, 0);
  EXPECT_EQ(close->opcode, 0u);
}

TEST_F(Fades, TheControlLockIsSetAndCleared) {
  const Ptr<ScriptCommandSlot> set = Slot({}), clear = Slot({});
  ScriptCmdSetControlLock(set);
  EXPECT_EQ(GameModeFlags->input_locked, 1);
  ScriptCmdClearControlLock(clear);
  EXPECT_EQ(GameModeFlags->input_locked, 0);
  // Both slots began at 0x40, so a command that failed to finish would leave its opcode in the
  // sum.
  EXPECT_EQ(set->opcode + clear->opcode, 0u);
}

// The byte holds the opposite of the operand. The -5 shows that the operand is compared with zero
// and not tested for being positive.
TEST_F(Fades, TheHudIsShownForAnyValueButZero) {
  for (const u32 value : {0u, 1u, u32(-5)}) {
    const Ptr<ScriptCommandSlot> slot = Slot({value});
    ScriptCmdSetHudVisible(slot);
    EXPECT_EQ(GameModeFlags->hud_hidden, value == 0 ? 1 : 0);
    EXPECT_EQ(slot->opcode, 0u);
  }
}

// On the console: the script's fade to black, drawn by the screen fade into the software GS.
class ScriptedFade : public GsFixture {};

TEST_F(ScriptedFade, AScriptedFadeToBlackDarkensThePictureUntilItIsBlack) {
  std::vector<u32> centres;
  i32 finished_in = 0;
  Run([&] {
    Boot();
    OperandKindTable[0] = kConstantBody;
    ScriptHandlerTable[kFadeOpcode] = ScriptCmdFadeOutToBlack;
    const std::vector<u32> words = {kLabel << 16 | 0x7FFF, kFadeOpcode << 16 | 1, 4 << 16, 100,
                                    kEnd << 16};
    const Ptr<u32> script = New<u32>(u32(words.size()));
    for (size_t i = 0; i < words.size(); ++i) script[i32(i)] = words[i];
    InitScriptContext(script.As<u8>());
    StartScriptThread(0x7FFF, nullptr);
    const Ptr<ScriptCommandSlot> slot = &ScriptThreads[0]->slots[0];
    // The fade is still drawn in the frame where the command finishes, so four finished frames
    // give four centres. The limit of 6 ends the loop if the command never does.
    for (i32 frame = 1; frame <= 6 && finished_in == 0; ++frame) {
      // Each frame starts again from grey 0xF0 = 240, so the darkening does not pile up: 240 - 100
      // = 0x8C, then 240 - 200 = 0x28.
      FillScreen(0xF0, 0xF0, 0xF0, 0x80);
      RunScripts();
      if (slot->opcode == 0) finished_in = frame;
      UpdateScreenFade();
      // The drawing must have passed through to the GS before the pixel is read back.
      sceGsSyncPath(0, 0);
      centres.push_back(Frame2().At(320, 112));
    }
  });
  EXPECT_EQ(finished_in, 4);
  ASSERT_EQ(centres.size(), 4u);
  // 240 less the counter: 100, 200, then 255 held.
  EXPECT_EQ(centres, (std::vector<u32>{0x8C8C8C, 0x282828, 0, 0}));
}

}  // namespace
}  // namespace lifted
