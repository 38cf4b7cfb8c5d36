// The machine view's draw dispatch over a planted table of sub-screen routines.

#include "lifted/menu/machine_view/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Routines to plant in the screen table and stub. Their distinct addresses let the recorded calls
// be told apart by pc.
PENDING(0x0EE000, 0, i32, PlantedDraw)
PENDING(0x0EE100, 0, i32, PlantedOverlay)
PENDING(0x0EE200, 0, i32, OtherDraw)

class DispatchTest : public GameTest {
 protected:
  Ptr<MachineViewWork> work = New<MachineViewWork>();
  DispatchTest() {
    // The dispatch reaches its state through this global, so it has to point at the fields the
    // tests change.
    MachineViewWorkPointer = work;
    MachineViewScreenTable[2]->draw = PlantedDraw;
    MachineViewScreenTable[2]->draw_overlay = PlantedOverlay;
    // Entry 1 gets a different routine, so a dispatch that picked the wrong entry would not return
    // the planted 5 or 6.
    MachineViewScreenTable[1]->draw = OtherDraw;
    Stub(PlantedDraw, [] { return 5; });
    Stub(PlantedOverlay, [] { return 6; });
    Stub(OtherDraw);
  }
};

TEST_F(DispatchTest, TheRunningSubScreenDrawsOrOverlaysOnceItIsSetUp) {
  work->current_screen = 2;
  work->setup_done = 1;
  work->load_started = 1;
  EXPECT_EQ(MachineViewDraw(0, 3), 5);
  EXPECT_EQ(MachineViewDraw(2, 4), 6);  // any other pass is the overlay
  EXPECT_EQ(u32{MachineViewLineOffset}, 4u);
  ASSERT_EQ(stub_calls().size(), 2u);
  EXPECT_EQ(stub_calls()[0].pc, PlantedDraw.pc);
  EXPECT_EQ(stub_calls()[1].pc, PlantedOverlay.pc);
}

TEST_F(DispatchTest, NothingIsDrawnWhileNoSubScreenIsSetUpButTheOffsetIsKept) {
  struct Case {
    u8 screen, setup_done, load_started;
  };
  // Each case breaks just one of the three conditions: no screen chosen, set-up not done, load not
  // started. The offset is cleared before each call, so the 9 found afterwards was written by that
  // call even though it returned 0.
  for (const Case& c : {Case{0, 1, 1}, Case{2, 0, 1}, Case{2, 1, 0}}) {
    work->current_screen = c.screen;
    work->setup_done = c.setup_done;
    work->load_started = c.load_started;
    MachineViewLineOffset = 0;
    EXPECT_EQ(MachineViewDraw(0, 9), 0);
    EXPECT_EQ(u32{MachineViewLineOffset}, 9u);
  }
  EXPECT_THAT(stub_calls(), IsEmpty());
}

}  // namespace
}  // namespace lifted
