// The packet editors and vertex waves over a made-up model's packet area of three blocks: one
// vertex for part 0, then none and two for part 1.

#include "lifted/records/game_mode.h"
#include "lifted/records/tables.h"
#include "lifted/render/models/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Gives every vertex the same position and third vector, so that any difference after an edit
// comes from the editor. The second and fourth vectors start at zero. Part 1 begins with an empty
// block, which checks that walks step over a block without vertices and still reach the next.
class PacketEditors : public GameTest {
 protected:
  // A block takes 16 bytes for each quadword it counts and 16 more: 14 gives 240, 10 gives 176 and
  // 18 gives 304. Each vertex adds four quadwords to the 10 of an empty block.
  static constexpr i32 kOffsets[3] = {0, 240, 240 + 176};
  static constexpr u32 kLength = 240 + 176 + 304;

  PacketEditors() {
    model->shape_count = 2;
    model->packet_base = area;
    entries[0]->packet_count = 1;
    entries[1]->packet_count = 2;
    const u32 counts[3] = {14, 10, 18};
    for (i32 b = 0; b < 3; ++b) {
      // Only the low 28 bits are the count. The top bits are set so that a walk which forgot to
      // mask them would run far out of the area.
      Block(b)->tag_word = 0x30000000 | counts[b];
      Block(b)->gif_tag_high = 0x302E4000;
    }
    for (const Ptr<PacketVertex> vertex : Vertices()) {
      PlantFloats(vertex->position, {1, 2, 3, 4});
      PlantFloats(vertex->third, {0.25, 0.75, 5, 6});
    }
  }

  Ptr<ModelPacketBlock> Block(i32 b) const { return area.As<ModelPacketBlock>(kOffsets[b]); }
  std::vector<Ptr<PacketVertex>> Vertices() const {
    return {Block(0)->vertices + 0, Block(2)->vertices + 0, Block(2)->vertices + 1};
  }

  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<ShapeEntry> entries = New<ShapeEntry>(2);
  // The extra quadword after the last block belongs to the area, since the rest copy takes it too.
  const Ptr<void> area = NewBytes(kLength + 16);
};

// Of the tag's 0x302E4000, bit 0x200000 goes because the new flags lack it, and 0x100000 comes on.
// The lower bits 0x40000 and 0x20000 stay although the flags lack them too, because below fog bits
// are only added.
TEST_F(PacketEditors, PrimitiveFlagsReplaceFogToFixAndOnlyAddTheRest) {
  SetModelPrimitiveFlags(model, area, 0x180000, entries);
  for (i32 b = 0; b < 3; ++b) EXPECT_EQ(Block(b)->gif_tag_high, 0x301E4000u | 0x80000) << b;
}

// The head of the empty block is written as well. The count in the tag word must come through
// unchanged, or later walks would lose their way.
TEST_F(PacketEditors, TheTextureGoesIntoEveryBlocksHead) {
  SetModelPacketTexture(model, area, 0x123456789AB, entries);
  for (i32 b = 0; b < 3; ++b) {
    EXPECT_EQ(Block(b)->register_value, 0x123456789ABu) << b;
    EXPECT_EQ(Block(b)->register_address, 7u);
    EXPECT_EQ(Block(b)->header_word, 0x15u);
    EXPECT_EQ(Block(b)->tag_word & 0x0FFFFFFF, b == 1 ? 10u : b == 0 ? 14u : 18u);
  }
}

