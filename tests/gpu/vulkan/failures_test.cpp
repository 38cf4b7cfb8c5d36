// A device that refuses things: at the start, for want of memory, and for good.
#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "gpu/vulkan/resources/image_memory.h"
#include "support/log/log_capture.h"
#include "support/renderer/test_renderer.h"

namespace test {
namespace {

using namespace ps2gpu;
using testing::AllOf;
using testing::HasSubstr;

// Red sits in the low byte and alpha in the top one, so both colours carry an alpha of 0x80.
constexpr u32 kRed = 0x800000FF, kGreen = 0x8000FF00;

// While it lives, a Vulkan entry fails whenever `when` says so.
template <auto& Entry>
class Failing {
 public:
  // `when` is asked at every call of the entry, so it may keep a count. Without an argument each
  // call fails.
  explicit Failing(std::function<bool()> when = [] { return true; }) {
    when_ = std::move(when);
    real_ = Entry;
    // The entry is a plain function pointer, so the lambda may capture nothing and reads the two
    // static members instead. A call that fails never reaches the driver and leaves its output
    // arguments untouched.
    Entry = [](auto... arguments) {
      return when_() ? VK_ERROR_OUT_OF_DEVICE_MEMORY : real_(arguments...);
    };
  }
  // The entry works again from here on. `when_` keeps its last function, but nothing calls it
  // until the next Failing for this entry sets a new one.
  ~Failing() { Entry = real_; }

