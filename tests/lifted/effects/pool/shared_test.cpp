// The angles of a forward axis, the effect sound's one-entry memory and the definition's area
// effect.
#include "lifted/effects/areas/routines.h"
#include "lifted/effects/pool/records.h"
#include "lifted/effects/pool/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Checks three small routines that effects share, each called directly on hand-built records.
// VectorToAngles is observed through a stubbed arc tangent that returns its call number, so the
// result shows which call fed which angle. The sound tests seed and read back the three remembered
// words: slot, sound and frame, which decide whether an earlier sound is stopped. The area effect
// test feeds pairs of strength and duration and expects a start only when both are above zero.
TEST_F(GameTest, AnglesComeFromTheForwardAxis) {
  std::vector<std::pair<float, float>> asked;
  Stub(FloatArcTangent2, [&](F32 y, F32 x) {
    asked.push_back({HostFloat(y), HostFloat(x)});
    return GuestFloat(double(asked.size()));
  });
  const Ptr<Matrix4> m = New<Matrix4>();
  const Ptr<Vec4> angles = New<Vec4>();
  PlantFloats(&m->rows[2], {3, -2, 4, 9});
  VectorToAngles(angles, m);
  EXPECT_THAT(HostFloats(angles), ElementsAre(1, 2, 0, 1));
  PlantFloats(&m->rows[2], {0, 1, 0, 0});  // straight up: no horizontal length
  VectorToAngles(angles, m);
  // For the forward row (3, -2, 4) the first call gets the negated y and the horizontal length,
  // sqrt(9 + 16) = 5. The second gets x and z, both negated. The row's fourth value, 9, plays no
  // part.
  EXPECT_EQ(asked,
            (std::vector<std::pair<float, float>>{{2, 5}, {-3, -4}, {-1, 0}, {-0.0f, -0.0f}}));
  // Equality treats -0 and 0 as the same, so the sign bits are checked apart. They matter because
  // an arc tangent of two zeros depends on their signs.
  EXPECT_TRUE(std::signbit(asked[3].first) && std::signbit(asked[3].second));
}

class EffectSound : public GameTest {
 protected:
  EffectSound() {
    Stub(PlaySoundEffectAt, [this](i32 sound, i32 parameter, Ptr<Vec4> at, F32 distance) {
      plays.push_back({sound, parameter, at.address, HostFloat(distance)});
      // The returned slot is what the routine should remember, so a test picks the outcome through
      // next_slot.
      return next_slot;
    });
    definition->sound = 40;
    definition->sound_parameter = 0x30005;
    definition->sound_distance = 2.5f;
    effect->definition = definition.As<u16>();
  }
  // Seeds the memory as if an earlier call had played this sound in this slot on this frame.
  void Remember(i32 slot, i32 sound, u32 frame) {
    *Ptr<i32>(0x4D96F8) = slot;
    *Ptr<i32>(0x4D96FC) = sound;
    *Ptr<u32>(0x4D9700) = frame;
  }
  std::vector<u32> Memory() {
    return {*Ptr<u32>(0x4D96F8), *Ptr<u32>(0x4D96FC), *Ptr<u32>(0x4D9700)};
  }

  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  const Calls<i32, i32>& stops = Stub(StopSoundSlot);
  std::vector<std::tuple<i32, i32, u32, float>> plays;
  i32 next_slot = 12;
};