// The part number selects which blocks are written, and both of part 1's blocks are passed over to
// reach its vertices.
TEST_F(PacketEditors, VectorsGoToEveryVertexOrToOnePartsVertices) {
  const Ptr<Vec4> vector = NewVector(7, 8, 9, 10);
  SetPartVertexVector(model, area, 1, vector, entries);
  EXPECT_THAT(HostFloats(Block(0)->vertices[0]->fourth), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(HostFloats(Block(2)->vertices[1]->fourth), ElementsAre(7, 8, 9, 10));
  const Ptr<Vec4> other = NewVector(1, 1, 1, 1);
  // Part numbers past the end or below zero match no part, so the earlier 7, 8, 9, 10 must still
  // be there.
  SetPartVertexVector(model, area, 2, other, entries);
  SetPartVertexVector(model, area, -1, other, entries);
  EXPECT_THAT(HostFloats(Block(2)->vertices[0]->fourth), ElementsAre(7, 8, 9, 10));
  SetModelVertexVector(model, area, other, entries);
  for (const Ptr<PacketVertex> vertex : Vertices()) {
    EXPECT_THAT(HostFloats(vertex->fourth), ElementsAre(1, 1, 1, 1));
  }
}

// Mirroring scales each position component by 1 - 2 x the vector's: 1 turns x from 1 to -1, 0
// keeps y, and 0.5 flattens z to 0. The vector's w of 9 has no effect. The swap exchanges x and y
// of the third vector, not of the position.
TEST_F(PacketEditors, MirroringAndSwappingChangeOnlyTheirFields) {
  MirrorModelVertices(model, area, NewVector(1, 0, 0.5, 9), entries);
  SwapModelVertexXY(model, area, entries);
  for (const Ptr<PacketVertex> vertex : Vertices()) {
    EXPECT_THAT(HostFloats(vertex->position), ElementsAre(-1, 2, 0, 4));
    EXPECT_THAT(HostFloats(vertex->third), ElementsAre(0.75, 0.25, 5, 6));
  }
}

// The destination is rounded up to 16 bytes, so a buffer offset of 4 becomes 16, and the result
// points just past the copied quadword. The marker 0xABCD in that quadword shows up if the copy
// stops at the last block.
TEST_F(PacketEditors, TheRestCopyTakesTheWholeAreaAndTheQuadwordAfterIt) {
  const Ptr<u8> after = area.As<u8>(kLength);
  after.As<u32>()[3] = 0xABCD;
  const Ptr<void> buffer = NewBytes(kLength + 64);
  EXPECT_EQ(CopyModelPacketArea(buffer.As<void>(4), model, entries),
            buffer.As<void>(16 + kLength + 16));
  EXPECT_EQ(model->rest_packets, buffer.As<void>(16));
  EXPECT_EQ(HostBytes(model->rest_packets, kLength + 16), HostBytes(area, kLength + 16));
  EXPECT_EQ(HostBytes(buffer.As<void>(16 + kLength + 16), 4), (std::vector<u8>{0, 0, 0, 0}));
}

// Both effects start from the rest copy and write to the live area, so running them again each
// frame does not pile up. The wave adds its sine to the rest value, while the ripple multiplies
// the rest value by it.
TEST_F(PacketEditors, WavesRebuildTheirFieldFromTheRestCopy) {
  const Ptr<void> rest = NewBytes(kLength + 16);
  CopyModelPacketArea(rest, model, entries);
  // One turn is 4096 steps. The table holds a quarter turn more, so an index that runs past 4096
  // by less than 1024 still reads the right sine.
  for (i32 i = 0; i < 5120; i += 1)
    SineTable[i] = GuestFloat(std::sin(i * 2 * 3.141592653589793 / 4096));
  BattleFrameCounter = 13;  // 3 of a period of 10: phase 3 x 409
  AnimateVertexWave(model, area, 10, entries, GuestFloat(2));
  // Each vertex is paired with the number of vertices left in its block, itself included. The
  // wave's phase depends on that count, which starts again in each block: both last vertices have
  // 1.
  const std::vector<std::pair<Ptr<PacketVertex>, i32>> left = {
      {Block(0)->vertices + 0, 1}, {Block(2)->vertices + 0, 2}, {Block(2)->vertices + 1, 1}};
  for (const auto& [vertex, records_left] : left) {
    // The phase shifts by 512 steps for each vertex left, modulo 3. With one left the index is
    // 1227 + 512 = 1739, and with two left it is 2251.
    const double s = std::sin((3 * 409 + records_left % 3 * 512) * 2 * 3.141592653589793 / 4096);
    EXPECT_NEAR(HostFloats(vertex->third)[2], 5 + 2 * s, 1e-5);
  }
  // The ripple: x^2 + z^2 = 10 over a divisor of 20 gives index 1024, a quarter turn on.
  PlantFloats(Ptr<void>(0x4D6E38), {20});
  AnimateVertexRipple(model, area, 4, entries, GuestFloat(3));  // 13 mod 4 = 1: phase 512
  for (const Ptr<PacketVertex> vertex : Vertices()) {
    EXPECT_NEAR(HostFloats(vertex->second)[1], 0.0, 1e-6);  // the rest's y is 0
  }
  const Ptr<PacketVertex> first = model->rest_packets.Load().As<ModelPacketBlock>()->vertices;
  // The rest copy is changed, not the live vertex, which the first ripple left at 0. A result
  // other than 0 therefore proves where the y is read from.
  first->second->y = 2.0f;
  AnimateVertexRipple(model, area, 4, entries, GuestFloat(3));
  EXPECT_NEAR(HostFloats(Block(0)->vertices[0]->second)[1],
              2 * 3 * std::sin((512 + 1024) * 2 * 3.141592653589793 / 4096), 1e-5);
}

// The point is taken into each part's own space, and its w is the radius. Within it the vector is
// added to the rest value with a weight of 1 - distance squared / radius squared. Distances use
// the live positions: the last vertex was moved after the rest copy was made, and its rest
// position would put it right at the point.
TEST_F(PacketEditors, AVectorNearAPointFallsOffWithTheSquareOfTheDistance) {
  model->parts = New<ModelPart>(2);
  for (i32 i = 0; i < 2; ++i) {
    PlantFloats(model->parts[i]->node_matrix,
                {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10.0 * i, 0, 0, 1});
  }
  CopyModelPacketArea(NewBytes(kLength + 16), model, entries);
  PlantFloats(model->rest_packets.Load().As<ModelPacketBlock>()->vertices->fourth, {1, 1, 1, 1});
  PlantFloats(Block(2)->vertices[1]->position, {1, 2, 7, 1});  // 4 from the point in part 1's space
  PlantFloats(Block(2)->vertices[1]->fourth, {5, 5, 5, 5});    // its rest copy says 0
  const Ptr<Vec4> point = NewVector(11, 2, 3, 4);              // radius 4
  EXPECT_EQ(AddVertexVectorNearPoint(model, area, point, NewVector(8, 16, 0, 9), entries), 0);
  // The caller's point is changed by the call: w, the radius on entry, is 1 afterwards, so a
  // caller must set it again before reusing the vector.
  EXPECT_EQ(HostFloat(point->w), 1);
  // Part 0's vertex is 10 away in its space: its rest value comes back.
  EXPECT_THAT(HostFloats(Block(0)->vertices[0]->fourth), ElementsAre(1, 1, 1, 1));
  // Part 1's first vertex sits at the point: the whole vector is added.
  EXPECT_THAT(HostFloats(Block(2)->vertices[0]->fourth), ElementsAre(8, 16, 0, 0));
  // The second lies exactly at the radius: a weight of 1 - 16 / 16.
  EXPECT_THAT(HostFloats(Block(2)->vertices[1]->fourth), ElementsAre(0, 0, 0, 0));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// The solid pass gives vertices the colour planted here, but the one whose fourth vector was 1, 1,
// 1, 255 comes out as zeros. It also turns off 0x200000, 0x80000 and 0x40000 in each tag checked.
TEST_F(PacketEditors, TheShadowPassesRecolourEveryVertexAndStartEachPartsProgram) {
  PlantFloats(Ptr<void>(0x4C9B10), {10, 20, 30, 40});
  PlantFloats(Block(2)->vertices[1]->fourth, {1, 1, 1, 255});
  RecolourModelPacketSolid(model, area, entries);
  EXPECT_THAT(HostFloats(Block(0)->vertices[0]->fourth), ElementsAre(10, 20, 30, 40));
  EXPECT_THAT(HostFloats(Block(2)->vertices[1]->fourth), ElementsAre(0, 0, 0, 0));
  EXPECT_EQ(Block(0)->gif_tag_high, 0x30024000u);
  // Part 0's block and part 1's first start the program; part 1's second goes on with it.
  EXPECT_EQ(Block(0)->vertices.As<u32>(64)[3], 0x14000600u);
  // An empty block still counts as its part's first, so the program start goes here and not into
  // the block with vertices. With no vertices, the closing quadword lies where they would begin.
  EXPECT_EQ(Block(1)->vertices.As<u32>()[3], 0x14000600u);
  EXPECT_EQ(Block(2)->vertices.As<u32>(128)[3], 0x17000000u);

  // Runs on the packets the solid pass has already changed, and gives the zeroed vertex the same
  // value as the others.
  RecolourModelPacketTranslucent(model, area, entries);
  for (const Ptr<PacketVertex> vertex : Vertices()) {
    EXPECT_THAT(HostFloats(vertex->fourth), ElementsAre(0, 0, 0, 64));
  }
  // The one difference from the solid pass's tag is that 0x200000 is on again.
  EXPECT_EQ(Block(2)->gif_tag_high, 0x30224000u);
}

}  // namespace
}  // namespace lifted
