// Setting emitter records up for objects, and resolving the object that a record's link names.
#include <vector>

#include "lifted/mission/objects/routines.h"
#include "lifted/records/common_data.h"
#include "lifted/records/emitter.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// A made-up set-up routine, where no routine of the game lies.
constexpr EmitterRoutine kSetup{0x1FF300};

// Gives the tests an object, a table of three emitter definitions and one stubbed set-up routine.
// Definition 3 has type 9, and type 9 selects the routine, so attaching emitter 3 leads to the
// stub. The stub copies the record's bytes during the call, because fields written after it
// returns would hide what the routine was given.
struct Emitters : GameTest {
  Emitters() {
    const Ptr<EmitterDefinition> definitions = New<EmitterDefinition>(3);
    EmitterDefinitions = definitions;
    definitions[2]->type = 9;
    // Emitter numbers count from 1, so number 3 is the entry at index 2, and 0 is left to mean no
    // emitter.
    third = definitions + 2;
    EmitterSetupRoutines[9] = kSetup;
    setups = &Stub(kSetup, [this](Ptr<EmitterRecord> record) {
      // What the routine is given: the record as set up, all zero from the phase on.
      seen.push_back(HostBytes(record.As<u8>(0x38), 0x48));
    });
    object->position->Set(1.0f, 2.0f, 3.0f, 1.0f);
    object->angles->Set(0.5f, 0.25f, 0.125f, 0.0f);
    object->info = NewBytes(0x80).As<ObjectInfoRecord>();
    // Attaching copies this word into the record as its link reference.
    object->info.Load()->linked_object = 0x4003;
  }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  Ptr<EmitterDefinition> third;
  const Calls<Ptr<EmitterRecord>>* setups = nullptr;
  std::vector<std::vector<u8>> seen;
};

TEST_F(Emitters, AnObjectGetsTheFirstFreeRecordSetUpForItsDefinition) {
  EmitterPool[0]->in_use = 1;
  EmitterPool[2]->in_use = 3;
  // The 32 floats fill 0x80 bytes, which reaches the end of the range the stub copies (0x38 +
  // 0x48), so a part left uncleared would show up as 7.0.
  PlantFloats(EmitterPool[1], std::vector<double>(32, 7.0));  // left over from an earlier use
  // The fill also overwrote the two words that decide whether a record can be taken, so they are
  // put back to their free state.
  EmitterPool[1]->in_use = 0;
  EmitterPool[1]->object = nullptr;

  EXPECT_EQ(AttachEmitterToObject(3, object, 0), 0);

  const Ptr<EmitterRecord> record = &EmitterPool[1];
  EXPECT_THAT(*setups, ElementsAre(std::tuple(record)));
  EXPECT_THAT(seen, ElementsAre(std::vector<u8>(0x48, 0)));
  // The word in use holds the record's index plus one, here 1 + 1.
  EXPECT_EQ(record->in_use, 2);
  EXPECT_EQ(record->type, 9);
  EXPECT_EQ(record->link_reference, 0x4003);
  EXPECT_EQ(record->object, object);
  EXPECT_EQ(record->definition, third);
  EXPECT_EQ(record->locked_frames, 0);
  EXPECT_THAT(HostFloats(record->home_position), ElementsAre(1, 2, 3, 1));
  EXPECT_THAT(HostFloats(record->home_angles), ElementsAre(0.5, 0.25, 0.125, 0));
  EXPECT_EQ(record->sound_slot, -1);
  EXPECT_EQ(record->second_sound_slot, -1);
}

TEST_F(Emitters, ARecordSetUpWithSoundsOffKeepsMinusTwoInBothSlotWords) {
  // A third argument other than 0 turns the sounds off; with 0 both slots would be -1.
  EXPECT_EQ(AttachEmitterToObject(3, object, 5), 0);
  EXPECT_EQ(EmitterPool[0]->sound_slot, -2);
  EXPECT_EQ(EmitterPool[0]->second_sound_slot, -2);
}

