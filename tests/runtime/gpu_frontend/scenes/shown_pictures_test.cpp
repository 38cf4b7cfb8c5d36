// The pictures that frame ends show, drawn by the Vulkan renderer and handed to a display that
// notes what it was given.
#include <gmock/gmock.h>

#include <numeric>

#include "base/timing.h"
#include "gpu/display/sdl/sdl_window_display.h"
#include "gpu/display/window/screens.h"
#include "gpu/display/window/window.h"
#include "runtime/gpu_frontend/frame_end.h"
#include "runtime/gpu_frontend/start_up.h"
#include "runtime/gs/registers.h"
#include "support/gs/gif_builder.h"
#include "support/renderer/test_renderer.h"

namespace ps2host {
namespace {

using testing::ElementsAre;
using testing::Field;

// Compared as a whole word, so a pixel counts as red only if its alpha is 128 too, which is what
// SpriteFrame draws.
constexpr u32 kRed = test::Rgba(255, 0, 0, 128);

// What was presented, with the red columns of row 4 of the shown buffer at that moment.
struct Shown {
  std::string how;
  u64 target_ns = 0;
  // Columns in rising order; empty when the read-back failed and for slots, which read nothing
  // back.
  std::vector<u32> red;
};

// Opens no window; only the presenting calls are real.
class NotingDisplay final : public ps2gpu::SdlWindowDisplay {
 public:
  explicit NotingDisplay(GpuFrontEndState& fe) : fe_(fe) {}

  bool PresentPicture(const u32*, u32, u32) override { return Note("picture", 0); }
  bool PresentImage(VkImage_T*, u32, u32, u32) override { return Note("image", 0); }
  bool PresentImagePaced(VkImage_T*, u32, u32, u32, u64 target_ns) override {
    return Note("paced", target_ns);
  }
  // The 5 is an arbitrary slot number. It comes back in PresentQueued as "slot 5", which ties the
  // picture shown later to the one queued here.
  i32 TryPresentImage(VkImage_T*, u32, u32, u32) override {
    Note("queued", 0);
    return 5;
  }
  // The picture's columns were noted when it was queued; by now the target may hold another
  // picture, so none are read.
  void PresentQueued(u32 slot, u64 target_ns) override {
    shown.push_back({"slot " + std::to_string(slot), target_ns, {}});
  }
  void SetVsync(bool) override {}
  bool IsVsync() const override { return false; }

  std::vector<Shown> shown;

 protected:
  bool PresentVideoFrame(const ps2gpu::VideoFrame&, bool) override { return false; }

 private:
  // Reads back the target at page 0 at the moment of the call, so each entry tells what the GPU
  // held when that picture was handed over.
  bool Note(const char* how, u64 target_ns) {
    std::vector<u32> pixels;
    i32 width = 0, height = 0;
    std::vector<u32> red;
    if (fe_.gpu().ReadTarget(0, 1, 0, pixels, width, height)) {
      for (u32 x = 0; x < 64; ++x) {
        // The 4 is a row, not a pixel's size in bytes: row 4 lies inside the sprite, which covers
        // rows 0 to 7.
        if (pixels[size_t{4} * static_cast<u32>(width) + x] == kRed) red.push_back(x);
      }
    }
    // Added even if the read-back failed, so that the number and order of the presentations stay
    // right.
    shown.push_back({how, target_ns, red});
    return true;
  }

  GpuFrontEndState& fe_;
};

// A screen cleared to black with a red sprite 16 pixels wide at `x`.
std::vector<u32> SpriteFrame(u32 x) {
  using namespace gs;
  // Positions have four fraction bits, so pixel 8 is written as 128.
  const auto at = [](u32 px, u32 py) { return PackedXyz{px * 16, py * 16, 0, false}.Encode(); };
  // Each array follows the register list given to Packed below: one colour, then two opposite
  // corners.
  const Quadword clear[] = {PackedRgba{0, 0, 0, 0}.Encode(), at(0, 0), at(64, 16)};
  const Quadword sprite[] = {PackedRgba{255, 0, 0, 128}.Encode(), at(x, 0), at(x + 16, 8)};
  test::GifBuilder gif;
  gif.Write({{Reg::kFrame_1, Frame{.fbp = 0, .fbw = 1}.Encode()},
             {Reg::kScissor_1, Scissor{0, 63, 0, 15}.Encode()},
             {Reg::kTest_1, Test{.atst = AlphaTest::kAlways}.Encode()}})
      .Packed({.type = PrimType::kSprite}, {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2}, clear)
      .Packed({.type = PrimType::kSprite}, {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2}, sprite);
  return gif.words();
}

// The sixteen columns a sprite at `first` covers: 8 gives 8 to 23.
std::vector<u32> Columns(u32 first) {
  std::vector<u32> columns(16);
  std::iota(columns.begin(), columns.end(), first);
  return columns;
}

class ShownPictures : public testing::Test {
 protected:
  ShownPictures() {
    // Lent, not given: the destructor releases this pointer, so that fe does not delete a renderer
    // that belongs to the fixture's own member.
    fe.renderer.reset(&*renderer);
    fe.gs = &model;
    fe.gpu_instead = true;
    SetFrontEnd(&fe);
    InstallGpuHooks(fe);
    GetWindowState().currentDisplay = std::make_unique<NotingDisplay>(fe);
    // Circuit 1 shows page 0 at a width of 64 pixels, the same buffer that SpriteFrame draws to
    // and Note reads.
    model.WritePrivileged(gs::privileged::kPmode, gs::Pmode{.en1 = true}.Encode());
    model.WritePrivileged(gs::privileged::kDispFb1, gs::DispFb{.fbp = 0, .fbw = 1}.Encode());
  }
  // The recorder points into fe, and the display, held in global window state, refers to fe. Both
  // are detached while fe is still alive.
  ~ShownPictures() override {
    model.SetRecorder(nullptr);
    GetWindowState().currentDisplay.reset();
    SetFrontEnd(nullptr);
    (void)fe.renderer.release();
  }

