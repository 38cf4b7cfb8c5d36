// The scene's shadows and the off-screen view: silhouette matrices, the flat shadows' chains, the
// machines' silhouette chains and the shadow pass's choice of machines and receivers.

#include "lifted/collision/pass/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/object.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/decals/routines.h"
#include "lifted/render/entries/routines.h"
#include "lifted/render/environments/routines.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/machine_assets/routines.h"
#include "lifted/system/vectors/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Covers the routines behind the scene's shadows, from silhouette matrices and chain building to
// the choice of what is drawn, and the off-screen view's pass. The chain tests read the written
// words back and compare tags, matrix references and packet addresses; the drawing tests record
// the arguments given to stubs instead. A shadow is built from two models together: the drawn one
// gives the parts, their marks and the animation, and its second or auxiliary model gives the
// shapes, packets and output matrices. Tests that build at ModelChainCursor count their addresses
// from its value before the call.
class SceneShadows : public GameTest {
 protected:
  SceneShadows() {
    CurrentMission = NewBytes(64).As<MissionHeader>();
    ModelChainCursor = NewBytes(0x2000).As<u8>() + 0x100;
  }

  static std::vector<u32> Words(Ptr<void> at, u32 count = 4) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(at.As<u32>()[i]);
    return words;
  }

  // Fills only track table 0 and leaves the current animation unset, in zeroed memory.
  Ptr<AnimationState> NewAnimation(std::vector<u8> shapes) {
    const Ptr<AnimationState> animation = NewBytes(0x300).As<AnimationState>();
    const Ptr<AnimationTrack> tracks = New<AnimationTrack>(static_cast<u32>(shapes.size()));
    for (u32 i = 0; i < shapes.size(); ++i) tracks[i]->node_id = shapes[i];
    animation->track_table[0] = tracks;
    return animation;
  }
};

TEST_F(SceneShadows, ASilhouetteStandsAtTheOriginOfThePlaneSeventyUp) {
  PlantFloats(MachineObjects[1]->position, {100, 5, -40, 1});
  MachineObjects[1]->part_count = 1;
  MachineObjects[1]->parts = New<ModelPart>();
  // The translation (103, 12, -41, 9) less the machine's x and z of 100 and -40 gives 3 and -1.
  // The height is replaced by 70 whatever it was, and the last component, 9, passes through.
  PlantFloats(MachineObjects[1]->parts->node_matrix,
              {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 103, 12, -41, 9});
  SecondBodyModels[1]->parts = New<ModelPart>();
  MachineSubModels[3][1]->part_count = 0;  // an empty slot leaves its silhouette alone
  SecondSubModels[3][1]->parts = New<ModelPart>();
  // A marker value: it survives only if the slot with no parts is skipped before its matrix is
  // written.
  SecondSubModels[3][1]->parts->draw_matrix->rows[0]->x = 77.0f;
  BuildShadowPartMatrices(1);
  EXPECT_EQ(HostFloats(SecondBodyModels[1]->parts->draw_matrix->rows[1]),
            (std::vector<float>{5, 6, 7, 8}));
  EXPECT_EQ(HostFloats(SecondBodyModels[1]->parts->draw_matrix->translation),
            (std::vector<float>{3, 70, -1, 9}));
  EXPECT_EQ(HostFloat(SecondSubModels[3][1]->parts->draw_matrix->rows[0]->x), 77.0f);
}