 private:
  // Each entry has its own pair of statics. Two Failing objects alive for the same entry would
  // make the second save the first one's lambda as the real function, which would then call
  // itself.
  static inline std::function<bool()> when_;
  static inline std::remove_reference_t<decltype(Entry)> real_;
};

// A texture goes from memory through a decode and a draw, and comes back.
testing::AssertionResult Works(GsRenderer& renderer) {
  // One block holds 8 x 8 pixels of 32 bits, and with a single colour their order within the block
  // does not matter.
  renderer.MemoryWrite(0, 1, Filled(8, 8, kGreen).pixels.data());
  renderer.DecodeTexture(1, {.tbw = 1, .tw = 8, .th = 8});
  DrawState state = StateFor(0, 64, 8);
  // The key must be the one that DecodeTexture was given above.
  std::tie(state.textured, state.texture_key) = std::tuple(true, 1);
  renderer.Draw(state, Sprite{0, 0, 64, 8}.Vertices().data(), 6);
  Picture picture;
  if (!renderer.ReadTarget(0, 1, 0, picture.pixels, picture.width, picture.height)) {
    return testing::AssertionFailure() << "the read-back failed";
  }
  return Alike(picture, Filled(64, 8, kGreen));
}

TEST(Failures, NoReadBackSucceedsAfterAFailedSubmission) {
  {
    // The scope makes the renderer go while the device still counts as lost, so its destructor is
    // tested in that state too.
    TestRenderer renderer;
    DrawState state = StateFor(0, 64, 8);
    state.zte = true;
    renderer.Texture(state, 1, Filled(2, 2, kRed));
    renderer.Draw(state, {0, 0, 64, 8});
    ASSERT_EQ(renderer.Read(state).At(0, 0), kRed);

    // This draw is still waiting when EndFrame submits, so the submission that fails has work in
    // it.
    renderer.Draw(state, {0, 0, 64, 8, 0, 1});
    {
      const Failing<vkQueueSubmit> failing;
      renderer->EndFrame();
    }
    EXPECT_TRUE(IsDeviceLost());
    // A picture of another size and colour than the target shows whether a failed read touched the
    // pixels, the width or the height.
    Picture out = Filled(64, 1, 7);
    EXPECT_FALSE(renderer->ReadTarget(0, 1, 0, out.pixels, out.width, out.height));
    EXPECT_FALSE(renderer->ReadTargetFull(0, 1, 0, out.pixels, out.width, out.height));
    EXPECT_FALSE(renderer->ReadTexture(1, out.pixels, out.width, out.height));
    EXPECT_FALSE(renderer->ReadDepth(0, 64, 8, out.pixels));
    EXPECT_FALSE(renderer->MemoryRead(0, 1, out.pixels.data()));
    EXPECT_TRUE(Alike(out, Filled(64, 1, 7)));
    renderer->SetScale(2);
  }
  // The mark belongs to no single renderer, so it has to be cleared before a new one can work.
  ClearDeviceLost();
  EXPECT_TRUE(Works(*TestRenderer()));
}

TEST(Failures, ADeviceTakenAsLostFinishesWhatItHasBeforeThatGoes) {
  TestRenderer renderer;
  DrawState state = StateFor(0, 640, 448);
  renderer.Texture(state, 1, Filled(2, 2, kRed));
  for (int frame = 0; frame < 2; ++frame) {
    renderer.Draw(state, {0, 0, 640, 448});
    renderer->EndFrame();
  }
  // Only the mark is set: the device itself still runs the two large frames, and they may be
  // reading the 2 x 2 texture when the next upload replaces it under the same key.
  MarkDeviceLost();
  renderer.Texture(state, 1, Filled(4, 4, kGreen));
  renderer.Draw(state, {0, 0, 640, 448});
  EXPECT_ANY_THROW(renderer.Read(state));
  // The renderer is destroyed after this, at the end of the test, so here it goes with the mark
  // already cleared.
  ClearDeviceLost();
}

TEST(Failures, ShortMemoryTakesTheSpareTexturesAndNothingElse) {
  LogCapture log;
  TestRenderer renderer(RendererOptions{.memory_short_period = 1});
  DrawState state = StateFor(0, 64, 8);
  for (const u64 key : {2, 3, 4}) renderer.Texture(state, key, Filled(4, 4, kRed));
  renderer.Draw(state, {0, 0, 64, 8});
  // The draw above has not been submitted yet, so the three dropped images cannot be used again at
  // once.
  for (const u64 key : {2, 3, 4}) renderer->DropTexture(key);
  // Take also empties the capture, so each later check sees just the lines logged since the one
  // before.
  log.Take();
  renderer.Texture(state, 5, Filled(4, 4, kGreen));
  EXPECT_THAT(log.Take(), HasSubstr("memory short: 0 spare textures")) << "a draw still needs them";
  // Reading finishes the draw. The colour shows that the dropped texture lasted long enough, and
  // from now on the three images are spare.
  EXPECT_EQ(renderer.Read(state).At(0, 0), kRed);

  renderer.Texture(state, 6, Filled(4, 4, kGreen));
  EXPECT_EQ(log.Take(), "") << "it takes a spare one";
  EXPECT_TRUE(Works(*renderer));
  // Three were spare and key 6 took one, which leaves two.
  EXPECT_THAT(log.Take(), HasSubstr("memory short: 2 spare textures"));
}

TEST(Failures, WithoutMemoryWorkIsDroppedAloudAndTheOldStays) {
  TestRenderer renderer;
  DrawState state = StateFor(0, 64, 8);
  // Texture 7 is all zeros and its replacement is red, so a red pixel at the end proves that the
  // replacement and its link to the texture both survived.
  renderer.Texture(state, 7, Filled(2, 2, 0));
  const Picture red = Filled(4, 4, kRed), huge = Filled(2048, 2048, 0);
  const auto replace = [&](const Picture& picture) {
    return renderer->UploadReplacement(9, ReplacementFormat::kRgba8, picture.width, picture.height,
                                       1, picture.pixels.data(), picture.pixels.size() * 4);
  };
  replace(red);
  renderer->UseReplacement(7, 9);

  LogCapture log;
  {
    const Failing<vkAllocateMemory> failing;
    // 2048 x 2048 pixels of 4 bytes are 16384 KB, the size that the log must name.
    EXPECT_FALSE(replace(huge));
    renderer->UploadTexture(7, huge.pixels.data(), 2048, 2048);
    renderer.Draw(StateFor(9, 1024, 1024), {0, 0, 8, 8});
    // Six writes of the whole memory need more upload space than is at hand, so at least one has
    // to ask for an allocation and is dropped.
    for (int i = 0; i < 6; ++i) renderer->MemoryWrite(0, kMemoryBlocks, huge.pixels.data());
  }
  const std::string text = log.Take();
  EXPECT_THAT(text, AllOf(HasSubstr("no GPU memory for an image of 16384 KB (1 textures"),
                          HasSubstr("a replacement was dropped: no image"),
                          HasSubstr("a texture was dropped: no image"),
                          HasSubstr("no target of 1024x1024 made (FBP 9)"),
                          HasSubstr("a memory write was dropped: no upload memory")));
  renderer.Draw(state, {0, 0, 64, 8});
  EXPECT_EQ(renderer.Read(state).At(0, 0), kRed);
  EXPECT_TRUE(Works(*renderer));
}

// Without a texture set or a pipeline a batch is lost, and the two say so five times in all.
TEST(Failures, LostBatchesAreNamedFiveTimesInAll) {
  TestRenderer renderer;
  DrawState state = StateFor(0, 64, 8);
  for (u64 key = 1; key <= 3; ++key) renderer.Texture(state, key, Filled(2, 2, kGreen));
  LogCapture log;
  {
    // Each key needs a texture set of its own, and Flush ends the batch, so three batches are lost
    // here.
    const Failing<vkAllocateDescriptorSets> failing;
    for (u64 key = 1; key <= 3; ++key) {
      state.texture_key = key;
      renderer.Draw(state, {0, 0, 64, 8});
      renderer->Flush();
    }
  }
  {
    const Failing<vkCreateGraphicsPipelines> failing;
    DrawState fogged = StateFor(0, 64, 8);
    fogged.fge = true;
    // Three more batches are lost, which makes six. The limit of five is shared by both reasons,
    // so three lines name the descriptor set and just two name the pipeline.
    for (u32 colour : {1u, 2u, 3u}) {
      fogged.fogcol = colour;
      renderer.Draw(fogged, {0, 0, 64, 8});
      renderer->Flush();
    }
  }
  const std::string text = log.Take();
  const auto lines = [&](const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
      ++count;
    return count;
  };
  EXPECT_EQ(lines("[ps2gpu] a batch was dropped: no descriptor set\n"), 3u) << text;
  EXPECT_EQ(lines("[ps2gpu] a batch was dropped: no pipeline\n"), 2u) << text;
  EXPECT_EQ(renderer.Read(state).At(0, 0), 0u) << "nothing was drawn";
  EXPECT_TRUE(Works(*renderer));
}

// Each renderer either names what it could not make, or says what it lacks and works without it.
TEST(Failures, SetUpSaysWhatWentWrong) {
  ValidatedGpu gpu;
  LogCapture log;
  std::set<std::string> outcomes;
  // `failing_call` counts from zero. With 3 the condition sees 3, 2, 1 and 0, so the fourth call
  // fails, and later ones work because the count goes on below zero.
  const auto attempt = [&] < auto & Entry > (int failing_call) {
    std::string error;
    std::unique_ptr<GsRenderer> renderer;
    {
      const Failing<Entry> failing([&] { return failing_call-- == 0; });
      // The entry is restored at the end of this scope, so Works judges the finished renderer with
      // every entry working.
      renderer = CreateVulkanGsRenderer(*gpu, &error, {});
    }
    const std::string text = log.Take();
    if (renderer) {
      EXPECT_TRUE(Works(*renderer)) << text;
      // A renderer that was made leaves no error, so the start of its log line up to the colon
      // stands for the outcome. A failure that nobody reported would add an empty string and break
      // the comparison below.
      error = text.substr(0, text.find(':'));
    }
    outcomes.insert(error);
  };
  // These are positions in the order in which set-up makes its compute pipelines, so adding or
  // moving a pipeline there shifts them. With the six attempts below there are 17, and each must
  // give a different one of the 17 outcomes.
  for (const int call : {0, 1, 2, 3, 4, 5, 37, 38, 39, 41, 42}) {
    attempt.operator()<vkCreateComputePipelines>(call);
  }
  attempt.operator()<vkCreateShaderModule>(0);
  attempt.operator()<vkCreateGraphicsPipelines>(0);
  attempt.operator()<vkCreateSampler>(3);
  attempt.operator()<vkAllocateMemory>(1);
  attempt.operator()<vkAllocateDescriptorSets>(0);
  attempt.operator()<vkCreateImageView>(0);

  const std::string without = "[ps2gpu] going on without ";
  EXPECT_THAT(outcomes,
              testing::UnorderedElementsAre(
                  "the memory patch shader did not load", "the texture decode shader did not load",
                  "the swizzle shader (images) did not load",
                  "the depth buffer shaders did not load", "the GS shaders did not load",
                  "vkCreateGraphicsPipelines failed", "vkCreateSampler failed (VkResult -2)",
                  "no GPU memory for GS local memory", "no descriptor set for the CLUT",
                  "no image for the blank texture", without + "local copies on the GPU",
                  without + "some specialised swizzles", without + "decoding into images",
                  without + "generated mip levels", without + "the texture upscaler",
                  without + "channel shuffles", without + "post effects"));
}

TEST(ImageMemory, SharesBlocksAndKeepsTheLastOfASize) {
  ValidatedGpu gpu;
  vulkan::ImageMemory memory(gpu->device(), false);
  const i32 type = gpu->FindMemoryType(~0u, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
  const auto allocate = [&](u64 size) {
    return memory.AllocateImageMemory({size, 256}, type, false);
  };
  constexpr u64 kLargest = 16 << 20;

  std::vector<vulkan::ImageMemory::Allocation> large;
  // The sizes differ by a byte each, yet four fit a block at multiples of 16 MB, and the fifth
  // opens a second block at offset 0.
  for (u64 i = 0; i < 5; ++i) {
    large.push_back(allocate(kLargest - i));
    EXPECT_EQ(large.back().offset(), i % 4 * kLargest);
  }
  // One byte more than the largest shared size is still served. The temporary is freed at the end
  // of the statement, before the blocks are counted.
  EXPECT_TRUE(allocate(kLargest + 1));
  EXPECT_EQ(memory.block_count(), 2u);
  // Assigning an empty allocation frees the second place, and the next request of that size gets
  // it back.
  large[1] = {};
  EXPECT_EQ(allocate(kLargest).offset(), kLargest);
  large.clear();
  EXPECT_EQ(memory.block_count(), 1u);

  const auto first = allocate(640 * 448 * 4), second = allocate(640 * 448 * 4);
  // 640 x 448 x 4 is 1146880 bytes, a little over 1 MB, so its place is rounded up to 2 MB.
  EXPECT_EQ(second.offset(), 2u << 20);
  memory.ReleaseEmptyBlocks();
  // Both allocations are still held, so the block that remains is theirs and the empty one kept
  // before has gone.
  EXPECT_EQ(memory.block_count(), 1u);
}

}  // namespace
}  // namespace test
