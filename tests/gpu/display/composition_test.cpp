// What the Vulkan display records, run on a headless device into images of every swapchain format.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gpu/display/vulkan/compositor.h"
#include "gpu/display/vulkan/uploads.h"
#include "support/display/colour_reference.h"
#include "support/display/gpu_pictures.h"
#include "support/log/log_capture.h"
#include "support/vulkan/validated_gpu.h"

namespace ps2gpu {
namespace {

constexpr u32 kWhite = 0xFFFFFFFF;
constexpr u32 kBlack = 0xFF000000;

class CompositionTest : public testing::Test {
 protected:
  // An aspect of 0 fills the window, so a test without bars needs no layout of its own.
  CompositionTest() { layers_.ExchangeAspect(0); }

  std::vector<u8> ComposeTexels(const Picture& picture, Size window) {
    const VkFormat format = encoding_ == OutputEncoding::kStandard ? VK_FORMAT_B8G8R8A8_UNORM
                            : encoding_ == OutputEncoding::kHdr10Packed
                                ? VK_FORMAT_A2B10G10R10_UNORM_PACK32
                                : VK_FORMAT_R16G16B16A16_SFLOAT;
    DeviceImage target;
    EXPECT_TRUE(target.Create(device_, {"target", "target"}, format, window,
                              VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT));
    EXPECT_TRUE(upload_.Prepare(picture.size));
    const VkCommandBuffer commands = gpu_->BeginRecording();
    Transition(commands, target, image_use::kDiscarded, image_use::kCopyTo);
    // What an earlier frame left, which every composition covers.
    const VkClearColorValue earlier{{0.25f, 0.5f, 0.75f, 1}};
    const VkImageSubresourceRange whole{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdClearColorImage(commands, target, image_use::kCopyTo.layout, &earlier, 1, &whole);
    // The same use on both sides makes this a barrier alone: the clear must end before the
    // composition writes over it. Compose has to leave the target in that use too, since the next
    // transition starts from it.
    Transition(commands, target, image_use::kCopyTo, image_use::kCopyTo);
    compositor_.Compose(commands, upload_.Record(commands, picture.pixels.data()),
                        {target, encoding_, 0, layers_.LayOut(window), antialiasing_, hdr_});
    Transition(commands, target, image_use::kCopyTo, image_use::kCopyFrom);
    return test::ReadImage(*gpu_, {target, window}, BytesPerPixel(encoding_));
  }

  Picture Compose(const Picture& picture, Size window) {
    Picture result = Picture::Filled(window, 0);
    // Four bytes a texel fits the standard and packed HDR10 formats. The half-float ones take
    // eight, so tests of them must use ComposeTexels.
    std::memcpy(result.pixels.data(), ComposeTexels(picture, window).data(), 4 * window.area());
    return result;
  }

  // The order matters: the device is made from the GPU's handles, and the upload and compositor
  // from the device, so they must also be destroyed before it.
  test::ValidatedGpu gpu_;
  DisplayDevice device_{test::HandlesOf(*gpu_)};
  PictureUpload upload_{device_};
  Compositor compositor_{device_};
  WindowLayers layers_;
  OutputEncoding encoding_ = OutputEncoding::kStandard;
  Antialiasing antialiasing_ = Antialiasing::kOff;
  HdrSettings hdr_;
};

// The square picture is 41 wide and starts at (60 - 41) / 2 = 9, rounded down; the centre image
// starts at 28, 20. Its second texel has zero alpha and lets the picture through, while the third,
// with alpha 1, replaces it without blending. The overlay starts at 16, 16, so 44 of its 100
// columns fit, and the marker in column 43 lands in the window's last, 59.
TEST_F(CompositionTest, StacksBarsPictureCentreImageAndClippedOverlay) {
  layers_.ExchangeAspect(1);
  layers_.SetCentre({{0xFF000001, 0x00FFFFFF, 0x01000002, 0xFF000003}, {4, 1}});
  Picture overlay = Picture::Filled({100, 2}, 0xFF00FF00);
  overlay.Fill({43, 1, 1, 1}, 0xFF000004);
  layers_.SetOverlay(overlay);

  Picture expected = Picture::Filled({60, 41}, 0);
  expected.Fill({9, 0, 41, 41}, 0xFFFF0000);
  expected.Fill({28, 20, 1, 1}, 0xFF000001);
  expected.Fill({30, 20, 1, 1}, 0x01000002);
  expected.Fill({31, 20, 1, 1}, 0xFF000003);
  expected.Fill({16, 16, 100, 2}, 0xFF00FF00);
  expected.Fill({59, 17, 1, 1}, 0xFF000004);
  EXPECT_EQ(Compose(Picture::Filled({8, 8}, 0xFFFF0000), {60, 41}).pixels, expected.pixels);
}

// At aspect 4 a window 40 wide holds a picture 10 high, and the 21 rows left over split into 10
// above and 11 below.
TEST_F(CompositionTest, BarsAreBlackAboveAndBelowThePictureAndAbsentWhereItFits) {
  struct Case {
    Size window;
    float aspect;
    Rect picture;
  };
  // Bars beside the picture are in the test above.
  for (const Case& c : {Case{{40, 31}, 4, {0, 10, 40, 10}},
                        {{40, 20}, 2, {0, 0, 40, 20}},
                        {{7, 5}, 0, {0, 0, 7, 5}}}) {
    SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
    layers_.ExchangeAspect(c.aspect);
    Picture expected = Picture::Filled(c.window, 0);
    expected.Fill(c.picture, 0xFF2040C0);
    EXPECT_EQ(Compose(Picture::Filled({4, 4}, 0xFF2040C0), c.window).pixels, expected.pixels);
  }
}

TEST_F(CompositionTest, BarsWithoutMemoryOfTheirOwnAreStillBlackAndReportedOnce) {
  layers_.ExchangeAspect(1);
  const Picture picture = Picture::Filled({4, 4}, 0xFF2040C0);
  Compose(picture, {30, 20});
  // Wider bars need a larger buffer of zeros. The picture's staging buffer is made already, and
  // the read-backs' are destinations.
  static PFN_vkCreateBuffer real_create_buffer;
  real_create_buffer = vkCreateBuffer;
  // The entry point is a variable, so a lambda can take its place. It must capture nothing to
  // convert to a plain function pointer, and so it reaches the real function through a static.
  // Only buffers with exactly the transfer source usage fail.
  vkCreateBuffer = [](VkDevice device, const VkBufferCreateInfo* info,
                      const VkAllocationCallbacks* allocator, VkBuffer* buffer) {
    if (info->usage == VK_BUFFER_USAGE_TRANSFER_SRC_BIT) return VK_ERROR_OUT_OF_DEVICE_MEMORY;
    return real_create_buffer(device, info, allocator, buffer);
  };
  Picture expected = Picture::Filled({60, 20}, 0);
  expected.Fill({20, 0, 20, 20}, 0xFF2040C0);
  test::LogCapture log;
  EXPECT_EQ(Compose(picture, {60, 20}).pixels, expected.pixels);
  EXPECT_EQ(Compose(picture, {60, 20}).pixels, expected.pixels);
  vkCreateBuffer = real_create_buffer;
  EXPECT_EQ(log.Take(), "[display] vkCreateBuffer (bars) failed (VkResult -2)\n");
}

TEST_F(CompositionTest, HdrMatchesItsFormulasInEveryEncoding) {
  const Picture picture = test::ColourSamples({41, 33});
  const Picture overlay = test::ColourSamples({20, 20});
  layers_.SetOverlay(overlay);
  layers_.ExchangePlacement(&OverlayPlacement::at_edge, true);
  using enum OutputEncoding;
  for (const OutputEncoding encoding : {kHdr10Packed, kHdr10Half, kScRgb}) {
    for (const HdrSettings hdr : {HdrSettings{true, 1000, 200}, {true, 400, 500}}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(encoding) << " at " << hdr.peak_nits);
      encoding_ = encoding;
      hdr_ = hdr;
      // Picture and window have the same size, so texels are compared without scaling. The raw
      // bytes are passed on, since two of these encodings take eight bytes a texel.
      test::ExpectHdrComposition(ComposeTexels(picture, picture.size), picture, overlay, hdr,
                                 encoding);
    }
  }
}

TEST_F(CompositionTest, Hdr10HasBlackBarsAndDithersAroundThePublishedCodeValue) {
  encoding_ = OutputEncoding::kHdr10Packed;
  layers_.ExchangeAspect(1);
  const Picture result = Compose(Picture::Filled({4, 4}, kWhite), {96, 64});
  // The picture takes columns 16 to 79, so column 15 is the last of the left bar. The mask drops
  // the two alpha bits of the packed format.
  EXPECT_EQ(result.At(15, 0) & 0x3FFFFFFF, 0u);

  double sum = 0;
  // Red is the low ten bits. The wanted value, 0.751827 * 1023 = 769.12, is not a whole code, so
  // no single pixel can hold it; the dithered codes have to average to it over all 4096 pixels.
  for (i32 i = 0; i < 64 * 64; ++i) sum += result.At(16 + i % 64, i / 64) & 1023;
  EXPECT_NEAR(sum / (64 * 64), 0.751827 * 1023, 0.05) << "1000 nits";
}

TEST_F(CompositionTest, VideoMatchesItsFormulas) {
  // One upload serves all the sizes, so Prepare must cope with a frame that grows and then
  // shrinks.
  VideoUpload video(device_);
  for (const Size size : {Size{32, 16}, {37, 21}, {2, 2}}) {
    for (const bool nearest : {true, false}) {
      const test::TestMovieFrame movie(size);
      ASSERT_TRUE(video.Prepare(movie.frame()));
      const SourceImage rgba = video.Record(gpu_->BeginRecording(), movie.frame(), nearest);
      movie.ExpectConversion(test::ReadImage(*gpu_, rgba, 4), nearest);
    }
  }
}

TEST_F(CompositionTest, SupersamplingAveragesWholeBlocks) {
  Picture picture = Picture::Filled({32, 32}, kBlack);
  // One column in four is lit, and in the small window each pixel covers a block of 4 by 4: 0xFC /
  // 4 = 0x3F, 0x80 / 4 = 0x20, 0x40 / 4 = 0x10. In a window of the picture's own size a block is
  // one pixel and nothing changes.
  for (i32 x = 0; x < 32; x += 4) picture.Fill({x, 0, 1, 32}, 0xFFFC8040);
  antialiasing_ = Antialiasing::kSupersampling;
  EXPECT_EQ(Compose(picture, {8, 8}).pixels, Picture::Filled({8, 8}, 0xFF3F2010).pixels);
  EXPECT_EQ(Compose(picture, {32, 32}).pixels, picture.pixels);
}

// A half plane: white on one side of a line through the middle of the picture.
class Slope {
 public:
  static constexpr Size kSize{96, 96};