TEST_F(SceneShadows, TheFlatShadowsAreLinkedThroughTheBiasedFrameMatrix) {
  // The matrix's z translation is 5, and the 0.5 planted at 0x4D6E64 is added to it, giving 5.5 in
  // the copy at 0x2FC680. The camera's own matrix is the source, and the chain refers to the copy.
  PlantFloats(CameraMatrixOfFrame, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1});
  PlantFloats(Ptr<void>(0x4D6E64), {0.5});
  const Ptr<ObjectRecord> pool = New<ObjectRecord>(3);
  const Ptr<ModelRecord> auxes = New<ModelRecord>(3);
  ObjectPools[2] = pool, EntityAuxRecords = auxes;
  CurrentMission->entity_count = 3;
  for (i32 k = 0; k < 3; ++k) {
    const Ptr<ObjectRecord> object = pool + k;
    const Ptr<ModelRecord> aux = auxes + k;
    object->part_count = 2;
    object->parts = New<ModelPart>(2);
    object->animation = NewAnimation({255, 1});
    object->shadow_plane_y = 3.0f;
    PlantFloats(object->parts[1]->node_matrix,
                {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    aux->parts = New<ModelPart>(2);
    aux->shape_count = 2;
    aux->packet_base = Ptr<void>(0x900000);
    aux->shapes = New<ShapeEntry>(2);
    aux->shapes.Load()[1]->packet_word = 0x400;
    aux->chain_start = NewBytes(0x100).As<DmaTagRecord>();
    // Starts and tails must exist beforehand, since this builder fills in chains already laid out.
    // A head of 48 bytes and one entry of 64 make 112, so the tail is the eighth tag, index 7.
    aux->chain_tail = aux->chain_start.Load() + 7;
  }
  (pool + 1)->flags = 0x0080;
  (pool + 2)->parts.Load()[1]->left_out = 1;
  BuildPlanarShadowChains();
  EXPECT_EQ(HostFloat(Ptr<Matrix4>(0x2FC680)->translation->z), 5.5f);
  EXPECT_EQ(ObjectChainLinkD.Load(), auxes->chain_start.Load());
  const Ptr<u32> head = auxes->chain_start.As<u32>();
  // These twelve words fill the 48-byte head that BuildEntityAuxModelChains leaves untouched. Its
  // last tag refers to four quadwords, one matrix, at 0x2FC680.
  EXPECT_THAT(Words(head, 12),
              ElementsAre(0x10000001, 0, 0, 0, 0, 0, 0, 0x6C040000, 0x30000004, 0x2FC680, 0, 0));
  // Part 0 has no shape: part 1 takes the first entry, and the third object's is left out.
  EXPECT_THAT(Words(head + 12 + 12), ElementsAre(0x50000000, 0x900000 + 0x400 - 96 * 2 - 16, 0, 0));
  // The left-out part keeps its entry, but an empty tag that transfers nothing stands where the
  // call to its packet would be. The entry's size, and so the tail's place, stays the same.
  EXPECT_THAT(Words(auxes[2]->chain_start.As<u32>(48 + 48)), ElementsAre(0x10000000, 0, 0, 0));
  // The object with flag 0x0080 is passed over: the first tail leads straight to the third chain,
  // and only the last one gets an END tag.
  EXPECT_THAT(Words(auxes->chain_tail),
              ElementsAre(0x20000000, auxes[2]->chain_start.Load().address, 0, 0));
  EXPECT_THAT(Words(auxes[2]->chain_tail), ElementsAre(0x70000000, 0, 0, 0));
  // Flattening clears the second row and the y of the other two axes, then sets the translation's
  // y to the plane height, 3. The x and z components stay as they were.
  EXPECT_EQ(HostFloats(auxes->parts.Load()[1]->draw_matrix, 16),
            (std::vector<float>{1, 0, 3, 4, 0, 0, 0, 0, 9, 0, 11, 12, 13, 3, 15, 16}));
}

TEST_F(SceneShadows, AMachinesSilhouetteChainHasOneEndAfterItsUsedSlots) {
  StubPending();
  const auto& readied = Stub(RecolourModelPacketSolid);
  for (i32 c = 0; c < 6; ++c) Ptr<u32>(0x4C9C20)[c] = 0x135FD0 + 0x1C * c - (c == 2 ? 4 : 0);
  PlantFloats(IdentityMatrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  MachineCount = 1;
  const Ptr<ModelRecord> body = &MachineObjects[0];
  body->part_count = 2;
  body->parts = New<ModelPart>(2);
  body->parts.Load()[1]->left_out = 1;
  body->animation = NewAnimation({0, 1});
  SecondBodyModels[0]->parts = New<ModelPart>(2);
  SecondBodyModels[0]->shapes = New<ShapeEntry>(2);
  SecondBodyModels[0]->shapes.Load()[1]->packet_word = 0x777000;
  // Only slots 2 and 4 have parts, and their entries must still follow the body's directly.
  // Counts, parts and animation go on the drawn sub-model, shapes and packet base on its second
  // model.
  for (const i32 c : {2, 4}) {
    MachineSubModels[c][0]->part_count = 1;
    MachineSubModels[c][0]->parts = New<ModelPart>();
    MachineSubModels[c][0]->animation = NewAnimation({0});
    SecondSubModels[c][0]->shape_count = 1;
    SecondSubModels[c][0]->packet_base = Ptr<void>(0x800000);
    SecondSubModels[c][0]->shapes = New<ShapeEntry>();
    SecondSubModels[c][0]->shapes->packet_word = 0x200 + c;
  }
  const Ptr<u8> h = ModelChainCursor;
  BuildMachineShadowChains();
  // The chain starts one tag past the old cursor, and its address is stored per machine for
  // DrawSceneShadows to kick.
  EXPECT_EQ(MachineShadowChains[0].Load(), (h + 16).As<DmaTagRecord>());
  const Ptr<u32> chain = (h + 16).As<u32>();
  // The chain is counted in words: a head of 12, then 16 for each entry. The matrix reference is
  // at word 8 of an entry and the packet call at word 12.
  EXPECT_THAT(Words(chain + 8), ElementsAre(0x30000004, 0x2FC080, 0, 0));
  // The body's second part is left out, so its entry refers to the block at 0x2E9D00 instead of
  // the part's own matrix.
  EXPECT_THAT(Words(chain + 12 + 16 + 8), ElementsAre(0x30000004, 0x2E9D00, 0, 0));
  // The body's packet word is used as an address unchanged, while the sub-models' words below are
  // rebased by 96 bytes for their single shape and 16 more.
  EXPECT_THAT(Words(chain + 12 + 16 + 12), ElementsAre(0x50000000, 0x777000, 0, 0));
  EXPECT_THAT(Words(chain + 12 + 32 + 12),
              ElementsAre(0x50000000, 0x800000 + 0x202 - 96 - 16, 0, 0));
  EXPECT_THAT(Words(chain + 12 + 48 + 12),
              ElementsAre(0x50000000, 0x800000 + 0x204 - 96 - 16, 0, 0));
  EXPECT_THAT(Words(chain + 12 + 64), ElementsAre(0x70000000, 0, 0, 0));
  // The cursor moves past the END tag, so the next chain cannot overwrite it.
  EXPECT_EQ(ModelChainCursor.Load(), (chain + 12 + 64 + 4).As<u8>());
  // One call for the body and one for each used slot; the four empty slots add none.
  EXPECT_EQ(readied.size(), 3u);
}

TEST_F(SceneShadows, OnlyMachinesNearTheScreenCastASilhouetteOntoWhatTheyStandOn) {
  StubAllBut(DrawSceneShadows, VectorCopy);
  const auto& decals = Stub(DrawMachineDecal);
  const auto& kicks = Stub(KickVif1Chain);
  i32 projected_x = 0;
  // The stub reads projected_x by reference, so the loop below moves the machine on screen without
  // stubbing again.
  Stub(ProjectToScreen,
       [&](Ptr<Vec4>, Ptr<IntVec4> screen) { screen->x = projected_x, screen->y = 0x8000; });
  // Zero lets each receiver through the distance test, which leaves the height band as the only
  // thing that separates them.
  Stub(OutsideRadiusXZ, [](Ptr<ObjectRecord>, Ptr<Vec4>, F32) { return 0; });
  MachineCount = 1, PadPlayerCount = 1;
  const Ptr<ObjectRecord> machine = &MachineObjects[0];
  machine->shadow_plane_y = 50.0f;
  machine->ground = New<ObjectRecord>();
  const Ptr<ObjectRecord> low = New<ObjectRecord>(), high = New<ObjectRecord>(),
                          apart = New<ObjectRecord>();
  // The band reaches 10 either side of the plane at 50, ends included: 40 and 60 still count, 60.5
  // does not.
  low->highest_y = 40.0f, low->lowest_y = 0.0f;       // touches the band at its end
  high->lowest_y = 60.0f, high->highest_y = 90.0f;    // so does this one
  apart->lowest_y = 60.5f, apart->highest_y = 90.0f;  // this one does not
  std::vector<Ptr<ObjectRecord>> receivers = {low, high, apart};
  Ptr<u32> node = NewBytes(64).As<u32>();
  // The receivers hang from the ground object's word at 0x154 as a linked list. A node's first
  // word is the next node's address, zero at the end, and its second word is the receiver.
  machine->ground.As<u32>(0x154)[0] = node.address;
  for (size_t r = 0; r < receivers.size(); ++r) {
    receivers[r]->draw_record = New<ObjectDrawRecord>();
    const Ptr<u32> next = r + 1 < receivers.size() ? NewBytes(16).As<u32>() : Ptr<u32>(nullptr);
    node[0] = next.address, node[1] = receivers[r].address;
    node = next;
  }
  MachineShadowChains[0] = Ptr<DmaTagRecord>(0x654320);
  // Just one of the three passes may draw: 0xE000 is inside the horizontal limits, 0x5FFF and
  // 0xE001 are outside. Hence two decals and a single kick for three calls.
  for (const i32 x : {0x5FFF, 0xE001, 0xE000}) {
    projected_x = x;
    DrawSceneShadows(1);
  }
  ASSERT_EQ(decals.size(), 2u);
  EXPECT_EQ(std::get<0>(decals[0]), low);
  EXPECT_EQ(std::get<0>(decals[1]), high);
  EXPECT_EQ(std::get<4>(decals[1]), F32(1000.0f));
  EXPECT_THAT(kicks, ElementsAre(std::tuple{Ptr<void>(0x654320)}));

  // The log is emptied first, so that the check proves an argument of 0 returns without reaching a
  // single stub.
  ForgetStubCalls();
  DrawSceneShadows(0);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(SceneShadows, TheOffScreenViewUsesTheSelectedCameraAndPutsTheSceneDepthBack) {
  StubAllBut(RenderPass);
  const auto& angles_x = Stub(Vu0MatrixRotateX);
  const auto& depths = Stub(SetZBuffer);
  const auto& targets = Stub(SetDrawTarget);
  // Each view number is paired with the camera record it must select. The angle is planted at 0x20
  // in that record, and the pass has to rotate by its negative.
  for (const auto& [view, record] : {std::pair{1, 0x2FC900u}, {3, 0x2FCC00u}}) {
    GameModeFlags->view = view;
    Ptr<Vec4>(record + 0x20)->x = GuestFloat(0.5);
    RenderPass();
  }
  EXPECT_EQ(std::get<2>(angles_x[0]), F32(-0.5f));
  EXPECT_EQ(std::get<2>(angles_x[1]), F32(-0.5f));
  // The last depth setting must be 140 again after the pass has worked with 478; otherwise later
  // drawing would use the off-screen depth buffer.
  EXPECT_EQ(std::get<0>(depths.back()), 140);
  EXPECT_EQ(std::get<0>(depths[0]), 478);
  EXPECT_EQ(std::get<3>(targets[0]), 0x3BC0);
  EXPECT_EQ(std::get<4>(targets[0]), 1);
  // A GIF tag for two register writes, each a value followed by its register number: 0x51000 to
  // 0x47, then 0 to 0x08.
  EXPECT_THAT(Words(Ptr<void>(0x1C1B430), 12),
              ElementsAre(0x8002, 0x10004000, 14, 0, 0x51000, 0, 0x47, 0, 0, 0, 0x08, 0));
  EXPECT_EQ(StubCallNames().back(), "RestoreDrawEnv");
}

}  // namespace
}  // namespace lifted
