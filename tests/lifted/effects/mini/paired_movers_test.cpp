// Paired movers: the cycle out, wait, back and wait, the turn back near player 0, the last move
// of a spent pair, and the dispatch through the state table on the disc.

#include "lifted/effects/mini/routines.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/entity.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Drives slot 0 of the 24 paired movers through its states and checks state, timer and moves after
// a frame. State 0 rests, 1 moves out for 20 frames, 2 waits, 3 moves back and 4 makes the last
// move of a pair whose entity has no hit points left. The fixture plants the step vectors, the
// mover pairs and the table of these handler addresses, indexed by state, then records the moves
// through a stub. The tests set state and timer directly to enter the cycle at a chosen point, and
// fill the list of random numbers before a wait is drawn.
constexpr u32 kHandlers[] = {0x170D14, 0x170E28, 0x170FA8, 0x171090, 0x1711A8};

class PairedMovers : public GameTest {
 protected:
  PairedMovers() {
    ObjectPools[0] = movers;
    ObjectPools[2] = markers;
    MissionEntities = entities;
    PlantFloats(Ptr<void>(0x4CA200), {1, 0, 0, 0, 0, 0, 2, 0});  // the two steps
    for (i32 i = 0; i < 24; ++i) {
      // Two bytes name the movers of a slot: slot i gets 2i and 2i + 1, so slot 23 gets 46 and 47,
      // the last of the 48 objects.
      Plant(Ptr<void>(0x4CA220 + 2 * i), std::vector<u8>{u8(2 * i), u8(2 * i + 1)});
      // Slot i goes with entity and marker 6 + i, which makes 29 the highest index and 30 the size
      // needed. Nonzero hit points keep the pair in its normal cycle.
      entities[6 + i]->hit_points = 100;
      markers[6 + i]->position->x = 1000.0f;              // far from player 0
      EffectScratch->paired_retired[i] = i == 0 ? 0 : 1;  // only slot 0 runs
    }
    for (i32 s = 0; s < 5; ++s) {
      const u32 word = kHandlers[s];
      // The word is planted low byte first, so 0x170D14 becomes 14 0D 17 00.
      Plant(Ptr<void>(0x4CA250 + 4 * s),
            std::vector<u8>{u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24)});
    }
    PairedMoverEnable = 1;
    // A draw beyond the prepared list throws from at(), so an unexpected extra draw fails the test
    // instead of passing unnoticed.
    Stub(RandomNext, [this] { return draws.at(drawn++); });
  }

  i8 State() const { return EffectScratch->paired_states[0]; }
  i32 Timer() const { return EffectState->paired_timers[0]; }
  void Put(i8 state, i32 timer) {
    EffectScratch->paired_states[0] = state;
    EffectState->paired_timers[0] = timer;
  }

  const Ptr<ObjectRecord> movers = New<ObjectRecord>(48);
  const Ptr<ObjectRecord> markers = New<ObjectRecord>(30);
  const Ptr<EntityRecord> entities = New<EntityRecord>(30);
  std::vector<i32> draws;
  size_t drawn = 0;
  // Which object moved, and by how much along x and z.
  std::vector<std::tuple<i32, float, float>> moves;
  // Subtracting the start of the pool turns the moved object into its index, and the step is read
  // during the call, so the tests can compare plain numbers.
  const Calls<Ptr<ObjectRecord>, Ptr<Vec4>>& move_calls =
      Stub(MoveObjectLocal, [this](Ptr<ObjectRecord> object, Ptr<Vec4> step) {
        moves.emplace_back(object - movers, HostFloat(step->x), HostFloat(step->z));
        return 0;
      });
};

// An entity without hit points would normally bring its slot to the last move, so the unchanged
// state, retired mark and marker show that the switch is tested before the slots are looked at.
TEST_F(PairedMovers, WhileSwitchedOffNothingIsTouched) {
  PairedMoverEnable = 0;
  EffectScratch->paired_retired[0] = 0;
  entities[6]->hit_points = 0;
  UpdatePairedMovers();
  EXPECT_THAT(StubCallNames(), IsEmpty());
  EXPECT_EQ(State(), 0);
  EXPECT_EQ(EffectScratch->paired_retired[0], 0);
  EXPECT_EQ(markers[6]->unk8E, 0);
}