  explicit Slope(double degrees) : angle_(degrees * std::acos(-1) / 180) {}

  Picture Jagged() const {
    Picture picture{.size = kSize};
    for (i32 i = 0; i < 96 * 96; ++i) {
      picture.pixels.push_back(Inside(i % 96 + 0.5, i / 96 + 0.5) ? kWhite : kBlack);
    }
    return picture;
  }

  // The summed difference from the share of each pixel that the half plane really covers.
  double Error(const Picture& picture) const {
    // Leaves out a border of 16 pixels. Each pixel is tested at 8 by 8 points, so one half covered
    // gives 32 / 64 = 0.5. The low byte is enough to compare, since the picture is grey.
    double error = 0;
    for (i32 y = 16; y < 80; ++y) {
      for (i32 x = 16; x < 80; ++x) {
        int covered = 0;
        for (int i = 0; i < 64; ++i)
          covered += Inside(x + (i % 8 + 0.5) / 8, y + (i / 8 + 0.5) / 8);
        error += std::abs((picture.At(x, y) & 0xFF) / 255.0 - covered / 64.0);
      }
    }
    return error;
  }

 private:
  bool Inside(double x, double y) const {
    // The small offsets keep samples off the line at 0 degrees, where rows from 48 on are white.
    // Between 90 and 270 degrees the cosine is negative, which puts white on the other side.
    return (y - 48.03) * std::cos(angle_) > (x - 48.01) * std::sin(angle_);
  }

