/*
 * Runs the debug page that edits a mission's light sets and fog, with the drawing, saving and
 * stepping routines stubbed so that their calls are recorded. The page copies the selected entries
 * into LightingEdit in editing units, lets EditFloatEntriesNoWrap change them, and converts them
 * back into the mission. A stub in place of that editor plays the user. The last two tests leave
 * the page's fixture aside, since it stubs the very routines they run.
 */
#include "lifted/effects/mini/routines.h"
#include "lifted/flow/boot/main_data.h"
#include "lifted/flow/boot/routines.h"
#include "lifted/mission/behaviour/routines.h"
#include "lifted/mission/objects/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/pad.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/debug/routines.h"
#include "support/game/game_test.h"
#include "support/library_data/library_data.h"

namespace lifted {
namespace {

using testing::IsEmpty;

struct LightingPage : GameTest {
  LightingPage() {
    PlantLibraryData();
    CurrentMission = mission;
    // With both constants at 2, the stubbed pitch of 2 is half a turn and shows as exactly 180
    // degrees.
    HalfTurnInRadians = 2.0f;
    HalfTurnFactor = 2.0f;
    for (i32 i = 0; i < 4; ++i) IdentityMatrix->rows[i]->lanes[i] = 1.0f;
    FogEditIndex = 2;
    LightSetEditIndex = 5;
    // The stubs' call records are kept by pointer, so each test sees the calls made after this
    // point.
    steps = &Stub(StepWordValue);
    fogs = &Stub(ComputeFogCoefficients);
    Stub(DirectionToPitchYaw, [](Ptr<F32> angles, Ptr<Vec4>) {
      angles[0] = 2.0f;  // half a turn: 180 degrees
      angles[1] = 0.0f;
    });
    draws = &Stub(DrawLightDirection);
    saves = &Stub(SaveLightingTables);
    PadEdgeWords[1]->held = 0;
    PadEdgeWords[1]->up_before = 0;
  }

  // The 5 must match the LightSetEditIndex set in the constructor.
  Ptr<LightSetEntry> Lights() const { return &mission->light_sets[5]; }

