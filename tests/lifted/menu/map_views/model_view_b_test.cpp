// Model view B through the menu slot protocol: created into slot 101, pulsing while shown, fading
// and finishing once the screen leaves, and drawn by the model views' call sequence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/map_views/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Runs model view B on a fresh record with planted steps, calling its creator, update, draw and
// release routines directly, as the menu's slot would.
class ModelViewB : public GameTest {
 protected:
  ModelViewB() {
    ModelViewBPointer = New<ModelViewBRecord>();
    SpotScreenWorkPointer = New<SpotScreenWork>();
    MenuHeapData3105 = Ptr<void>(0x1500000);
    // Steps that do not divide the pulse's limit of 80 evenly, so that the tests meet the clamping
    // at both ends.
    ModelViewBPulseStep = 30.0f;
    ModelViewBFadeStep = 25.0f;
    // An entry's address is the pack's plus its number, so the mesh pointer tells which entry was
    // asked for.
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 entry) { return pack.As<void>(entry); });
  }
  static Ptr<ModelViewBRecord> View() { return ModelViewBPointer; }
  void Create() {
    const Ptr<Vec4> position = NewVector(1, 2, 3, 4);
    const Ptr<Vec4> angles = NewVector(0.5, 0.25, 0.125, 9);
    CreateModelViewB(position, angles);
  }
  // Runs the given number of updates and returns the colour's w after each. It goes on from the
  // view's present state, so calls can be chained within a phase.
  static std::vector<float> Intensities(i32 updates) {
    std::vector<float> levels;
    for (i32 i = 0; i < updates; ++i) {
      UpdateModelViewB(101);
      levels.push_back(HostFloat(View()->colour->w));
    }
    return levels;
  }
};

TEST_F(ModelViewB, TheCreatorTakesSlot101AndStartsTheViewAfresh) {
  // Leftovers of an earlier view: the counters must be cleared, while the alpha word keeps the
  // bits that the creator does not set.
  View()->alpha = 0xABCD'0000'1234'56FFull;
  View()->exit_frames = 12;
  View()->finished = 1;
  SpotScreenWorkPointer->available_entries = 3;
  SpotScreenWorkPointer->marked_rows = 3;
  Create();
  EXPECT_EQ(MenuSlotTables->updates[101].Load().pc, 0x21DF00u);
  EXPECT_EQ(MenuSlotTables->draws[101].Load().pc, 0x21E008u);
  EXPECT_EQ(MenuSlotTables->finals[101].Load().pc, 0x21E150u);
  EXPECT_EQ(View()->slot, 101);
  EXPECT_EQ(View()->exit_frames, 0);
  EXPECT_EQ(View()->finished, 0);
  EXPECT_EQ(View()->mesh.Load().address, 0x1500000u + 19);
  EXPECT_THAT(HostFloats(View()->position), ElementsAre(1, 2, 3, 5));  // w is the caller's + 1
  EXPECT_THAT(HostFloats(View()->angles), ElementsAre(0.5f, 0.25f, 0.125f, 9));
  EXPECT_THAT(HostFloats(View()->colour), ElementsAre(100, 80, 200, 0));
  EXPECT_EQ(View()->alpha, 0xABCD'0000'1234'5648ull);  // only the blend and FIX bytes change
  EXPECT_THAT(HostFloats(View()->first.As<void>(), 16),
              ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0));

  // The colour depends on the two counts: 3 marked of 3 available gave 100, 80, 200 above, and 2
  // of 3 gives the other one.
  SpotScreenWorkPointer->marked_rows = 2;
  Create();
  EXPECT_THAT(HostFloats(View()->colour, 3), ElementsAre(80, 200, 100));
}

TEST_F(ModelViewB, WithSlot101TakenNothingIsRegisteredAndTheRecordSaysSo) {
  // A draw routine alone is enough to make the slot count as taken.
  MenuSlotTables->draws[101] = MenuSlotRoutine(0x123450);
  Create();
  EXPECT_EQ(View()->slot, -1);
  EXPECT_FALSE(MenuSlotTables->updates[101].Load());
  // The word just before the tables, where a store indexed by the slot of -1 would land.
  EXPECT_EQ((&MenuSlotTables->updates[0]).As<u32>()[-1], 0u);
  RemoveModelViewB();  // and the slot word of -1 empties nothing
  EXPECT_EQ(MenuSlotTables->draws[101].Load().pc, 0x123450u);
}

TEST_F(ModelViewB, TheIntensityPulsesBetweenZeroAndEightyTurningOnlyBeyondThem) {
  Create();
  // The third step would reach 90, so it is held at 80 and the direction turns; the sixth would
  // reach -10, so it is held at 0 and turns back.
  EXPECT_EQ(Intensities(8), (std::vector<float>{30, 60, 80, 50, 20, 0, 30, 60}));
  ModelViewBPulseStep = 40.0f;
  Create();
  // Reaching 80 exactly does not turn it.
  EXPECT_EQ(Intensities(4), (std::vector<float>{40, 80, 80, 40}));
  // 1 is falling: the third update went past 80 and turned it.
  EXPECT_EQ(View()->direction, 1);
}

