// The keyed particle: its set-up, its key handlers and its frame.
#include "lifted/effects/pool/routines.h"
#include "lifted/effects/task_types/records.h"
#include "lifted/effects/task_types/routines.h"
#include "lifted/effects/tasks/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/library/math/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Takes a keyed particle through its set-up, its key handlers and its frame update, all on one
// task record and one descriptor. The set-up draws speed and scatter, picks a key handler by mode
// and period, and stores the handler, the spins and the colour keys in the task's words. The
// handlers turn a frame number into scale and colour, and the update moves and turns the particle.
// Random numbers come from a list in draw order, so a test has to list them as the code takes
// them.
class KeyedParticle : public GameTest {
 protected:
  KeyedParticle() {
    task->slot_number = 1;
    task->descriptor = descriptor;
    task->scale_factor = 1.0f;
    // The kinds in the key block index this table. Zero-filled kinds are therefore linear, and a 1
    // selects the quadratic ease.
    EaseTable[0] = EaseLinear;
    EaseTable[1] = EaseInQuad;
    Stub(RandomNext, [this] { return draws.at(drawn++); });
  }
  std::vector<float> Scale() { return HostFloats(task->scale, 3); }
  std::vector<float> Colour() { return HostFloats(task->colour); }

  std::vector<i32> draws;
  size_t drawn = 0;
  const Ptr<TaskRecord> task = &TaskPool[0];
  const Ptr<TaskDescriptor> descriptor = New<TaskDescriptor>();
  // This and the next pointer view the descriptor's own memory under other types, so a value
  // written through one shows through the others wherever they overlap. The key block starts 0x10
  // bytes in.
  const Ptr<ParticleDescriptor> kind = descriptor.As<ParticleDescriptor>();
  const Ptr<ParticleKeyBlock> keys = (descriptor.As<u8>() + 0x10).As<ParticleKeyBlock>();
  // The same task record seen as the words of a keyed particle, which hold its spins, key handler
  // and colour keys.
  const Ptr<KeyedParticleWords> words = task.As<KeyedParticleWords>();
};

TEST_F(KeyedParticle, TheSetUpDrawsTheSpeedAndTheScatterAndStartsAlongTheUnscatteredHeading) {
  Stub(AnglesToDirection, [](Ptr<Vec4> d, Ptr<Vec4>) { PlantFloats(d, {0, 0, 1, 1}); });
  // The speed is base plus range times draw over this divisor: 1 + 2 × 0x8000 / 65536 = 2.
  ParticleSpeedDivisor = 65536.0f;
  kind->lifetime = 50;
  kind->base_speed = 1.0f;
  kind->speed_range = 2.0f;
  kind->start_offset = 3.0f;
  // The first number divides the draw and the second is the angle of one step.
  PlantFloats(&ParticleScatterAll, {32768, 0.5});
  // Upper limit and what is taken off above it, then lower limit and what is added below it,
  // applied until the angle lies between -3 and 3.
  for (i32 axis = 0; axis < 3; ++axis) PlantFloats(&ParticleScatterWraps[axis], {3, 6, -3, 6});
  keys->scatter_base[0] = 2;
  keys->scatter_base[1] = static_cast<i8>(0x80);  // −128 steps: wrapped back
  keys->scatter_spread[2] = 4;
  keys->spin_steps[0] = -2;
  ParticleSpinStep = 0.25f;
  keys->key_mode = 2;
  descriptor->cycle_length = 8;
  keys->colour_key3[0] = 255;
  PlantFloats(task->position, {1, 1, 1, 9});
  // x and y have no spread but still take their draws; skipping one would hand z the wrong number.
  // The expected angles fit (0x7FFF - draw) / divisor, so 0x3FFF counts as 16384 / 32768 = 0.5 and
  // 0x7FFF as 0.
  draws = {0x8000, 0x7FFF, 0x7FFF, 0x3FFF};  // the speed, then x, y, z
  InitKeyedParticle(task);
  EXPECT_EQ(drawn, 4u);
  EXPECT_EQ(task->lifetime, 50);
  EXPECT_EQ(task->speed, GuestFloat(2));
  EXPECT_THAT(HostFloats(task->velocity), ElementsAre(0, 0, 2, 1));
  // The start offset of 3 is added along the heading (0, 0, 1), and w is left alone.
  EXPECT_THAT(HostFloats(task->position), ElementsAre(1, 1, 4, 9));
  // x: 2 steps of 0.5; y: −128 steps, brought up by eleven of 6; z: a draw of 0.5 × 4 steps.
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(1, -64 + 11 * 6, 1));
  // -2 steps of 0.25.
  EXPECT_EQ(words->spin[0], GuestFloat(-0.5));
  EXPECT_EQ(words->key_handler.Load().pc, ApplyTwoParticleKeys.pc);
  // The set-up converts the byte colours to floats in the task's words, where the two-key handler
  // reads them.
  EXPECT_THAT(HostFloats(&words->colour_keys[3]), ElementsAre(255, 0, 0, 0));
  EXPECT_EQ(task->update_routine.Load().pc, UpdateKeyedParticle.pc);

  // With the z-only scatter one draw for the angles.
  drawn = 0;
  draws = {0, 0x7FFF};
  keys->scatter_mode = 1;
  PlantFloats(&ParticleScatterZ, {1, 1});
  PlantFloats(&ParticleScatterZWrap, {100, 1, -100, 1});
  // 7 and 8 have to survive, since this scatter touches z alone. The draw of 0x7FFF counts as 0,
  // so z stays 0 despite its spread of 4.
  PlantFloats(task->rotation, {7, 8, 0, 0});
  InitKeyedParticle(task);
  EXPECT_EQ(drawn, 2u);
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(7, 8, 0));
}

