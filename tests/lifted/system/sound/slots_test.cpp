// The request routines, the message sound core and the single-slot routines, with the driver
// client stubbed.
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// The constructor gives each test initialised state pointers before its body runs, so slots and
// the request record can be reached through the game's own globals.
class SoundSlotTest : public GameTest {
 protected:
  SoundSlotTest() {
    InitSoundStatePointers();
    StubPending();
  }

  static Ptr<SoundSlot> Slot(i32 k) { return &SoundStateBlock->slots[k]; }
  // The record has the slots' layout and lies directly behind the last one. With slots of 0x80
  // bytes, index 63 would therefore alias the request, so tests must stay within 0 to 62.
  static Ptr<SoundSlot> Request() { return &SoundRequestRecord; }
};

// Slot 62 starts at 0x459C10, and adding its 0x80 bytes gives 0x459C90, the address held by the
// request pointer. Moving either one breaks code that relies on this adjacency.
TEST_F(SoundSlotTest, TheStatePointersNameTheBlockAndTheRecordBehindItsLastSlot) {
  EXPECT_EQ(GetSoundState().address, 0x457C80u);
  EXPECT_EQ(SoundRequestPointer.Load().address, 0x459C90u);
  EXPECT_EQ(Slot(62).address + 0x80, 0x459C90u);
}

TEST_F(SoundSlotTest, EachRequestRoutineFillsTheRecordForItsCore) {
  // The two cores answer with different numbers, so the result of a request also tells which core
  // it reached.
  const auto& cores = Stub(SoundEffectCore, [] { return 7; });
  const auto& message_cores = Stub(MessageSoundCore, [] { return 9; });
  struct Case {
    Fn<i32(i32, i32)> routine;
    i8 lifetime;
    u8 channel_class;
    i32 result;
  };
  const Case cases[] = {
      {PlaySoundEffect, 0, 0, 7},     {PlaySoundEffectUncounted, 3, 1, 7},
      {PlayMessageSound, 3, 1, 9},    {PlaySoundEffectLong, 2, 0, 7},
      {PlaySoundEffectHeld, 1, 0, 7},
  };
  for (const Case& c : cases) {
    // The leftover mode must be overwritten. Without it, a routine that forgets to reset the field
    // could still pass the check for 0.
    Request()->mode = 5;
    // The second argument packs two halfwords: 0x00050040 carries priority 5 above and volume 0x40
    // below.
    EXPECT_EQ(c.routine(1500, 0x00050040), c.result);
    EXPECT_EQ(Request()->mode, 0);
    EXPECT_EQ(Request()->lifetime, c.lifetime);
    EXPECT_EQ(Request()->channel_class, c.channel_class);
    EXPECT_EQ(Request()->sound_id, 1500);
    EXPECT_EQ(Request()->base_volume, 0x40);
    EXPECT_EQ(Request()->priority, 5);
  }
  // Four of the five routines end in the effect core, and only PlayMessageSound goes to the
  // message core.
  EXPECT_EQ(cores.size(), 4u);
  EXPECT_EQ(message_cores.size(), 1u);

  // A zero upper halfword means that no priority was given, so the default is filled in.
  PlaySoundEffect(3, 0x40);
  EXPECT_EQ(Request()->priority, kDefaultSoundPriority);
  // The upper halfword is signed: 0xFFFF is stored as -1. Only zero is replaced, so a negative
  // priority survives.
  PlaySoundEffect(3, i32(0xFFFF0040));
  EXPECT_EQ(Request()->priority, -1);
  EXPECT_EQ(Request()->base_volume, 0x40);
}

TEST_F(SoundSlotTest, PositionedRequestsCarryTheirSourceOrTheirPoint) {
  Stub(SoundEffectCore, [] { return 3; });
  const Ptr<Vec4> source = NewVector(1, 2, 3);

  // The record keeps the source pointer itself, and the one-shot variant asks for a single
  // placement rather than tracking.
  EXPECT_EQ(PlaySoundEffectAt(20, 0x7F, source, F32(50.0f)), 3);
  EXPECT_EQ(Request()->mode, kSoundPlacedOnce);
  EXPECT_EQ(Request()->source, source);
  EXPECT_EQ(Request()->range, F32(50.0f));

  // The held variant differs from the call above in two fields: tracked mode, and a lifetime that
  // does not run out.
  PlaySoundEffectAtHeld(20, 0x7F, source, F32(60.0f));
  EXPECT_EQ(Request()->mode, kSoundTracked);
  EXPECT_EQ(Request()->lifetime, kSoundLifetimeHeld);

  // A point has no source vector to follow, so the coordinates are stored in the record and the
  // source must be null. Here volume and priority are separate arguments, and priority 0 again
  // becomes the default.
  PlaySoundEffectAtPoint(21, 0x30, 0, F32(4.0f), F32(5.0f), F32(6.0f), F32(70.0f));
  EXPECT_EQ(Request()->mode, kSoundPlacedOnce);
  EXPECT_EQ(Request()->priority, kDefaultSoundPriority);
  EXPECT_EQ(Request()->source, nullptr);
  EXPECT_EQ(Request()->position->x, F32(4.0f));
  EXPECT_EQ(Request()->position->z, F32(6.0f));
  EXPECT_EQ(Request()->range, F32(70.0f));

  // The priority word is taken whole: its low halfword, only 0 becomes the default.
  PlaySoundEffectAtPointHeld(21, 0x30, 0x10009, F32(1.0f), F32(1.0f), F32(1.0f), F32(1.0f));
  EXPECT_EQ(Request()->mode, kSoundTracked);
  EXPECT_EQ(Request()->priority, 9);
}

