// The marker frames of a machine's models, against a stubbed marker lookup.

#include "lifted/library/soft_float/routines.h"
#include "lifted/machine/movement/routines.h"
#include "lifted/records/machine.h"
#include "lifted/render/models/routines.h"
#include "lifted/render/objects/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using V = std::vector<float>;

// Checks how frames are built for a model's markers: the basis made from a direction, then the
// frame of one marker, then the whole set of a machine. The marker lookups and, for the whole set,
// the single-frame builders are stubbed, so the tests decide which markers exist. A frame is a
// matrix plus a pointer to the node matrix it hangs from, and both matter even when a marker is
// not found.
class Markers : public GameTest {
 public:
  Markers() {
    for (i32 i = 0; i < 4; ++i) IdentityMatrix->rows[i]->lanes[i] = GuestFloat(1);
    // Up is -y. The 0.99 below bounds the cosine between up and the wanted direction; beyond it
    // the two count as parallel.
    PlantFloats(Ptr<Vec4>(0x447FA0), {0, -1, 0, 0});
    Ptr<F64>(0x4C9E40)[0] = GuestDouble(0.99);
    model->parts = New<ModelPart>(4);
  }
  V Row(Ptr<PoseElement> frame, i32 row) { return HostFloats(&frame->frame->rows[row]); }

  Ptr<ModelRecord> model = New<ModelRecord>();
  Ptr<PoseElement> frame = New<PoseElement>();
};

TEST_F(Markers, TheBasisTakesUpSquareToTheDirectionOrZWhenTheyAreNearlyParallel) {
  const Ptr<Matrix4> m = New<Matrix4>();
  BuildBasisFromDirection(m, NewVector(1, 0, 0, 0));
  EXPECT_THAT(HostFloats(m, 16), ElementsAre(0, 0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1));
  // Here the dot product with up is 1, and -1 in the next case, so the second row is taken along z
  // instead. The first row is the cross product of the other two: (0, 0, -1) x (0, -1, 0) = (-1,
  // 0, 0).
  BuildBasisFromDirection(m, NewVector(0, -1, 0, 0));
  EXPECT_THAT(HostFloats(m, 12), ElementsAre(-1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0));
  BuildBasisFromDirection(m, NewVector(0, 1, 0, 0));
  EXPECT_THAT(HostFloats(m, 12), ElementsAre(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0));
}

TEST_F(Markers, AFrameFacesAgainstItsMarkerUnderItsPartsMatrixOrFallsBackToPart0) {
  // The stub reads this by reference, so changing it below changes the part the next lookup
  // reports; -1 means no marker.
  i32 part = 2;
  Stub(GetPartBoundsPoint, [&](F32 marker, F32, F32, Ptr<Vec4> point, Ptr<Vec4> direction,
                               Ptr<ModelRecord>, Ptr<ShapeEntry>) {
    EXPECT_EQ(HostFloat(marker), 12.0f);
    point->Set(GuestFloat(4), GuestFloat(5), GuestFloat(6), GuestFloat(1));
    direction->Set(GuestFloat(-1), GuestFloat(0), GuestFloat(0), GuestFloat(7));
    return part;
  });
  EXPECT_EQ(BuildMarkerFrame(frame, model, 0, GuestFloat(12)), 1);
  EXPECT_EQ(frame->node_matrix, &(model->parts.Load() + 2)->node_matrix);
  // Row 2 is the marker's direction negated, and the 7 in its fourth lane does not come through.
  EXPECT_EQ(Row(frame, 2), (V{1, 0, 0, 0}));
  EXPECT_EQ(Row(frame, 3), (V{4, 5, 6, 1}));
  EXPECT_EQ(BuildMarkerFramePart(frame, model, 0, GuestFloat(12)), 2);
  // From BuildMarkerFramePart a result of 0 can mean part 0 or nothing found, unlike
  // BuildMarkerFrame, which gives 1 for a marker on part 0 too.
  part = 0;
  EXPECT_EQ(BuildMarkerFramePart(frame, model, 0, GuestFloat(12)), 0);

  part = -1;
  EXPECT_EQ(BuildMarkerFrame(frame, model, 1, GuestFloat(12)), 0);
  EXPECT_EQ(frame->node_matrix, &model->parts->node_matrix);
  EXPECT_EQ(HostFloats(&frame->frame, 16), HostFloats(IdentityMatrix, 16));
  // No model: the identity under the identity, or nothing at all without the fallback.
  EXPECT_EQ(BuildMarkerFramePart(frame, nullptr, 1, GuestFloat(12)), 0);
  EXPECT_EQ(frame->node_matrix, Ptr<Matrix4>(IdentityMatrix));
  frame->node_matrix = nullptr;
  EXPECT_EQ(BuildMarkerFrame(frame, nullptr, 0, GuestFloat(12)), 0);
  EXPECT_EQ(frame->node_matrix, nullptr);
}

