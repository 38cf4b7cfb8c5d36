// Node queries over a made-up model of two parts: the part by id, markers in the packets and in
// the mesh records, and the angles of a part's axis.

#include <cmath>

#include "lifted/library/math/routines.h"
#include "lifted/render/animation/records.h"
#include "lifted/render/host_matrices.h"
#include "lifted/render/models/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::FloatNear;
using testing::Pointwise;

// Part 0 has one block of two vertices; part 1 blocks of one and of two. Part 1 stands at
// x = 100.
class NodeQueries : public GameTest {
 protected:
  NodeQueries() {
    PlantFloats(Ptr<void>(0x4D6E00), {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
    model->part_count = 2;
    model->parts = New<ModelPart>(2);
    PlantFloats(model->parts[0]->node_matrix, host::Flat(host::Identity()));
    PlantFloats(model->parts[1]->node_matrix, host::Flat(host::Moved(100, 0, 0)));
    model->packet_base = area;
    model->model_flags = ModelRecord::kHasDataBlock;
    entries[0]->packet_count = 1;
    entries[1]->packet_count = 2;
    const u32 counts[3] = {18, 14, 18};
    for (i32 b = 0; b < 3; ++b) Block(b)->tag_word = counts[b];
    // Markers have +0x30 above 0.5 and +0x34 below it.
    Marker(Block(0)->vertices + 1, {9, 9, 9});  // part 0: never a marker of part 1
    Marker(Block(1)->vertices + 0, {1, 2, 3});
    Marker(Block(2)->vertices + 0, {4, 5, 6});
    Marker(Block(2)->vertices + 1, {7, 8, 9});  // second in its block: the counting skips it
  }

  static void Marker(Ptr<PacketVertex> vertex, std::vector<double> at) {
    at.push_back(1);
    PlantFloats(vertex->position, at);
    PlantFloats(vertex->fourth, {1, 0, 0, 0});
  }

  Ptr<ModelPacketBlock> Block(i32 b) const {
    const i32 offsets[3] = {0, 304, 304 + 240};
    return area.As<ModelPacketBlock>(offsets[b]);
  }

  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<ShapeEntry> entries = New<ShapeEntry>(2);
  const Ptr<void> area = NewBytes(304 * 2 + 240 + 16);
  const Ptr<Vec4> out = NewVector(-1, -1, -1, 1);
};

TEST_F(NodeQueries, APartIsFoundByItsTracksNodeId) {
  EXPECT_EQ(FindPartByNodeId(model, 7), 7);  // no animations: the id is the part
  model->model_flags = ModelRecord::kAnimated;
  model->animation = New<AnimationState>();
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(2);
  model->animation->track_table[0] = tracks;
  tracks[0]->node_id = 4, tracks[1]->node_id = 9;
  EXPECT_EQ(FindPartByNodeId(model, 9), 1);
  EXPECT_EQ(FindPartByNodeId(model, 5), 0);
  EXPECT_EQ(FindPartByNodeId(model, 9 - 256), 0);
}

TEST_F(NodeQueries, PacketMarkersArePlacedByThePartsMatrix) {
  GetNodeMarkerPosition(model, 1, out, entries);
  EXPECT_THAT(HostFloats(out), ElementsAre(101, 2, 3, 1));
  GetNodeMarkerPositionAt(model, 1, out, 1, entries);
  EXPECT_THAT(HostFloats(out), ElementsAre(104, 5, 6, 1));
  const Ptr<Vec4> untouched = NewVector(-1, -1, -1, 1);
  GetNodeMarkerPositionAt(model, 1, untouched, 2, entries);
  GetNodeMarkerPositionAt(model, 1, untouched, -1, entries);
  EXPECT_THAT(HostFloats(untouched), ElementsAre(-1, -1, -1, 1));
  EXPECT_EQ(CountNodeMarkers(model, 1, entries), 2);
  EXPECT_EQ(CountNodeMarkers(model, 0, entries), 1);
  // Without a marker the caller's vector is placed all the same.
  PlantFloats(Block(0)->vertices[1]->fourth, {0, 0, 0, 0});
  GetNodeMarkerPosition(model, 0, untouched, entries);
  EXPECT_THAT(HostFloats(untouched), ElementsAre(-1, -1, -1, 1));
}

TEST_F(NodeQueries, MeshRecordMarkersComeFromTheirGroupsVectors) {
  model->model_flags = ModelRecord::kHasNodeReferences;  // the mesh records, for all three
  const Ptr<PartDataRecord> records = New<PartDataRecord>(2);
  model->part_data = records;
  const Ptr<u8> groups = NewBytes(0x200).As<u8>();
  const Ptr<Vec4> vectors = New<Vec4>(3);
  PlantFloats(vectors + 2, {1, 1, 1, 1});
  PlantFloats(vectors + 1, {2, 2, 2, 1});
  records[1]->strip_count = 2;
  records[1]->strips = groups.As<ModelStrip>();
  records[1]->positions = vectors;
  // Group 0: two matching entries (vectors 2 and 1); group 1: one (vector 1).
  *groups.As<u16>() = 2;
  const auto entry = [&](i32 at, u16 vector, std::vector<double> attributes) {
    *groups.As<u16>(at) = vector;
    PlantFloats(groups.As<void>(at + 0x10), attributes);
  };
  entry(32, 2, {1, 0, 0, 0});
  entry(64, 1, {1, 0, 0, 0});
  *groups.As<u16>(96) = 1;
  entry(128, 1, {1, 0.25, 0, 0});
  EXPECT_EQ(CountNodeMarkers(model, 1, entries), 2);
  model->model_flags = 0;
  GetNodeMarkerPosition(model, 1, out, entries);
  EXPECT_THAT(HostFloats(out), ElementsAre(101, 1, 1, 1));
  GetNodeMarkerPositionAt(model, 1, out, 1, entries);  // the next group's, not the next entry
  EXPECT_THAT(HostFloats(out), ElementsAre(102, 2, 2, 1));
}

TEST_F(NodeQueries, AnAxisGivesItsElevationAndHeading) {
  PlantFloats(Ptr<void>(0x4D6E2C), {2, 3.141592653589793, 2 * 3.141592653589793});
  const host::Rows turned = host::Product(host::Turn(0, -0.3), host::Turn(1, 0.7));
  PlantFloats(model->parts[1]->node_matrix, host::Flat(turned));
  Stub(FloatArcTangent2,
       [](F32 y, F32 x) { return GuestFloat(std::atan2(HostFloat(y), HostFloat(x))); });
  GetNodeAxisAngles(model, 1, out);
  const double wx = 2 * turned[2][0], wy = 2 * turned[2][1], wz = 2 * turned[2][2];
  EXPECT_THAT(HostFloats(out),
              Pointwise(FloatNear(1e-5f), {static_cast<float>(std::atan2(wy, std::hypot(wx, wz))),
                                           static_cast<float>(std::atan2(wx, wz)), 0.0f, 1.0f}));
}

}  // namespace
}  // namespace lifted