TEST_F(SoundSlotTest, AMessageSoundTakesAnySlotFromTheMessageBankWithoutTheFrameLimit) {
  const auto& starts =
      Stub(QueueVoiceStart, [](i32 voice, i32, i32, i32, i32, i32, i32, i32) { return voice; });
  // With the ordinary slots taken, the first free one is 56, which an ordinary effect would not be
  // given.
  for (i32 k = 0; k < kOrdinarySoundSlots; ++k) Slot(k)->active = 1;
  // The count is set high to show that a message sound neither stops at the frame limit nor adds
  // to it; it must still be 11 at the end.
  SoundRequestCount = 11;
  // Only the low halfword of the bank is passed to the driver, so 0x10003 arrives as 3.
  SoundStateBlock->message_bank = 0x10003;
  // Values left by an earlier sound must be cleared at the start, or they would bend the pitch or
  // shorten the life of the new one.
  Slot(56)->reserved20[0] = 5, Slot(56)->pitch_offset = 9, Slot(56)->age = 40;

  EXPECT_EQ(PlayMessageSound(0x1234, 0x00020050), 56);
  // The driver gets the low byte of the sound number, 0x34, while the slot keeps all of 0x1234.
  // Priority 2 and volume 0x50 come from the halves of 0x00020050.
  EXPECT_THAT(starts, ElementsAre(FieldsAre(56, 3, 0, 0x34, 2, 0x50, 0, kCentrePan)));
  const Ptr<SoundSlot> s = Slot(56);
  EXPECT_EQ(s->active, 1);
  EXPECT_EQ(s->voice_state, 1);
  EXPECT_EQ(s->voice, 56);
  EXPECT_EQ(s->mode, kSoundPlain);
  EXPECT_EQ(s->lifetime, kSoundLifetimeLonger);
  EXPECT_EQ(s->sound_number, 0x1234);
  EXPECT_EQ(s->volume, 0x50);
  EXPECT_EQ(s->reserved20[0], 0);
  EXPECT_EQ(s->pitch_offset, 0);
  EXPECT_EQ(s->age, 0);
  EXPECT_EQ(SoundRequestCount, 11);
}

TEST_F(SoundSlotTest, AMessageSoundIsRefusedWithoutASlotOrAVoice) {
  // The stub captures this by reference, so a test can change the driver's reply between calls. A
  // negative reply is a refusal.
  i32 answer = -2;
  const auto& starts =
      Stub(QueueVoiceStart, [&](i32, i32, i32, i32, i32, i32, i32, i32) { return answer; });
  EXPECT_EQ(PlayMessageSound(4, 0x7F), kSoundRefused);
  // A refused start leaves the slot free, though the driver's negative reply stays in its voice
  // field. The voice is therefore meaningful only while the slot is active.
  EXPECT_EQ(Slot(0)->active, 0);
  EXPECT_EQ(Slot(0)->voice, -2);

  // With every slot taken, the search fails before the driver is asked. The start count stays at 1
  // and no running sound is overwritten.
  for (i32 k = 0; k < kSoundSlots; ++k) Slot(k)->active = 1;
  Slot(3)->sound_number = 77;
  EXPECT_EQ(PlayMessageSound(4, 0x7F), kSoundNoFreeSlot);
  EXPECT_EQ(starts.size(), 1u);
  EXPECT_EQ(Slot(3)->sound_number, 77);
}