TEST_F(Markers, AMachinesFramesComeFromItsMarkersAndCountWhatWasFound) {
  const Ptr<MachineRecord> machine = PlayerRecords[0];
  const Ptr<ObjectRecord> object = New<ObjectRecord>(), second = New<ObjectRecord>();
  machine->object = object;
  machine->attached_objects[4] = second;
  const Ptr<u8> mounting = New<u8>(0x90);
  machine->spec->mounting_part = mounting;
  machine->spec->marker5_number = 9;
  machine->spec->shares_effect_vectors = 1;
  for (i32 k = 0; k < 24; ++k) {
    for (i32 i = 0; i < 16; ++i) {
      (machine->pose_elements + k)->frame->rows[i / 4]->lanes[i % 4] = GuestFloat(50 + i);
    }
  }
  std::vector<std::tuple<i32, u32, i32>> built;  // frame, model, marker
  const auto record = [&](Ptr<PoseElement> f, Ptr<ModelRecord> m, i32 fallback, F32 marker) {
    EXPECT_EQ(fallback, 1);
    const i32 number = Trunc(marker);
    built.emplace_back((f - Ptr<PoseElement>(machine->pose_elements)), m.address, number);
    return number;
  };
  Stub(BuildMarkerFrame, [&](Ptr<PoseElement> f, Ptr<ModelRecord> m, i32 fallback, F32 marker) {
    const i32 number = record(f, m, fallback, marker);
    // With 74 and 76 missing, four of the six markers from 72 to 77 remain, and the first two
    // group counts come out as 2 each.
    return number == 74 || number == 76 ? 0 : 1;
  });
  Stub(BuildMarkerFramePart, [&](Ptr<PoseElement> f, Ptr<ModelRecord> m, i32 fallback, F32 marker) {
    const i32 number = record(f, m, fallback, marker);
    // 100 gives 0 and 101 gives 3, so the third group counts one. 0x105 is kept in a single byte
    // and becomes 5.
    return number == 100 ? 0 : number == 101 ? 3 : number == 78 ? 0x105 : 1;
  });
  BuildMachineMarkerFrames(machine);
  std::vector<i32> markers;
  for (const auto& [k, m, number] : built) markers.push_back(number);
  EXPECT_EQ(markers, (std::vector<i32>{0,  2,  4,  6,  8,  9,  61,  63,  64, 65, 66, 69,
                                       72, 73, 74, 75, 76, 77, 100, 101, 78, 79, 12}));
  // Build order is not frame order: marker 100 is built before 78 but goes into frame 20, and 78
  // into frame 18.
  EXPECT_EQ(std::get<0>(built[18]), 20);
  EXPECT_EQ(std::get<0>(built[20]), 18);
  EXPECT_EQ(std::get<1>(built.back()), second.address);
  EXPECT_EQ(machine->joint_group2_count, 2);
  EXPECT_EQ(machine->joint_group1_count, 2);
  EXPECT_EQ(machine->joint_group3_count, 1);
  EXPECT_THAT(HostBytes(machine->marker_parts, 4), ElementsAre(5, 1, 0, 3));
  for (const i32 k : {0, 1, 4, 5, 22, 23}) {
    EXPECT_EQ(HostFloats(&(machine->pose_elements + k)->frame, 12), HostFloats(IdentityMatrix, 12));
    // Only the first three rows are reset to the identity; the position row keeps the planted 62
    // to 65.
    EXPECT_EQ(Row(machine->pose_elements + k, 3), (V{62, 63, 64, 65}));
  }
  EXPECT_EQ(Row(machine->pose_elements + 2, 0), (V{50, 51, 52, 53}));

  // Both arm markers from the machine's own model.
  mounting[0x88] = 2;
  built.clear();
  BuildMachineMarkerFrames(machine);
  // With 2 in that mounting byte one marker more is built, 24 against 23, and the last comes from
  // the machine's own object instead of the attached one.
  EXPECT_EQ(built.size(), 24u);
  EXPECT_EQ(std::get<1>(built.back()), object.address);
  EXPECT_EQ(std::get<0>(built.back()), 23);
}

}  // namespace
}  // namespace lifted
