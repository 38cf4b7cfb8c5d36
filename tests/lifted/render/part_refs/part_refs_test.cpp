// Part references written into a model's data block, as its entry table places them.

#include "lifted/render/chains/records.h"
#include "lifted/render/part_refs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Three parts and a block of three records, whose entries name the words at 0x40, 0x48 and 0x50
// of the block.
class PartRefs : public GameTest {
 protected:
  PartRefs() {
    model->part_count = 3;
    model->shape_count = 3;
    model->parts = parts;
    const Ptr<Quadword> entries = block.As<Quadword>(16);
    for (u32 k = 0; k < 3; ++k) entries[k]->words[0] = 0x40 + 8 * k;
    model->shapes = entries.As<ShapeEntry>();
    model->packet_base = block.As<void>(16 + 96 * 3);
  }

  std::vector<u32> Slots() const {
    return {block.As<u32>(0x40)[0], block.As<u32>(0x48)[0], block.As<u32>(0x50)[0]};
  }

  const Ptr<ModelRecord> model = New<ModelRecord>();
  const Ptr<ModelPart> parts = New<ModelPart>(3);
  const Ptr<u8> block = New<u8>(16 + 96 * 3);
};

TEST_F(PartRefs, EachPartsAddressGoesToItsSlotAndALeftOutPartGetsTheFixedBlock) {
  parts[1]->left_out = 1;
  PatchPartRefs(model);
  EXPECT_THAT(Slots(), ElementsAre(parts.address, 0x2E9D00, (parts + 2).address));

  // The same through a block given by its end, and through the second block.
  for (u32 k = 0; k < 3; ++k) block.As<u32>(0x40 + 8 * k)[0] = 0;
  PatchPartRefsInto(model, model->packet_base);
  EXPECT_THAT(Slots(), ElementsAre(parts.address, 0x2E9D00, (parts + 2).address));
  for (u32 k = 0; k < 3; ++k) block.As<u32>(0x40 + 8 * k)[0] = 0;
  model->second_shapes = model->shapes;
  model->second_packet_base = model->packet_base;
  model->packet_base = nullptr;
  PatchPartRefsSecondary(model);
  EXPECT_THAT(Slots(), ElementsAre(parts.address, 0x2E9D00, (parts + 2).address));
}

// The animation's track names the slot; 0xFF names none, and a later part wins a shared slot.
TEST_F(PartRefs, AnAnimatedModelsPartsTakeTheSlotsTheirTracksName) {
  model->model_flags = ModelRecord::kAnimated;
  const Ptr<AnimationChoice> animation = NewBytes(0x300).As<AnimationChoice>();
  const Ptr<AnimationTrackChoice> tracks = New<AnimationTrackChoice>(3);
  animation->current_animation = 2;
  animation->track_tables[2] = tracks;
  model->animation = animation.As<AnimationState>();
  tracks[0]->part_data = 1;
  tracks[1]->part_data = 0xFF;
  tracks[2]->part_data = 1;
  block.As<u32>(0x40)[0] = 0x1234;
  PatchPartRefs(model);
  EXPECT_THAT(Slots(), ElementsAre(0x1234, (parts + 2).address, 0));

  model->part_count = 0;
  block.As<u32>(0x48)[0] = 0;
  PatchPartRefs(model);
  EXPECT_THAT(Slots(), ElementsAre(0x1234, 0, 0));
}

}  // namespace
}  // namespace lifted
