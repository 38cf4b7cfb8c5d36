// Attached emitters: each runs its type's routine in every frame and ends, with its sounds, once
// its object is finished.

#include "lifted/effects/mini/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/emitter.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Runs UpdateAttachedEmitters over a pool whose records share one object and one definition. The
// type routines are reached through EmitterFrameRoutines and stubbed in the tests, and the two
// sound calls are recorded instead of played. An update runs the type's routine first and looks at
// the object afterwards, so what the routine changed decides whether the emitter ends and what is
// heard.
class Emitters : public GameTest {
 protected:
  Emitters() {
    EmitterFrameRoutines[0] = EmitterRoutine(UpdateSlideMover.pc);
    EmitterFrameRoutines[1] = EmitterRoutine(UpdateTurnMover.pc);
    definition->sound_parameter = 0x20;
    definition->sound_distance = 300;
  }

  // The in_use value n + 1 differs from record to record, so a test can tell an untouched record
  // from a freed one, which reads 0.
  Ptr<EmitterRecord> Attach(i32 n, i32 slot, u8 type = 0) {
    const Ptr<EmitterRecord> emitter = &EmitterPool[n];
    emitter->in_use = static_cast<u8>(n + 1);
    emitter->type = type;
    emitter->object = object;
    emitter->definition = definition;
    emitter->sound_slot = slot;
    return emitter;
  }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<EmitterDefinition> definition = New<EmitterDefinition>();
  const Calls<i32, i32>& stops = Stub(StopSoundSlot);
  const Calls<i32, i32, Ptr<Vec4>, F32>& sounds = Stub(PlaySoundEffectAt);
};

// Records are attached as 3, 0, 63, yet the slide calls come as 0, 63: the pool's order counts,
// not the order of attaching.
TEST_F(Emitters, EachInUseRecordRunsItsTypesRoutineInOrder) {
  const auto& slides = Stub(UpdateSlideMover);
  const auto& turns = Stub(UpdateTurnMover);
  Attach(3, -1, 1);
  Attach(0, -1, 0);
  Attach(63, -1, 0);
  EmitterPool[5]->type = 1;  // free: skipped, whatever it holds
  EmitterPool[5]->object = object;
  UpdateAttachedEmitters();
  EXPECT_THAT(slides, ElementsAre(FieldsAre(&EmitterPool[0]), FieldsAre(&EmitterPool[63])));
  EXPECT_THAT(turns, ElementsAre(FieldsAre(&EmitterPool[3])));
  EXPECT_EQ(EmitterPool[0]->in_use, 1);
  EXPECT_THAT(stops, IsEmpty());
  EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(Emitters, AFinishedObjectEndsItsEmitterWithTheSoundsOfItsDefinition) {
  struct Case {
    // A negative slot has nothing to stop, but -1 still allows the end sound while -2 silences
    // that too. Slot 0 is a real slot and is stopped.
    i32 slot;
    u8 kind;
    std::vector<i32> stopped;
    i32 end_sound;  // 0: none
  };
  const Case cases[] = {
      {-2, 0, {}, 0}, {-1, 0, {}, 3006}, {5, 1, {5}, 3005}, {5, 2, {5}, 0}, {0, 4, {0}, 0},
  };
  Stub(UpdateSlideMover);
  object->flags = ObjectRecord::kFinished;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << int{c.kind});
    ForgetStubCalls();
    // The recorded calls are compared with the counts at the start of the case, so each case
    // answers only for its own.
    const size_t stops_before = stops.size(), sounds_before = sounds.size();
    definition->sound_kind = c.kind;
    const Ptr<EmitterRecord> emitter = Attach(2, c.slot);
    UpdateAttachedEmitters();
    EXPECT_EQ(emitter->in_use, 0);
    EXPECT_EQ(emitter->object, nullptr);
    EXPECT_EQ(emitter->sound_slot, c.slot);
    // The expected order is the routine, then the stop, then the end sound.
    std::vector<std::string> calls = {"UpdateSlideMover"};
    ASSERT_EQ(stops.size(), stops_before + c.stopped.size());
    if (!c.stopped.empty()) {
      EXPECT_THAT(stops.back(), FieldsAre(c.slot, 0));
      calls.push_back("StopSoundSlot");
    }
    if (c.end_sound == 0) {
      EXPECT_EQ(sounds.size(), sounds_before);
    } else {
      ASSERT_EQ(sounds.size(), sounds_before + 1);
      // The definition's parameter 0x20 arrives in the low bits of 0x3C0020, and the sound gets
      // the address of the object's own position.
      EXPECT_THAT(sounds.back(),
                  FieldsAre(c.end_sound, 0x3C0020, Ptr<Vec4>(object->position), GuestFloat(300)));
      calls.push_back("PlaySoundEffectAt");
    }
    EXPECT_EQ(StubCallNames(), calls);
  }
}

TEST_F(Emitters, TheRoutineOfTheLastFrameMayMoveTheObjectOrTheSlot) {
  const Ptr<ObjectRecord> other = New<ObjectRecord>();
  // A second flag is set as well, so finished has to be tested as a bit and not by comparing the
  // whole word.
  other->flags = ObjectRecord::kFinished | 0x0100;
  definition->sound_kind = 0;
  // 0xFFFF must arrive as 65535, so the distance is read as unsigned.
  definition->sound_distance = 0xFFFF;
  // Attach gave slot -1 and an unfinished position of its own; the stop of slot 9 and the sound at
  // the other object show that both fields are read after the routine.
  Stub(UpdateSlideMover, [&](Ptr<EmitterRecord> emitter) {
    emitter->object = other;
    emitter->sound_slot = 9;
  });
  const auto& detach = Stub(UpdateTurnMover, [](Ptr<EmitterRecord> emitter) {
    emitter->object = nullptr;  // kept alive, finished or not
  });
  Attach(0, -1, 0);
  Attach(1, -1, 1);
  object->flags = ObjectRecord::kFinished;
  UpdateAttachedEmitters();
  EXPECT_EQ(EmitterPool[0]->in_use, 0);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(9, 0)));
  EXPECT_THAT(sounds, ElementsAre(FieldsAre(3006, 0x3C0020, Ptr<Vec4>(other->position),
                                            GuestFloat(65535))));
  EXPECT_EQ(EmitterPool[1]->in_use, 2);
  // Record 0 is free by now, so only the detached emitter's routine runs a second time.
  UpdateAttachedEmitters();
  EXPECT_EQ(detach.size(), 2u);
  EXPECT_EQ(EmitterPool[1]->in_use, 2);
}

TEST_F(Emitters, AnObjectStillInPlayKeepsItsEmitter) {
  Stub(UpdateSlideMover);
  // Every flag but the finished one is set, and none of them may end the emitter.
  object->flags = static_cast<u16>(~ObjectRecord::kFinished);
  const Ptr<EmitterRecord> emitter = Attach(7, 5);
  UpdateAttachedEmitters();
  EXPECT_EQ(emitter->in_use, 8);
  EXPECT_EQ(emitter->object, object);
  EXPECT_THAT(stops, IsEmpty());
}

}  // namespace
}  // namespace lifted