TEST_F(ModelViewB, LeavingFadesItOutAndThe31stLeavingFrameLetsTheFinalPassEmptyTheSlot) {
  Create();
  Intensities(2);  // 60, still rising
  MenuLeaveRequest = 1;
  // Down by the fade step of 25 from 60, and the last step, to -15, is held at 0. The pulse's
  // direction is left as it was, still 0 for rising.
  EXPECT_EQ(Intensities(3), (std::vector<float>{35, 10, 0}));
  EXPECT_EQ(View()->direction, 0);
  Intensities(26);
  // The 3 fading updates and these 26: frames go on being counted after the intensity has reached
  // 0.
  EXPECT_EQ(View()->exit_frames, 29);
  for (i32 frame = 30; frame <= 31; ++frame) {
    SCOPED_TRACE(frame);
    UpdateModelViewB(101);
    // The release goes after the update because it waits for the finished flag, which the update
    // sets. On frame 30 it leaves the slot alone, and on frame 31 it empties it.
    ReleaseModelViewBSlot(101);
    EXPECT_EQ(View()->finished, frame == 31 ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(MenuSlotTables->draws[101].Load()), frame < 31);
  }
  EXPECT_FALSE(MenuSlotTables->updates[101].Load());
  EXPECT_FALSE(MenuSlotTables->finals[101].Load());
}

TEST_F(ModelViewB, TheFrameCounterStopsAtAHundredThousand) {
  Create();
  View()->frames = 99999;
  UpdateModelViewB(101);
  EXPECT_EQ(View()->frames, 100000);
  UpdateModelViewB(101);
  EXPECT_EQ(View()->frames, 100000);
}

TEST_F(ModelViewB, RemovalEmptiesTheSlotInAnyPhaseAndAStraySlotWordTouchesNoTable) {
  Create();
  // No leaving frames have run, so removal, unlike the release, does not wait for the finished
  // flag.
  RemoveModelViewB();
  EXPECT_FALSE(MenuSlotTables->updates[101].Load());
  EXPECT_FALSE(MenuSlotTables->draws[101].Load());
  EXPECT_FALSE(MenuSlotTables->finals[101].Load());
  // The word that slot 600 would select in the last of the three tables, marked to show a stray
  // store.
  const Ptr<u32> past = (&MenuSlotTables->finals[0]).As<u32>() + 600;
  *past = 7;
  View()->slot = 600;
  // Without the flag the release would do nothing, and its handling of the slot word would go
  // untested.
  View()->finished = 1;
  RemoveModelViewB();
  ReleaseModelViewBSlot(101);
  EXPECT_EQ(*past, 7u);
}

TEST_F(ModelViewB, ADrawSendsColourTestMatrixProjectionTransformAndMesh) {
  Create();
  ModelViewBNearDepth = 0.75f;
  // Stubbed only after Create, which has to fill the record for real.
  StubAllBut(DrawModelViewB);
  const auto& projections = Stub(Menu3DProjection);
  const auto& sevens = Stub(Vu1UploadAt7);
  const auto& fours = Stub(Vu1UploadAt4);
  const auto& tests = Stub(EmitGsRegisterPacket);
  const auto& meshes = Stub(DrawMenuModelMeshDirect);
  // Drops the calls recorded while the view was created, such as the mesh lookup, so that the list
  // below holds the draw's alone.
  ForgetStubCalls();
  DrawModelViewB(101);
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"Vu1UploadAt7", "EmitGsRegisterPacket", "Vu1UploadAt8",
                                      "Menu3DProjection", "MatrixMultiply", "Vu0MatrixIdentity",
                                      "Vu0MatrixRotateZyx", "Vu0MatrixTranslate", "MatrixMultiply",
                                      "MatrixMultiply", "Vu1UploadAt0", "Vu1UploadAt4",
                                      "DrawMenuModelMeshDirect"}));
  EXPECT_THAT(sevens, ElementsAre(FieldsAre(View()->colour.As<void>(), 1u, 0)));
  EXPECT_THAT(tests, ElementsAre(FieldsAre(0x47u, 0x50000u, 1u, 0u)));
  // The 0.75 is the near depth planted above, passed through to the projection.
  EXPECT_THAT(projections, ElementsAre(FieldsAre(Ptr<Matrix4>(0x45FFB0), GuestFloat(512),
                                                 GuestFloat(1), GuestFloat(0.5), GuestFloat(2048),
                                                 GuestFloat(2048), GuestFloat(1), GuestFloat(0.75),
                                                 GuestFloat(1), GuestFloat(65536))));
  // Checked first, since the lines below index the list.
  ASSERT_EQ(fours.size(), 1u);
  EXPECT_EQ(std::get<1>(fours[0]), 5u);
  EXPECT_EQ(std::get<2>(fours[0]), 1);
  // The mesh goes out with the whole alpha word that the creator prepared in the record.
  EXPECT_THAT(meshes, ElementsAre(FieldsAre(View()->mesh.Load(), View()->alpha.Load())));
}

}  // namespace
}  // namespace lifted