TEST_F(KeyedParticle, AKeyHandlerIsChosenOnlyForAPeriodLongEnoughForItsKeys) {
  struct Case {
    i32 mode, period;
    u32 handler;
  };
  // Each mode needs a period of at least as many frames as it has keys. Mode 0 and the unknown
  // mode 5 give no handler however long the period is.
  const Case cases[] = {{0, 5, 0},
                        {1, 0, 0},
                        {1, 1, ApplySingleParticleKey.pc},
                        {2, 1, 0},
                        {2, 2, ApplyTwoParticleKeys.pc},
                        {3, 2, 0},
                        {3, 3, ApplyThreeParticleKeys.pc},
                        {4, 3, 0},
                        {4, 4, ApplyFourParticleKeys.pc},
                        {5, 9, 0}};
  for (const Case& c : cases) {
    // Cleared for each case, so a handler chosen by the case before cannot pass for this one's.
    words->key_handler = ParticleKeyHandler(0u);
    SelectParticleKeyHandler(task, c.mode, c.period);
    EXPECT_EQ(words->key_handler.Load().pc, c.handler) << c.mode << " " << c.period;
  }
}

TEST_F(KeyedParticle, ASingleKeyIsTakenInTheFirstFrameOnly) {
  PlantFloats(keys->scale_key0, {1, 2, 3});
  // Values above 127 show that the colour bytes are read as unsigned.
  for (i32 i = 0; i < 4; ++i) keys->colour_key0[i] = static_cast<u8>(250 + i);
  ApplySingleParticleKey(task, descriptor, keys);
  EXPECT_THAT(Scale(), ElementsAre(0, 0, 0));
  // Without this flag the call above wrote nothing, so the values taken in the first frame have to
  // last for the particle's life.
  task->spawn_flags = TaskRecord::kFirstFrame;
  ApplySingleParticleKey(task, descriptor, keys);
  EXPECT_THAT(Scale(), ElementsAre(1, 2, 3));
  EXPECT_THAT(Colour(), ElementsAre(250, 251, 252, 253));
}

