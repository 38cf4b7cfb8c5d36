// Tells the fragment shader about a batch, and the pipeline which parts of that shader it needs.
#pragma once

#include "gpu/vulkan/draw/draw_textures.h"

namespace ps2gpu::vulkan {

// Everything but what differs between the steps of a batch.
FragmentParams DescribeBatch(const DrawState& state, DrawSupport support,
                             const BatchTextures& textures, u32 target_scale);
void DescribeStep(const DrawStep& step, FragmentParams& params);

// Bits of namespace `feature`.
u32 FeaturesUsed(const FragmentParams& params);

}  // namespace ps2gpu::vulkan