TEST_F(PairedMovers, APairNeverNearGoesOutWaitsComesBackAndWaitsAgain) {
  UpdatePairedMovers();  // the rest right after the set-up ends at once
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(1, 20));
  EXPECT_EQ(drawn, 0u);
  EXPECT_EQ(markers[6]->unk8E, 0x1800);
  EXPECT_EQ(markers[6]->flags, 0x0002);
  EXPECT_EQ(entities[6]->life_flags, 0x04);

  entities[6]->life_flags = 0x84;
  entities[6]->control_word = 0x0101;
  // A wait under 240 frames is refused, which is why one wait uses up two draws here. The draw of
  // 0 further down gives 720 at once.
  draws = {43782, 43781};  // 239, drawn again; 240
  for (i32 frame = 0; frame < 20; ++frame) UpdatePairedMovers();
  EXPECT_EQ(moves.size(), 40u);
  EXPECT_EQ(moves[0], std::tuple(0, 0.0f, 2.0f));  // A by the second step
  EXPECT_EQ(moves[1], std::tuple(1, 1.0f, 0.0f));  // B by the first
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(2, 240));
  EXPECT_EQ(drawn, 2u);
  EXPECT_EQ(markers[6]->unk8E, 0);
  EXPECT_EQ(markers[6]->flags, 0);
  EXPECT_EQ(entities[6]->life_flags, 0x80);  // only the wait out clears the high bit
  // The wait adds the bits 0x0C to the control word and leaves the 0x0101 that was there.
  EXPECT_EQ(entities[6]->control_word, 0x010D);

  // Shortens the wait from 240 frames to its last one, so that a single update ends it.
  EffectState->paired_timers[0] = 1;
  UpdatePairedMovers();
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(3, 20));
  EXPECT_EQ(entities[6]->life_flags, 0);

  moves.clear();
  draws = {0};  // 720
  drawn = 0;
  for (i32 frame = 0; frame < 20; ++frame) UpdatePairedMovers();
  EXPECT_EQ(moves.size(), 40u);
  EXPECT_EQ(moves[0], std::tuple(0, 1.0f, 0.0f));  // crosswise on the way back
  EXPECT_EQ(moves[1], std::tuple(1, 0.0f, 2.0f));
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(0, 720));
}

// The distance test is strict, 99.99 being near and 100 not. The z test works by itself: at x 1000
// a marker at z 4.5 still counts as near to a player at z 5.
TEST_F(PairedMovers, NearMeansWithin100OrTheMarkerBelowThePlayersZ) {
  struct Case {
    double marker_x, marker_z, player_z;
    bool near;
  };
  const Case cases[] = {
      {100, 0, 0, false},  // exactly 100 away
      {99.99, 0, 0, true},
      {1000, 5, 5, false},   // level: not near
      {1000, 4.5, 5, true},  // below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker_x + c.marker_z);
    markers[6]->position->x = GuestFloat(c.marker_x);
    markers[6]->position->z = GuestFloat(c.marker_z);
    PlayerRecords[0]->position->z = GuestFloat(c.player_z);
    // A rest with 5 frames left tells the outcomes apart: a near player starts it anew at 720, and
    // otherwise it counts down to 4.
    Put(0, 5);
    draws = {0};
    drawn = 0;
    UpdatePairedMovers();
    EXPECT_EQ(std::tuple(State(), Timer()), c.near ? std::tuple(0, 720) : std::tuple(0, 4));
  }
}

// The timer of state 1 holds the moves still to make, so the moves made are 20 minus the timer: 20
// left gives 0 to undo. A pair waiting in state 2 has gone the whole way and gets the full 20.
TEST_F(PairedMovers, NearTurnsAMovingPairBackAfterAsManyMovesAsItMadeOut) {
  markers[6]->position->x = 0.0f;  // near
  Put(1, 20);                      // no move out made yet
  draws = {0};
  UpdatePairedMovers();
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(3, 0));
  UpdatePairedMovers();  // nothing to move back
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(0, 720));
  EXPECT_THAT(moves, IsEmpty());

  Put(1, 0);  // out of moves: left as it is
  UpdatePairedMovers();
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(3, 0));
  Put(2, 300);
  UpdatePairedMovers();
  EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(3, 20));
}

