// The per-frame refresh of a model chain's part entries, over a model of more than 255 parts.

#include "lifted/records/object.h"
#include "lifted/render/scene/records.h"
#include "lifted/render/scene/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u32 kCall = 0x50000000;
constexpr i32 kParts = 257;

// Every part has its own shape, whose packet lies 16 bytes after the one before it.
class PartRefresh : public GameTest {
 protected:
  PartRefresh() {
    object->part_count = kParts;
    object->shape_count = kParts;
    object->parts = New<ModelPart>(kParts);
    object->shapes = shapes;
    object->packet_base = packets;
    object->animation = New<AnimationState>();
    object->animation->track_table[0] = tracks;
    for (i32 i = 0; i < kParts; ++i) {
      shapes[i]->packet_word = 96 * kParts + 16 + 16 * static_cast<u32>(i);
      tracks[i]->node_id = static_cast<u8>(i == 1 ? 255 : TrackShapeOf(i));
      object->parts[i]->node_matrix->rows[3]->x = GuestFloat(static_cast<float>(i));
    }
  }

  static i32 TrackShapeOf(i32 part) { return part * 7 % 255; }
  Ptr<void> PacketOf(i32 shape) const { return packets.As<void>(16 * shape); }

  const Ptr<ObjectRecord> object = New<ObjectRecord>();
  const Ptr<ShapeEntry> shapes = New<ShapeEntry>(kParts);
  const Ptr<AnimationTrack> tracks = New<AnimationTrack>(kParts);
  const Ptr<void> packets = NewBytes(16 * kParts).As<void>();
  const Ptr<ModelChainEntry> entries = New<ModelChainEntry>(kParts);
};

// Part 255 is a part like any other where the shape is the part's index; only a shape of 255 read
// from the track leaves a part without an entry.
TEST_F(PartRefresh, PartTwoHundredAndFiftyFiveKeepsItsEntryUnlessTheTrackSkipsIt) {
  const auto refreshes = {
      +[](Ptr<ObjectRecord> o, Ptr<ModelChainEntry> e) { return RefreshStaticPartEntries(o, e); },
      +[](Ptr<ObjectRecord> o, Ptr<ModelChainEntry> e) {
        return RefreshAnimatedPartEntries(o, e);
      }};
  for (const auto refresh : refreshes) {
    EXPECT_EQ(refresh(object, entries), entries + kParts);
    for (const i32 i : {0, 254, 255, 256}) {
      EXPECT_EQ(entries[i]->shape_tag->head, kCall) << i;
      EXPECT_EQ(entries[i]->shape_tag->address, PacketOf(i)) << i;
      EXPECT_EQ(HostFloat(object->parts[i]->draw_matrix->rows[3]->x), static_cast<float>(i)) << i;
    }
  }

  // From the track, part 1 has shape 255: it is skipped, and the entries after it move up by one.
  object->model_flags = ModelRecord::kAnimated;
  object->parts[1]->draw_matrix->rows[3]->x = GuestFloat(-1);
  EXPECT_EQ(RefreshAnimatedPartEntries(object, entries), entries + (kParts - 1));
  EXPECT_EQ(entries[0]->shape_tag->address, PacketOf(TrackShapeOf(0)));
  EXPECT_EQ(entries[1]->shape_tag->address, PacketOf(TrackShapeOf(2)));
  EXPECT_EQ(entries[255]->shape_tag->address, PacketOf(TrackShapeOf(256)));
  EXPECT_EQ(HostFloat(object->parts[1]->draw_matrix->rows[3]->x), -1.0f) << "a skipped part";
}

}  // namespace
}  // namespace lifted
