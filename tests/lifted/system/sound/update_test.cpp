// The per-frame slot update and the stop of every slot, with the driver client stubbed.
#include "lifted/hud/message_box/routines.h"
#include "lifted/hud/positional_sound/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/sounds/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The driver stubs are installed in the initialiser list because their call logs are held by
// reference. The start stub reads the fixture's answer at each call: 0 accepts the requested
// voice, and any other value is returned in its place.
class SoundUpdateTest : public GameTest {
 protected:
  SoundUpdateTest()
      : commands(Stub(QueueVoiceCommand)),
        stops(Stub(QueueVoiceStop)),
        starts(Stub(QueueVoiceStart, [this](i32 voice, i32, i32, i32, i32, i32, i32, i32) {
          return answer != 0 ? answer : voice;
        })) {
    InitSoundStatePointers();
    Stub(UpdateSoundPoints);  // the script's sound sources have tests of their own
    Stub(UpdateSoundHeights);
    Stub(ClearSoundPoints);
    Stub(ClearSoundHeights);
    StubPending();
  }

  static Ptr<SoundSlot> Slot(i32 k) { return &SoundStateBlock->slots[k]; }
  // The voice number equals the slot index, so the voice in a logged command also names the slot
  // it came from.
  static Ptr<SoundSlot> Active(i32 k, i8 mode) {
    Slot(k)->active = 1, Slot(k)->mode = mode, Slot(k)->voice = i16(k), Slot(k)->voice_state = 1;
    return Slot(k);
  }

  i32 answer = 0;
  const Calls<i32, i32, i32>& commands;
  const Calls<i32>& stops;
  const Calls<i32, i32, i32, i32, i32, i32, i32, i32>& starts;
};

TEST_F(SoundUpdateTest, PlainEffectsRetireByTheirLifetimesWithoutAVoiceCommand) {
  Active(0, kSoundPlain)->age = 40;
  Active(1, kSoundPlain)->age = 41;
  Active(2, kSoundPlain)->lifetime = kSoundLifetimeLonger, Slot(2)->age = 1024;
  Active(3, kSoundPlain)->lifetime = kSoundLifetimeLonger, Slot(3)->age = 1025;
  Active(4, kSoundPlain)->lifetime = kSoundLifetimeLong, Slot(4)->age = 661;
  Active(5, kSoundPlain)->lifetime = kSoundLifetimeHeld, Slot(5)->age = 90000;
  EXPECT_EQ(UpdateSoundSlots(), 0);
  // The pairs 40 and 41, and 1024 and 1025, sit on either side of their limits: an effect survives
  // at the lower age and goes at the higher. The held one outlives any age.
  const i32 retired[] = {0, 1, 0, 1, 1, 0};
  for (i32 k = 0; k < 6; ++k) EXPECT_EQ(Slot(k)->active, retired[k] ? 0 : 1) << k;
  // Slot 0 ages from 40 to 41 and slot 1 stays at 41, so the limit is compared before the age
  // grows. Slot 0 would go on the next update.
  EXPECT_EQ(Slot(0)->age, 41);
  EXPECT_EQ(Slot(1)->age, 41);
  EXPECT_THAT(commands, IsEmpty());
  EXPECT_THAT(stops, IsEmpty());
  EXPECT_THAT(StubCallNames(), ElementsAre("UpdateSoundPoints", "UpdateSoundHeights"));
}

TEST_F(SoundUpdateTest, AFadeLowersTheVolumeByFourAndStopsTheVoiceBelowFour) {
  Active(0, kSoundFadingOut)->volume = 8;
  Active(1, kSoundFadingOut)->volume = 5;
  UpdateSoundSlots();
  // Command 0 sets a volume. Slot 0 falls from 8 to 4 and plays on; slot 1 would fall from 5 to 1,
  // which is below four, so it is sent 0 and stopped.
  EXPECT_THAT(commands, ElementsAre(FieldsAre(0, 0, 4), FieldsAre(0, 1, 0)));
  EXPECT_THAT(stops, ElementsAre(FieldsAre(1)));
  EXPECT_EQ(Slot(1)->active, 0);
  EXPECT_EQ(Slot(1)->age, 0);
  UpdateSoundSlots();
  // In the second update slot 0 goes from 4 to 0 and is stopped in turn.
  EXPECT_THAT(stops, ElementsAre(FieldsAre(1), FieldsAre(0)));
  EXPECT_EQ(Slot(0)->active, 0);
}