TEST_F(SoundSlotTest, AStopFreesTheSlotAndItsVoiceOrHandsItToTheFade) {
  const auto& stops = Stub(QueueVoiceStop);
  Slot(4)->active = 1, Slot(4)->voice = 4, Slot(4)->voice_state = 1, Slot(4)->age = 30;
  Slot(5)->active = 1, Slot(5)->voice = 5, Slot(5)->age = 30;

  // A nonzero second argument only switches the mode and restarts the age. The slot stays active
  // and no stop is queued, because the fade needs the voice to go on sounding.
  StopSoundSlot(5, 1);
  EXPECT_EQ(Slot(5)->mode, kSoundFadingOut);
  EXPECT_EQ(Slot(5)->age, 0);
  EXPECT_EQ(Slot(5)->active, 1);

  StopSoundSlot(4, 0);
  EXPECT_EQ(Slot(4)->active, 0);
  EXPECT_EQ(Slot(4)->voice_state, 0);
  EXPECT_EQ(Slot(4)->age, 0);
  // Voice 4 alone is stopped; the fading slot 5 has sent nothing.
  EXPECT_THAT(stops, ElementsAre(FieldsAre(4)));

  // Callers may pass on whatever a play routine returned, so free slots, indices past the end and
  // negative ones must all be ignored without reaching the driver.
  StopSoundSlot(4, 0);   // already free
  StopSoundSlot(81, 0);  // a refusal kept as an index
  StopSoundSlot(-1, 0);
  EXPECT_EQ(stops.size(), 1u);
}

TEST_F(SoundSlotTest, TheSlotSettersChangeOnlyActiveSlotsTheyName) {
  Slot(2)->active = 1, Slot(2)->mode = kSoundTracked, Slot(2)->base_volume = 100;
  Slot(2)->range = F32(10.0f);
  Slot(3)->active = 1, Slot(3)->mode = kSoundPlain;

  SetSoundSlotPosition(2, F32(1.0f), F32(2.0f), F32(3.0f), F32(40.0f));
  EXPECT_EQ(Slot(2)->position->y, F32(2.0f));
  EXPECT_EQ(Slot(2)->range, F32(40.0f));
  SetSoundSlotPosition(3, F32(1.0f), F32(2.0f), F32(3.0f), F32(40.0f));  // not tracked
  EXPECT_EQ(Slot(3)->range, F32(0.0f));
  EXPECT_EQ(SoundSlotIndexFault, 0);
  // Index 63 is one past the last slot. It raises the fault flag, whereas the untracked slot above
  // was skipped without one.
  SetSoundSlotPosition(63, F32(1.0f), F32(2.0f), F32(3.0f), F32(40.0f));
  EXPECT_EQ(SoundSlotIndexFault, 1);

  // A volume of -1 and a range of 0 each mean "leave as it is", so one call can change either
  // value alone.
  SetSoundSlotVolumeRange(2, -1, F32(0.0f));  // both kept
  EXPECT_EQ(Slot(2)->base_volume, 100);
  EXPECT_EQ(Slot(2)->range, F32(40.0f));
  // The volume is cut to its low part: 0x10020 is stored as 0x20.
  SetSoundSlotVolumeRange(2, 0x10020, F32(5.0f));
  EXPECT_EQ(Slot(2)->base_volume, 0x20);
  EXPECT_EQ(Slot(2)->range, F32(5.0f));

  SetSoundSlotPitchOffset(3, -12);
  EXPECT_EQ(Slot(3)->pitch_offset, -12);
  // Slot 4 was never activated, so the offset must not be left behind for a later sound.
  SetSoundSlotPitchOffset(4, -12);
  EXPECT_EQ(Slot(4)->pitch_offset, 0);
}

TEST_F(SoundSlotTest, ClearingTheSlotsEmptiesThemAndTheRequestButNothingAround) {
  SoundStateBlock->mission_bank = 6;
  Slot(0)->active = 1, Slot(62)->voice = 3, Request()->sound_id = 9;
  // This is the first byte after the request record. The marker shows that clearing 63 slots and
  // one record does not run over the end.
  const Ptr<u8> after = Ptr<u8>(0x459C90 + 0x80);
  *after = 0xAA;
  EXPECT_EQ(ClearSoundSlots(), 0);
  EXPECT_EQ(Slot(0)->active, 0);
  EXPECT_EQ(Slot(62)->voice, 0);
  EXPECT_EQ(Request()->sound_id, 0);
  EXPECT_EQ(SoundStateBlock->mission_bank, 6);
  EXPECT_EQ(*after, 0xAA);
}

TEST_F(SoundSlotTest, TheMusicVolumeIsSetOnlyWhileATrackIsCurrent) {
  MusicStatePointer = &SoundStateBlock;
  // A track of -1 means that none is current, and the new volume is then dropped rather than kept
  // for later.
  SoundStateBlock->current_track = -1;
  SetBgmVolume(200);
  EXPECT_EQ(SoundStateBlock->bgm_volume, 0);
  SoundStateBlock->current_track = 2;
  SetBgmVolume(200);
  EXPECT_EQ(SoundStateBlock->bgm_volume, 200);
}

}  // namespace
}  // namespace lifted