TEST_F(KeyedParticle, TwoKeysAlternateWithAPeriodOfTwoAndTakeTheFactorThemselves) {
  descriptor->cycle_length = 2;
  PlantFloats(keys->scale_key0, {1, 1, 1});
  PlantFloats(keys->scale_key3, {5, 5, 5});
  PlantFloats(&words->colour_keys[3], {8, 8, 8, 8});
  task->scale->w = 7.0f;
  ApplyTwoParticleKeys(task, descriptor, keys, 0);
  EXPECT_THAT(Scale(), ElementsAre(1, 1, 1));
  // Frame 3 modulo the period of 2 is 1, the last key; frame 0 took the first.
  ApplyTwoParticleKeys(task, descriptor, keys, 3);
  EXPECT_THAT(Scale(), ElementsAre(5, 5, 5));
  EXPECT_THAT(Colour(), ElementsAre(8, 8, 8, 8));
  task->scale_factor = 2.0f;
  ApplyTwoParticleKeys(task, descriptor, keys, 5);
  // Frame 5 is an odd one again: 5 × 2 = 10 in x, y and z, while w keeps its 7.
  EXPECT_THAT(HostFloats(task->scale), ElementsAre(10, 10, 10, 7));
  descriptor->cycle_length = 0;
  // The frame is reduced modulo the period, so a period of zero has to stop the program with a
  // text.
  EXPECT_NE(StopTextOf([&] { ApplyTwoParticleKeys(task, descriptor, keys, 5); }), "");
}

TEST_F(KeyedParticle, TheCurveHandlersRunThroughTheirInnerKeysAndOnlyTheFourKeyOneLeavesTheFactor) {
  descriptor->cycle_length = 21;  // the last key at frame 20
  for (i32 c = 0; c < 3; ++c) {
    keys->scale_frames1[c] = 10;
    keys->scale_frames2[c] = 15;
  }
  PlantFloats(keys->scale_key0, {0, 0, 0});
  PlantFloats(keys->scale_key1, {10, 10, 10});
  PlantFloats(keys->scale_key2, {20, 20, 20});
  PlantFloats(keys->scale_key3, {40, 40, 40});
  for (i32 c = 0; c < 4; ++c) {
    keys->colour_frames1[c] = 10;
    keys->colour_frames2[c] = 15;
    keys->colour_key1[c] = 100;
    keys->colour_key2[c] = 150;
    keys->colour_key3[c] = 200;
  }
  keys->scale_kinds3[0] = 1;                           // x eases into its last key
  ApplyThreeParticleKeys(task, descriptor, keys, 26);  // frame 5 of the cycle
  // Frame 5 is half way to the first inner key at frame 10, where scale is 10 and colour 100.
  EXPECT_THAT(Scale(), ElementsAre(5, 5, 5));
  EXPECT_THAT(Colour(), ElementsAre(50, 50, 50, 50));
  ApplyThreeParticleKeys(task, descriptor, keys, 15);
  // The three-key handler passes over the second inner key and runs from 10 at frame 10 to 40 at
  // frame 20, so frame 15 is half way. The four-key handler below stands on that second key at
  // frame 15.
  EXPECT_THAT(Scale(), ElementsAre(17.5, 25, 25));  // 10 + 0.25 × 30 eased, 10 + 0.5 × 30
  ApplyFourParticleKeys(task, descriptor, keys, 15);
  EXPECT_THAT(Scale(), ElementsAre(20, 20, 20));
  ApplyFourParticleKeys(task, descriptor, keys, 20);
  EXPECT_THAT(Scale(), ElementsAre(40, 40, 40));
  EXPECT_THAT(Colour(), ElementsAre(200, 200, 200, 200));
  task->scale_factor = 3.0f;
  ApplyFourParticleKeys(task, descriptor, keys, 20);
  // The four-key handler ignores the factor and keeps 40, whereas the three-key one multiplies it
  // in and gives 120.
  EXPECT_THAT(Scale(), ElementsAre(40, 40, 40));
  ApplyThreeParticleKeys(task, descriptor, keys, 20);
  EXPECT_THAT(Scale(), ElementsAre(120, 120, 120));
}

TEST_F(KeyedParticle, TheModelSteppedTheLastHeldOrLooped) {
  descriptor->first_model = 10;
  descriptor->model_count = 3;
  const auto model = [&](i32 frame) {
    SelectParticleModel(task, descriptor, frame);
    return task->model.Load();
  };
  EXPECT_EQ(model(2), &modelTable[12]);
  // Frame 7 is past the three models, so the last one, 10 + 2, is held. With the loop flag, frame
  // 4 modulo 3 gives 10 + 1.
  EXPECT_EQ(model(7), &modelTable[12]);
  descriptor->play_flags = TaskDescriptor::kLoopsModels;
  EXPECT_EQ(model(4), &modelTable[11]);
  descriptor->model_count = 1;
  EXPECT_EQ(model(4), &modelTable[10]);
}