  NotingDisplay& display() { return static_cast<NotingDisplay&>(*GetWindowState().currentDisplay); }

  // fe is declared last and so destroyed first, while the renderer and the model it points to
  // still exist.
  test::TestRenderer renderer;
  gs::Gs model;
  GpuFrontEndState fe;
};

// With message lines set, the frame end hands over pixels from memory (PresentPicture); once they
// are cleared, the next one presents the GPU's image (PresentImagePaced).
TEST_F(ShownPictures, AMessageStandsInForTheGamesPicture) {
  model.GifData(1, SpriteFrame(8));
  {
    MessageScreen& screen = GetMessageScreen();
    const std::lock_guard lock(screen.messageScreenMutex);
    screen.messageScreenLines = {"Heading", "A line"};
  }
  GpuFrameDone(fe, 1);
  {
    MessageScreen& screen = GetMessageScreen();
    const std::lock_guard lock(screen.messageScreenMutex);
    screen.messageScreenLines.clear();
  }
  GpuFrameDone(fe, 2);
  ASSERT_EQ(display().shown.size(), 2u);
  EXPECT_EQ(display().shown[0].how, "picture");
  EXPECT_EQ(display().shown[1].how, "paced");
}

TEST_F(ShownPictures, ASpriteMovingBetweenTwoFramesIsShownHalfWayBeforeTheSecond) {
  // Comes before the first frame is drawn, because the picture between needs the draws of both
  // frames.
  StartPicturesBetween(fe);
  NotingDisplay& display = this->display();
  model.GifData(1, SpriteFrame(8));
  GpuFrameDone(fe, 1);
  // Nothing precedes the first frame, so it is shown alone.
  ASSERT_EQ(display.shown.size(), 1u);
  EXPECT_EQ(display.shown[0].red, Columns(8));
  const u64 first_target = display.shown[0].target_ns;

  display.shown.clear();
  model.GifData(1, SpriteFrame(40));
  GpuFrameDone(fe, 2);
  // The game's picture is queued, the one between is shown half a frame after the first, and then
  // the queued one at its own time.
  ASSERT_THAT(display.shown, ElementsAre(Field(&Shown::how, "queued"), Field(&Shown::how, "paced"),
                                         Field(&Shown::how, "slot 5")));
  EXPECT_EQ(display.shown[0].red, Columns(40));
  // Half way between 8 and 40 is (8 + 40) / 2 = 24, so the sprite covers columns 24 to 39.
  EXPECT_EQ(display.shown[1].red, Columns(24));
  ASSERT_NE(first_target, 0u);
  EXPECT_EQ(display.shown[1].target_ns, first_target + kVblankPeriodNs / 2);
  EXPECT_NE(display.shown[2].target_ns, 0u);

  // The GPU is left with the game's own frame, and the model records the next one.
  std::vector<u32> pixels;
  i32 width = 0, height = 0;
  ASSERT_TRUE(fe.gpu().ReadTarget(0, 1, 0, pixels, width, height));
  // Column 24 was red in the picture between but lies outside the second frame's sprite (40 to
  // 55), so the clear colour there shows that the game's frame is back.
  EXPECT_EQ(pixels[size_t{4} * static_cast<u32>(width) + 40], kRed);
  EXPECT_EQ(pixels[size_t{4} * static_cast<u32>(width) + 24], 0u);
  EXPECT_EQ(model.recorder(), &fe.between.recordings[0]);
  EXPECT_TRUE(fe.between.recordings[0].records.empty());
}

}  // namespace
}  // namespace ps2host