// The new timer is 20 minus the old one, and one move follows in the same frame: 5 becomes 15 and
// then 14, 12 becomes 8 and then 7. A resting pair starts with the full 20 and shows 19. A waiting
// pair retires on the spot, and in state 4 the slot retires in the frame that leaves the timer at
// 0.
TEST_F(PairedMovers, ASpentPairMakesItsLastMoveOutOrStopsWhereItIs) {
  struct Case {
    i8 state;
    i32 timer;
    i8 state_after;
    i32 timer_after;
    size_t moves;
    i8 retired;
  };
  const Case cases[] = {
      {0, 300, 4, 19, 2, 0}, {1, 5, 4, 14, 2, 0}, {3, 12, 4, 7, 2, 0}, {2, 300, 2, 300, 0, 1},
      {4, 1, 4, 0, 2, 1},    {4, 0, 4, 0, 0, 1},  {7, 3, 7, 3, 0, 0},  // no handler
  };
  entities[6]->hit_points = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 1000 + c.timer);
    Put(c.state, c.timer);
    EffectScratch->paired_retired[0] = 0;
    moves.clear();
    UpdatePairedMovers();
    EXPECT_EQ(std::tuple(State(), Timer()), std::tuple(c.state_after, c.timer_after));
    EXPECT_EQ(moves.size(), c.moves);
    EXPECT_EQ(EffectScratch->paired_retired[0], c.retired);
    // The last move uses the steps of the way out, mover 0 by the second one, even for a pair
    // caught on its way back.
    if (c.moves) EXPECT_EQ(moves[0], std::tuple(0, 0.0f, 2.0f));
  }
  moves.clear();
  UpdatePairedMovers();  // retired: skipped for good
  UpdatePairedMovers();
  EXPECT_THAT(moves, IsEmpty());
}

TEST_F(PairedMovers, AllSlotsRunInOrderEachWithItsOwnPairAndMarker) {
  for (i32 i = 0; i < 24; ++i) {
    EffectScratch->paired_retired[i] = 0;
    // One move left in state 4 makes a slot move both its objects and retire within this single
    // update, so 24 slots give 48 moves. The object indices then rise from 0 to 47 in slot order.
    EffectScratch->paired_states[i] = 4;
    EffectState->paired_timers[i] = 1;
  }
  UpdatePairedMovers();
  ASSERT_EQ(moves.size(), 48u);
  for (i32 i = 0; i < 48; ++i) EXPECT_EQ(std::get<0>(moves[i]), i);
  for (i32 i = 0; i < 24; ++i) EXPECT_EQ(EffectScratch->paired_retired[i], 1);
}

// A handler address that belongs to another routine is called once and ends the scan, so slot 1
// keeps its timer of 5 although it is ready to run. An address within the updating routine that
// matches none of the five handlers stops the run with a message instead.
TEST_F(PairedMovers, AStateTableWordOutsideTheRoutineEndsTheScanThroughThatRoutine) {
  const auto& other = Stub(ClearEffectScratchBlock);
  const u32 word = ClearEffectScratchBlock.pc;
  Plant(Ptr<void>(0x4CA250 + 4 * 4),
        std::vector<u8>{u8(word), u8(word >> 8), u8(word >> 16), u8(word >> 24)});
  EffectScratch->paired_retired[1] = 0;
  EffectScratch->paired_states[0] = 4;
  EffectScratch->paired_states[1] = 4;
  EffectState->paired_timers[1] = 5;
  UpdatePairedMovers();
  EXPECT_EQ(other.size(), 1u);
  EXPECT_EQ(EffectState->paired_timers[1], 5);  // the next slot is not reached

  Plant(Ptr<void>(0x4CA250 + 4 * 4), std::vector<u8>{0xE0, 0x0B, 0x17, 0x00});  // inside
  EXPECT_THAT(StopTextOf([] { UpdatePairedMovers(); }), testing::HasSubstr("no known case"));
}

}  // namespace
}  // namespace lifted