TEST_F(KeyedParticle, AFrameMovesUnderLiftDragAndThrustExceptTheFirst) {
  PlantFloats(&ParticleSpinWrap, {100, 1, -100, 1});
  PlantFloats(words->spin, {0.5, 0.25, 1});
  PlantFloats(task->velocity, {0, 0, 2, 0});
  PlantFloats(task->direction, {0, 0, 1, 1});
  task->speed = 2.0f;
  kind->lift = -1.0f;
  kind->linear_drag = 0.25f;
  kind->quadratic_drag = 0.125f;
  kind->thrust = 1.0f;
  task->spawn_flags = TaskRecord::kFirstFrame;
  // One below the wrap of the 16-bit counter: the first update brings it to 0, the frame number
  // the keys start from.
  task->sequence_tick = 0xFFFF;
  UpdateKeyedParticle(task);
  EXPECT_EQ(task->sequence_tick, 0);
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(0.5, 0.25, 1));  // all three spin

  task->spawn_flags = 0;
  UpdateKeyedParticle(task);
  // The particle moves by the velocity it had before the frame, so lift, drag and thrust show in
  // the position one frame later.
  EXPECT_THAT(HostFloats(task->position), ElementsAre(0, 0, 2, 0));
  const float length = std::sqrt(5.0f);
  // √5 − 2 × 0.25 − 4 × 0.125 + 1 along (0, −1, 2) / √5.
  EXPECT_THAT(HostFloats(task->direction, 3),
              Pointwise(FloatNear(1e-6), {0.0f, -1 / length, 2 / length}));
  // The drags use the old speed, 2, and take 0.5 each; the thrust of 1 gives both back, leaving
  // the length of (0, -1, 2).
  EXPECT_NEAR(HostFloat(task->speed), length, 1e-6);
  EXPECT_THAT(HostFloats(task->velocity, 3), Pointwise(FloatNear(1e-5), {0.0f, -1.0f, 2.0f}));
}

TEST_F(KeyedParticle, AFacingParticleTurnsToItsHeadingAndOnlyRolls) {
  Stub(FloatArcTangent2, [](F32 y, F32 x) { return y + x * 10.0f; });  // tells its arguments
  PlantFloats(&ParticleSpinWrap, {100, 1, -100, 1});
  PlantFloats(words->spin, {0.5, 0.25, 1});
  kind->orientation_mode = 1;
  task->spawn_flags = TaskRecord::kFirstFrame;
  PlantFloats(task->direction, {0.6, 0, 0.8, 1});
  task->speed = 1.0f;
  UpdateKeyedParticle(task);
  // The stub returns its first argument plus ten times its second. Pitch is 0 + 10 × 1, with the
  // xz length as second argument, and yaw is 0.6 + 10 × 0.8. The spins for x and y are not added.
  EXPECT_THAT(HostFloats(task->rotation, 3), Pointwise(FloatNear(1e-6), {10.0f, 8.6f, 1.0f}));
  // A particle at rest has no heading to face, so its pitch and yaw stay as they are and the roll
  // goes on.
  task->speed = 0.0f;
  PlantFloats(task->rotation, {3, 3, 0});
  UpdateKeyedParticle(task);
  EXPECT_THAT(HostFloats(task->rotation, 3), ElementsAre(3, 3, 1));
}

TEST_F(KeyedParticle, ALinkedParticleIsHeldAliveWhileItsLinkShowsZero) {
  const Ptr<u16> link = New<u16>(16);
  task->spawn_target = link;
  task->spawn_flags = TaskRecord::kFirstFrame;
  descriptor->play_flags = TaskDescriptor::kEndless;
  // A lifetime below 2 is lifted to 2, so the particle cannot run out while the link's word is
  // zero; a longer one is left alone.
  for (const auto& [before, after] : std::vector<std::pair<u16, u16>>{{0, 2}, {1, 2}, {5, 5}}) {
    task->lifetime = before;
    UpdateKeyedParticle(task);
    EXPECT_EQ(task->lifetime, after);
  }
  link[14] = 1;  // its word at +0x1C
  // With the word nonzero the lifetime is no longer lifted, and the particle may end.
  task->lifetime = 1;
  UpdateKeyedParticle(task);
  EXPECT_EQ(task->lifetime, 1);
}

}  // namespace
}  // namespace lifted