  // Initialised before the constructor's body, which stores it in CurrentMission.
  const Ptr<MissionHeader> mission = NewBytes(0x72000).As<MissionHeader>();
  const Calls<u32, u32, u32, Ptr<i32>, i32, i32, i32, i32>* steps;
  const Calls<Ptr<F32>, Ptr<F32>, F32, F32, F32, F32>* fogs;
  const Calls<Ptr<Vec4>, Ptr<Vec4>>* draws;
  const Calls<Ptr<char>>* saves;
};

TEST_F(LightingPage, TheSelectedSettingsAreEditedInEditingUnitsAndWrittenBack) {
  const Ptr<LightSetEntry> lights = Lights();
  lights->colours[1]->x = 1.0f;
  // The set's w is 7 and the editing copy's is 5. Both must survive, which shows that w is copied
  // in neither direction.
  lights->colours[1]->w = 7.0f;
  lights->directions[3][0] = 9.0f;  // fourth components stay
  lights->directions[0][3] = 4.0f;  // and so does light 3
  const Ptr<FogRange> range = &mission->fog_ranges[2];
  range->near_depth = 10.0f;
  range->far_amount = 200.0f;
  mission->fog_table[2]->components->x = 33;
  // Runs in the middle of DebugEditLighting, so it can check the values on their way in and change
  // them before they are written back.
  Stub(EditFloatEntriesNoWrap, [](Ptr<void> rows, i32 count) {
    EXPECT_EQ(rows, Ptr<void>(LightingRows));
    EXPECT_EQ(count, 27);
    // Light colours are edited on a scale of 255, so 1.0 shows as 255 and the 127.5 set below goes
    // back as 0.5. The fog's colour is shown as it is stored.
    EXPECT_EQ(LightingEdit->colours[1]->x, F32(255.0f));
    EXPECT_EQ(LightingEdit->fog_components->x, F32(33.0f));
    EXPECT_EQ(LightingEdit->fog_range->far_amount, F32(200.0f));
    EXPECT_EQ(LightingEdit->angles[2][0], F32(180.0f));
    LightingEdit->colours[1]->x = 127.5f;
    // The fog colour is stored as a whole number, and the fraction is dropped: 40.75 becomes 40.
    LightingEdit->fog_components->x = 40.75f;
    LightingEdit->fog_range->near_depth = 20.0f;
    for (i32 i = 0; i < 3; ++i) LightingEdit->angles[i][0] = 0.0f;
    return 0;
  });
  LightingEdit->colours[1]->w = 5.0f;
  DebugEditLighting();
  EXPECT_EQ(lights->colours[1]->x, F32(0.5f));
  EXPECT_EQ(lights->colours[1]->w, F32(7.0f));
  EXPECT_EQ(LightingEdit->colours[1]->w, F32(5.0f));
  EXPECT_EQ(mission->fog_table[2]->components->x, 40);
  EXPECT_EQ(range->near_depth, F32(20.0f));
  // No turn at all leaves each direction on the z axis.
  for (i32 i = 0; i < 3; ++i) {
    EXPECT_EQ(lights->directions[0][i], F32(0.0f));
    // The first index is the component and the second the light, so this is the z of light i.
    EXPECT_EQ(lights->directions[2][i], F32(1.0f));
  }
  EXPECT_EQ(lights->directions[3][0], F32(9.0f));
  EXPECT_EQ(lights->directions[0][3], F32(4.0f));
  ASSERT_EQ(fogs->size(), 2u);
  // The fog is worked out twice: from the old near depth of 10 into the two "before" values, and
  // from the edited 20 into the mission's own entry.
  EXPECT_THAT((*fogs)[0], FieldsAre(Ptr<F32>(&FogOffsetBefore), Ptr<F32>(&FogScaleBefore),
                                    F32(0.0f), F32(200.0f), F32(10.0f), F32(0.0f)));
  EXPECT_THAT((*fogs)[1], FieldsAre(Ptr<F32>(&mission->fog_table[2]->offset),
                                    Ptr<F32>(&mission->fog_table[2]->scale), F32(0.0f), F32(200.0f),
                                    F32(20.0f), F32(0.0f)));
  ASSERT_EQ(draws->size(), 3u);
  // One line is drawn for each of the three lights, in that light's own colour.
  EXPECT_EQ(std::get<1>((*draws)[2]), Ptr<Vec4>(&lights->colours[2]));
  EXPECT_THAT(*saves, IsEmpty());
}

TEST_F(LightingPage, TheShoulderButtonsPickTheSettingsAndAllFourTogetherSave) {
  PlantString(LightingFileFormat, "light%02d_%d.bin");
  Match->mission = 7;
  Stub(EditFloatEntriesNoWrap);
  // All four buttons are held but only one is newly pressed, which is enough to save.
  PadEdgeWords[1]->held = 0xF00;
  PadEdgeWords[1]->up_before = 0x800;
  DebugEditLighting();
  ASSERT_EQ(steps->size(), 2u);
  // Each index has its own pair of buttons and runs from 0 to 31. The stub leaves both indices as
  // they were.
  EXPECT_THAT((*steps)[0],
              FieldsAre(0x800u, 0x800u, 0x400u, Ptr<i32>(&LightSetEditIndex), 1, 0, 31, 1));
  EXPECT_THAT((*steps)[1], FieldsAre(0x800u, 0x200u, 0x100u, Ptr<i32>(&FogEditIndex), 1, 0, 31, 1));
  ASSERT_EQ(saves->size(), 1u);
  // The mission's number fills both places in the name. The selected indices, 5 and 2, do not
  // appear in it.
  EXPECT_EQ(HostString(std::get<0>((*saves)[0])), "light07_7.bin");

  // The new press from before is still set, so the extra held button alone prevents the save.
  PadEdgeWords[1]->held = 0xF10;  // one more button: no save
  DebugEditLighting();
  EXPECT_EQ(saves->size(), 1u);
}

TEST_F(GameTest, ALightsLineRunsFromAFixedPointToItsProjectedDirection) {
  for (i32 i = 0; i < 4; ++i) {
    SceneMatrix->rows[i]->lanes[i] = 1.0f;
    ProjectionMatrix->rows[i]->lanes[i] = 16.0f;
  }
  // Replaces the 16 that the loop put there. The line's end is then 16 times the direction away
  // from the fixed point: 2.5 gives 40 and -3 gives -48.
  ProjectionMatrix->rows[3]->w = 1.0f;
  std::vector<std::vector<i32>> drawn;
  Stub(DrawFlatRectVec, [&](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> ends, u32 tag) {
    EXPECT_EQ(tag, 0x2060C000u);
    drawn.push_back({colour->r, colour->g, colour->b, colour->a, ends->first->x, ends->first->y,
                     ends->first->z, ends->second->x, ends->second->y});
  });
  // The colour is scaled by 255 without an upper limit: 0.5 gives 127 and 2 gives 510.
  DrawLightDirection(NewVector(2.5, -3, 5, 0), NewVector(1, 0.5, 2));
  // A direction straight along z has no extent on the screen, so both ends fall on the fixed
  // point.
  DrawLightDirection(NewVector(0, 0, 1, 0), NewVector(0, 0, 0));
  EXPECT_THAT(drawn, ElementsAre(ElementsAre(255, 127, 510, 128, 0x8E00 + 40, 0x8480 - 48, 0,
                                             0x8E00, 0x8480),
                                 ElementsAre(0, 0, 0, 128, 0x8E00, 0x8480, 0, 0x8E00, 0x8480)));
}

TEST_F(GameTest, TheLightingTablesAreSavedOnlyWhereTheOpenerOpens) {
  const Ptr<MissionHeader> mission = NewBytes(0x72000).As<MissionHeader>();
  CurrentMission = mission;
  i32 descriptor = -1;
  // This stub stands in as the opener. It reads `descriptor` at each call, so the later change to
  // 5 turns the failure into a success.
  const auto& opens = Stub(DebugPrint, [&](Ptr<char>) { return descriptor; });
  const auto& closes = Stub(FileIoClose);
  const auto& writes = Stub(FileIoWrite);
  const auto& flushes = Stub(FlushCache);
  const Ptr<char> name = NewString("lights.bin");
  EXPECT_EQ(SaveLightingTables(name), 0);
  // A save that fails calls the opener twice and closes the refused descriptor once, but writes
  // nothing and leaves the cache alone.
  EXPECT_EQ(opens.size(), 2u);
  EXPECT_THAT(closes, ElementsAre(FieldsAre(-1)));
  EXPECT_THAT(writes, IsEmpty());
  EXPECT_THAT(flushes, IsEmpty());

  descriptor = 5;
  EXPECT_EQ(SaveLightingTables(name), 1);
  // The three tables go out whole and in this order, which a reader of the file has to follow.
  EXPECT_THAT(writes, ElementsAre(FieldsAre(5, Ptr<void>(&mission->fog_table), 0x400),
                                  FieldsAre(5, Ptr<void>(&mission->light_sets), 0x1000),
                                  FieldsAre(5, Ptr<void>(&mission->fog_ranges), 0x200)));
  // The record still holds the -1 of the failed save. The successful one closes its descriptor
  // twice.
  EXPECT_THAT(closes, ElementsAre(FieldsAre(-1), FieldsAre(5), FieldsAre(5)));
}

}  // namespace
}  // namespace lifted
