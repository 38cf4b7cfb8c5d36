// Filling behaviour entries from their templates and a weapon's descriptors.

#include "lifted/pilot/behaviour/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Checks how a behaviour entry is filled, by InitBehaviourRecord from a template alone and by
// BuildBehaviourRecord from a template with a weapon's descriptor. Both look up the template's
// kind in BehaviourKindTable and copy routine addresses from that row into the entry. The fixture
// gives each slot of the row a distinct address, so a swapped slot shows up as a wrong number. The
// set-up routine is called during the fill, so the tests that use the fixture's kind stub it
// first.
constexpr u32 kSetUp = 0x1000;
using EntrySetUp = Fn<void(Ptr<PilotBehaviourEntry>, Ptr<PilotBehaviourTemplate>, Ptr<u8>)>;

class BehaviourEntries : public GameTest {
 public:
  BehaviourEntries() {
    const Ptr<BehaviourKindRow> row = &BehaviourKindTable[kind];
    row->set_up = EntrySetUp(kSetUp);
    row->score = PilotScoreRoutine(0x2004);
    row->current_score = PilotScoreRoutine(0x2008);
    row->accept = decltype(row->accept.Load())(0x200C);
    row->routine = PilotBehaviourRoutine(0x2010);
    row->progress = decltype(row->progress.Load())(0x2014);
    FirstConditionRoutine = Fn<F32(Ptr<u32>)>(0x3000);
    SecondConditionRoutine = Fn<F32(Ptr<u32>)>(0x3004);
    from->kind = kind;
    for (i32 i = 0; i < 4; ++i) {
      from->weight_percents[i] = u8(25 * (i + 1));
      // The last spread is the largest byte, which must come out as 2.55: spreads are read
      // unsigned and are not held to 1.
      from->spread_percents[i] = u8(i == 3 ? 255 : 10 * i);
    }
    // A value other than zero shows who clears it: a fill from the template alone sets it to zero,
    // while one with a descriptor leaves the 7.
    from->unk17 = 7;
    entry->weight = 9.0f;  // cleared first
  }
  static constexpr u8 kind = 4;
  const Ptr<PilotBehaviourEntry> entry = &AiPilotRecords[0]->behaviours[2];
  const Ptr<PilotBehaviourTemplate> from = &PilotParameters[0]->templates[5];
  const Ptr<PilotBehaviourDescriptor> descriptor = New<PilotBehaviourDescriptor>();
};

// Percents become fractions, so the weights 25, 50, 75 and 100 give 0.25 to 1.0. The entry also
// keeps addresses into the template, whose data therefore has to stay in place while the entry is
// used.
TEST_F(BehaviourEntries, ATemplateAloneGivesTheKindTheWeightsAndTheKindsRoutines) {
  const auto& set_ups = Stub(EntrySetUp(kSetUp));
  EXPECT_EQ(InitBehaviourRecord(entry, from), 1);
  EXPECT_EQ(entry->kind, kind);
  EXPECT_EQ(HostFloat(entry->weight), 0.0f);
  EXPECT_THAT(HostFloats(entry->traits), ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_THAT(
      HostFloats(entry->trait_spreads),
      ElementsAre(0.0f, testing::FloatEq(0.1f), testing::FloatEq(0.2f), testing::FloatEq(2.55f)));
  EXPECT_EQ(from->unk17, 0);
  EXPECT_EQ(entry->template_parameters.Load().address, from.address + 8);
  EXPECT_EQ(entry->accept_argument, from.address);
  EXPECT_EQ(entry->routine.Load().pc, 0x2010u);
  EXPECT_EQ(entry->progress.Load().pc, 0x2014u);
  EXPECT_EQ(entry->score.Load().pc, 0u);  // scores come with a weapon
  // The set-up receives the whole template and the entry's bytes from 0x50 on.
  EXPECT_THAT(set_ups, ElementsAre(FieldsAre(entry, from, entry.As<u8>(0x50))));

  // Kind 0 reports failure, clears the routine left by the earlier fill and does not reach the
  // set-up, whose recorded calls stay at one.
  from->kind = 0;
  EXPECT_EQ(InitBehaviourRecord(entry, from), 0);
  EXPECT_EQ(entry->kind, 0);
  EXPECT_EQ(entry->routine.Load().pc, 0u);
  EXPECT_EQ(set_ups.size(), 1u);
}

TEST_F(BehaviourEntries, AWeaponsDescriptorAddsWeightsHoldsScoresAndConditions) {
  Stub(EntrySetUp(kSetUp));
  descriptor->weight_percent = 80;
  descriptor->second_percent = 20;
  // The field is a percentage as well as a switch: 50 ends up as a third_share of 0.5.
  descriptor->enabled = 50;
  descriptor->hold = 30;
  descriptor->duration = 90;
  // Only the second condition is set, so only its routine's address, 0x3004, goes into the entry
  // and the first extra score stays null.
  descriptor->second_condition = 1;
  EXPECT_EQ(BuildBehaviourRecord(entry, from, descriptor), 1);
  EXPECT_EQ(entry->kind, 0);  // only a template alone gives the kind
  EXPECT_FLOAT_EQ(HostFloat(entry->weight), 0.8f);
  EXPECT_FLOAT_EQ(HostFloat(entry->dealt_floor), 0.8f);
  EXPECT_FLOAT_EQ(HostFloat(entry->taken_floor), 0.2f);
  EXPECT_FLOAT_EQ(HostFloat(entry->third_share), 0.5f);
  EXPECT_EQ(entry->hold, 30);
  EXPECT_EQ(entry->duration, 90);
  EXPECT_EQ(entry->score.Load().pc, 0x2004u);
  EXPECT_EQ(entry->current_score.Load().pc, 0x2008u);
  EXPECT_EQ(entry->first_extra_score.Load().pc, 0u);
  EXPECT_EQ(entry->second_extra_score.Load().pc, 0x3004u);
  // The entry keeps the descriptor's address for its scores, so the descriptor must outlive the
  // entry's use.
  EXPECT_EQ(entry->score_arguments.Load().address, descriptor.address);
  EXPECT_EQ(from->unk17, 7);
}

// These kinds write to the descriptor or template they are given, so the change stays for later
// fills from the same data. Kind 1 turns a descriptor of 10, 10 and 0 percent into 100, 0 and 100
// before the fractions are taken, which is why the entry's weight is 1.0. Kind 3 raises the
// template's third weight from 75 to 100 in the same way.
TEST_F(BehaviourEntries, KindsOneAndThreeRewriteTheGamesData) {
  Stub(EntrySetUp(kSetUp));
  BehaviourKindTable[1]->routine = PilotBehaviourRoutine(0x2010);
  from->kind = 1;
  descriptor->weight_percent = 10;
  descriptor->second_percent = 10;
  BuildBehaviourRecord(entry, from, descriptor);
  EXPECT_EQ(descriptor->weight_percent, 100);
  EXPECT_EQ(descriptor->second_percent, 0);
  EXPECT_EQ(descriptor->enabled, 100);
  EXPECT_EQ(HostFloat(entry->weight), 1.0f);
  EXPECT_EQ(HostFloat(entry->third_share), 1.0f);
  from->kind = 3;
  BuildBehaviourRecord(entry, from, descriptor);
  EXPECT_EQ(from->weight_percents[2], 100);
  EXPECT_EQ(HostFloat(entry->traits[2]), 1.0f);
  // Kind 0 returns 0 with a descriptor too, as it does for a template alone.
  from->kind = 0;
  EXPECT_EQ(BuildBehaviourRecord(entry, from, descriptor), 0);
}

}  // namespace
}  // namespace lifted