  double angle_;
};

TEST_F(CompositionTest, FxaaAndSmaaBringStairsCloserToTheTrueLine) {
  for (const double degrees : {7, 17, 40, 50, 73, 83, 97, 130, 140, 173, 187, 263}) {
    const Slope slope(degrees);
    const Picture jagged = slope.Jagged();
    antialiasing_ = Antialiasing::kFxaa;
    // A ratio below 1 means closer to the true line than the untouched stairs, and dividing lets
    // one limit serve all the angles. The divisor is above zero because none of these lines
    // follows the pixel grid.
    const double fxaa = slope.Error(Compose(jagged, Slope::kSize)) / slope.Error(jagged);
    antialiasing_ = Antialiasing::kSmaa;
    const double smaa = slope.Error(Compose(jagged, Slope::kSize)) / slope.Error(jagged);
    EXPECT_LT(fxaa, 0.7) << degrees;
    EXPECT_LT(smaa, 0.3) << degrees;
  }
}

TEST_F(CompositionTest, SmaaLeavesStraightEdgesSharpAndSurvivesAChangeOfMode) {
  const Picture straight = Slope(0).Jagged();
  using enum Antialiasing;
  for (const Antialiasing mode : {kSmaa, kSupersampling, kSmaa}) {
    antialiasing_ = mode;
    // The result is dropped: these passes only put the compositor through changes of mode and a
    // smaller window. The loop ends on SMAA, which the check below then uses.
    Compose(straight, {48, 48});
  }
  EXPECT_EQ(Compose(straight, Slope::kSize).pixels, straight.pixels);
}

TEST_F(CompositionTest, APassThatCannotBeMadeIsLeftOutAndReportedOnce) {
  vkCreateSampler = [](VkDevice, const VkSamplerCreateInfo*, const VkAllocationCallbacks*,
                       VkSampler*) { return VK_ERROR_OUT_OF_HOST_MEMORY; };
  antialiasing_ = Antialiasing::kSmaa;
  const Picture jagged = Slope(17).Jagged();
  test::LogCapture log;
  // With the window the size of the picture, leaving the pass out gives the input back texel for
  // texel. The second composition must do the same without adding a line to the log.
  EXPECT_EQ(Compose(jagged, Slope::kSize).pixels, jagged.pixels);
  EXPECT_EQ(Compose(jagged, Slope::kSize).pixels, jagged.pixels);
  EXPECT_EQ(log.Take(), "[display] vkCreateSampler (FXAA) failed (VkResult -1)\n");
}

}  // namespace
}  // namespace ps2gpu