TEST_F(SoundUpdateTest, ATrackedEffectFollowsItsSourceStopsWhenSilentAndStartsWhenHeard) {
  // One volume is used up by each update, so the list must hold as many entries as the test makes
  // updates.
  std::vector<i32> volumes = {70, 0, 50};
  Stub(ComputePositionalSound, [&](Ptr<Vec4>, Ptr<Vec4>, i32, Ptr<PositionalSoundRecord> out, F32) {
    out->pan = 20, out->pitch = 8000;
    const i32 v = volumes.front();
    volumes.erase(volumes.begin());
    return v;
  });
  const Ptr<SoundSlot> s = Active(3, kSoundTracked);
  s->source = NewVector(0, 0, 0), s->pitch_offset = 500, s->bank_handle = 6, s->sound_number = 9;

  UpdateSoundSlots();
  // Commands 0, 1 and 2 carry volume, pan and pitch. The pitch would be 8000 + 500 = 8500, but it
  // is limited to 8191.
  EXPECT_THAT(commands,
              ElementsAre(FieldsAre(0, 3, 70), FieldsAre(1, 3, 20), FieldsAre(2, 3, 8191)));
  // The volume is now 0: the voice is given up, but the slot stays active so that the effect can
  // return.
  UpdateSoundSlots();
  EXPECT_THAT(stops, ElementsAre(FieldsAre(3)));
  EXPECT_EQ(s->voice_state, 0);
  EXPECT_EQ(s->active, 1);  // a tracked effect is never retired
  // The source is heard again at 50, so a voice is started afresh from the bank and sound number
  // kept in the slot.
  UpdateSoundSlots();
  // The start carries the positional pitch alone.
  EXPECT_THAT(starts, ElementsAre(FieldsAre(3, 6, 0, 9, 0, 50, 8000, 20)));
  EXPECT_EQ(s->voice_state, 1);
  EXPECT_EQ(s->age, 3);
}

TEST_F(SoundUpdateTest, TwoListenersClampTheSumAndAStopOfAllFreesEverySlot) {
  GameModeFlags->two_players = 1;
  Stub(Distance3, [](Ptr<Vec4>, Ptr<Vec4>) { return F32(10.0f); });
  const Ptr<SoundSlot> s = Active(0, kSoundTracked);
  // At distance 10 in a range of 20 each listener hears half of 200, and the sum of 200 is cut to
  // 127. The pan is set to the centre, 64.
  s->range = F32(20.0f), s->base_volume = 200;  // 100 from each
  UpdateSoundSlots();
  EXPECT_EQ(s->volume, 127);
  EXPECT_EQ(s->pan, 64);
  EXPECT_THAT(commands, ElementsAre(FieldsAre(0, 0, 127), FieldsAre(1, 0, 64), FieldsAre(2, 0, 0)));

  Active(1, kSoundPlain);
  // A negative active value is freed like the others, but no stop is queued for it.
  Slot(2)->active = -1;
  // The calls made by the update are dropped so that the first name below belongs to
  // StopAllSoundSlots.
  ForgetStubCalls();
  StopAllSoundSlots();
  EXPECT_THAT(stops, ElementsAre(FieldsAre(0), FieldsAre(1)));
  for (i32 k = 0; k < 3; ++k) EXPECT_EQ(Slot(k)->active, 0);
  EXPECT_EQ(StubCallNames().front(), "ClearSoundPoints");
}

}  // namespace
}  // namespace lifted