TEST_F(Emitters, RefusalsTouchNoRecord) {
  EXPECT_EQ(AttachEmitterToObject(0, object, 0), -1);

  object->flags = ObjectRecord::kFinished;
  EXPECT_EQ(AttachEmitterToObject(3, object, 0), -1);
  object->flags = 0;

  // A free record that still names the object refuses it too.
  EmitterPool[40]->object = object;
  EXPECT_EQ(AttachEmitterToObject(3, object, 0), -1);
  EmitterPool[40]->object = nullptr;

  // With each record taken, the search finds no free one and the attach fails.
  for (i32 i = 0; i < kEmitterRecords; ++i) EmitterPool[i]->in_use = 1;
  EXPECT_EQ(AttachEmitterToObject(3, object, 0), -1);

  EXPECT_THAT(*setups, IsEmpty());
  EXPECT_EQ(EmitterPool[0]->object, nullptr);
}

TEST_F(Emitters, ASetupWordThatIsNoRoutineStopsTheRunByName) {
  // No routine stands at this address, so the run must stop before a call is made, naming the
  // table and the word.
  EmitterSetupRoutines[9] = EmitterRoutine{0x1FF400};
  EXPECT_THAT(StopTextOf([this] { AttachEmitterToObject(3, object, 0); }),
              HasSubstr("a word of EmitterSetupRoutines that is no routine (0x001FF400)"));
}

TEST_F(Emitters, ALinkNamesAnObjectOfPoolZeroOrElsePoolOne) {
  ObjectPools[0] = Ptr<ObjectRecord>(0x1000000);
  ObjectPools[1] = Ptr<ObjectRecord>(0x1100000);
  // The low 14 bits are the index and the top two choose the pool: both clear means pool 0,
  // anything else pool 1. Records are 0x180 bytes apart, so 0x4003 gives 0x1100000 + 3 * 0x180 =
  // 0x1100480. 0xFFFF names no object.
  const std::vector<std::tuple<u16, u32, u32>> cases{
      {0x0005, 0x1000780, 0},
      {0x4003, 0x1100480, 0x4000},
      {0x8003, 0x1100480, 0x8000},
      {0xC003, 0x1100480, 0xC000},
      {0x3FFF, 0x1000000 + 0x3FFF * 0x180, 0},
      {0xBFFF, 0x1100000 + 0x3FFF * 0x180, 0x8000},
      {0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  const Ptr<EmitterRecord> record = &EmitterPool[3];
  for (const auto& [reference, address, bits] : cases) {
    record->link_reference = reference;
    // A stale address is planted so that the null stored for 0xFFFF can be told from a field left
    // alone.
    record->linked_object = Ptr<ObjectRecord>(0x1234);
    EXPECT_EQ(ResolveLinkedObject(record), address);
    // The pool bits come back in v1 as a second result.
    EXPECT_EQ(context.Word(reg::v1), bits);
    EXPECT_EQ(record->linked_object.Load().address, reference == 0xFFFF ? 0 : address);
  }
}

TEST_F(Emitters, TheLinkedObjectGetsTheEmitterItsInfoNamesWithSoundsOff) {
  // The pool's base is set three records before the object, so that index 3 of pool 1 is the
  // object itself.
  ObjectPools[1] = object - 3;
  object->info.Load()->emitter = 3;
  const Ptr<EmitterRecord> linker = &EmitterPool[10];
  linker->in_use = 11;
  linker->link_reference = 0x8003;

  EXPECT_EQ(AttachLinkedObjectEmitter(linker), 0);
  EXPECT_EQ(EmitterPool[0]->object, object);
  EXPECT_EQ(EmitterPool[0]->sound_slot, -2);

  // An info that names no emitter: nothing happens.
  EmitterPool[0]->in_use = 0;
  // A record still naming the object would refuse the attach by itself, and the check below would
  // then pass whatever the info said.
  EmitterPool[0]->object = nullptr;
  object->info.Load()->emitter = 0;
  AttachLinkedObjectEmitter(linker);
  EXPECT_EQ(EmitterPool[0]->object, nullptr);

  linker->link_reference = 0xFFFF;
  EXPECT_EQ(AttachLinkedObjectEmitter(linker), -1);
  EXPECT_EQ(context.Word(reg::v1), 0xFFFFFFFFu);
  // Only the first attach reached the set-up routine.
  EXPECT_EQ(setups->size(), 1u);
}

}  // namespace
}  // namespace lifted