TEST_F(EffectSound, TheSameSoundOnThisFrameOrTheNextStopsTheEarlierOne) {
  struct Case {
    i32 side, always_once, last_sound, last_slot;
    u32 last_frame, frame;
    bool stops, recorded;
  };
  const std::vector<Case> cases = {
      {0, 0, 40, 7, 100, 100, true, true},    // this frame
      {1, 0, 40, 7, 100, 101, true, true},    // the next
      {0, 0, 40, 7, 100, 102, false, true},   // two frames on: both play
      {0, 0, 41, 7, 100, 100, false, true},   // another sound
      {0, 0, 40, 81, 100, 100, false, true},  // no slot was free for the earlier one
      {0, 0, 40, 7, 100, 3, false, true},     // the counter was set back for a new mode
      {2, 0, 40, 7, 100, 100, false, false},  // a machine's sounds pile up unrecorded
      {2, 1, 40, 7, 100, 100, true, true},    // unless the caller asks for the rule
  };
  for (const Case& c : cases) {
    // Seeding before each row keeps the rows independent, since a recorded play would otherwise
    // leak into the next one.
    Remember(c.last_slot, c.last_sound, c.last_frame);
    BattleFrameCounter = c.frame;
    effect->side = i8(c.side);
    plays.clear();
    // The list of stops grows over all rows, so only the difference belongs to this one.
    const size_t stopped = stops.size();
    PlayEffectSound(effect, c.always_once);
    // The new sound plays exactly once in every row; the rule only decides whether the earlier one
    // is cut off and whether the memory changes.
    EXPECT_EQ(plays, (std::vector<std::tuple<i32, i32, u32, float>>{
                         {40, 0x30005, Ptr<Vec4>(&effect->position).address, 2.5f}}));
    EXPECT_EQ(stops.size() - stopped, c.stops ? 1u : 0u) << c.frame << " " << c.side;
    if (c.stops) EXPECT_EQ(stops.back(), std::make_tuple(c.last_slot, 0));
    const std::vector<u32> recorded = {12, 40, c.frame};
    // An unrecorded play must leave all three words as they were, not just the slot.
    const std::vector<u32> kept = {u32(c.last_slot), u32(c.last_sound), c.last_frame};
    EXPECT_EQ(Memory(), c.recorded ? recorded : kept) << c.frame << " " << c.side;
  }
}

TEST_F(EffectSound, ASilentDefinitionChangesNothingAndAFullTableIsRemembered) {
  definition->sound = 0;
  // Slot, sound 0 and frame all match the effect, and the rule is asked for, so only the early
  // exit for sound 0 can prevent a stop.
  Remember(7, 0, 100);
  BattleFrameCounter = 100;
  PlayEffectSound(effect, 1);
  EXPECT_THAT(plays, IsEmpty());
  EXPECT_EQ(Memory(), (std::vector<u32>{7, 0, 100}));
  definition->sound = 40;
  // The first call records 81 as its slot. The second finds the same sound on the same frame, yet
  // must not pass 81 to StopSoundSlot.
  next_slot = 81;
  PlayEffectSound(effect, 0);
  PlayEffectSound(effect, 0);  // the remembered 81 is not a slot to stop
  EXPECT_THAT(stops, IsEmpty());
  EXPECT_EQ(Memory(), (std::vector<u32>{81, 40, 100}));
}

TEST_F(GameTest, TheAreaEffectNeedsStrengthAndTime) {
  const auto& starts = Stub(StartAreaEffect);
  const Ptr<EffectDefinition> definition = New<EffectDefinition>();
  const Ptr<EffectRecord> effect = New<EffectRecord>();
  effect->definition = definition.As<u16>();
  PlantFloats(&definition->area_parameters, {1, 2, 3});
  // Zero strength, negative strength and zero duration are each refused; only the last pair, 0.5
  // for 5, reaches StartAreaEffect.
  for (const auto& [strength, duration] :
       std::vector<std::pair<double, u16>>{{0.0, 5}, {-1.0, 5}, {0.5, 0}, {0.5, 5}}) {
    definition->area_strength = GuestFloat(strength);
    definition->area_duration = duration;
    StartEffectAreaEffect(effect);
  }
  EXPECT_THAT(starts, ElementsAre(FieldsAre(3, 0, &effect->position, 5, F32(0.5f), F32(1.0f),
                                            F32(2.0f), F32(3.0f))));
}

}  // namespace
}  // namespace lifted
