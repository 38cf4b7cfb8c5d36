// The ring of flag updates on their way to the visible flags.
#include <gtest/gtest.h>

#include "runtime/vu/pipeline.h"

namespace ps2host {
namespace {

// Eight updates, one a cycle from cycle 0, each with its own MAC word; the ring is then full.
VuPipeline FullRing() {
  VuPipeline pipeline;
  for (u32 index = 0; index < VuPipeline::kFlagRingSize; ++index) {
    pipeline.cycle = index;
    pipeline.current.mac = 0x10 + index;
    VuFlags ignored;
    pipeline.QueueFlags(/*clip=*/false, ignored);
  }
  return pipeline;
}

TEST(FlagRing, AFullRingDeliversWhatIsDueInsteadOfDroppingTheNewUpdate) {
  VuPipeline pipeline = FullRing();
  ASSERT_EQ(pipeline.flag_count, VuPipeline::kFlagRingSize);

  // At cycle 8 the updates of cycles 0 to 4 are due.
  pipeline.cycle = 8;
  pipeline.current.mac = 0x99;
  VuFlags visible;
  pipeline.QueueFlags(/*clip=*/false, visible);
  EXPECT_EQ(visible.mac, 0x14u);
  EXPECT_EQ(pipeline.flag_count, 4u);

  pipeline.cycle = 12;
  pipeline.DeliverFlags(visible);
  EXPECT_EQ(visible.mac, 0x99u) << "the newest update arrives in its turn";
  EXPECT_EQ(pipeline.flag_count, 0u);
}

TEST(FlagRing, ARingWithRoomDeliversNothingWhenItQueues) {
  VuPipeline pipeline;
  pipeline.current.clip = 0x3F;
  VuFlags visible;
  pipeline.QueueFlags(/*clip=*/true, visible);
  pipeline.cycle = 10;
  pipeline.current.clip = 0x40;
  pipeline.QueueFlags(/*clip=*/true, visible);
  EXPECT_EQ(visible.clip, 0u);
  EXPECT_EQ(pipeline.flag_count, 2u);
}

}  // namespace
}  // namespace ps2host
