// Pass pictures inside their window of frames, and the shown picture of a capture.
#include <filesystem>

#include "front_end_fixture.h"
#include "runtime/gpu_frontend/captures.h"
#include "support/files/scratch.h"

namespace ps2host::gpu_frontend {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The recorded target is larger than the sizes the pictures are cut to, 640x512 for a pass and
// 640x448 for the 1x screen, so a missing cut shows in the file size. Its alpha of 0x80 likewise
// differs from the opaque 0xFF expected in the file.
class CaptureTest : public FrontEndTest {
 protected:
  CaptureTest() {
    gpu().target_width = 700;
    gpu().target_height = 600;
    gpu().target_picture.assign(700 * 600, 0x80112233);
  }

  std::vector<std::string> Files() const { return test::ListDirectory(folder.path()); }

  const test::ScratchDirectory folder;
};

TEST_F(CaptureTest, PassesAreDumpedWhenTheTargetChangesAndAtFrameEndInsideTheWindow) {
  gpu().target_read_works = true;
  // The window includes both ends, frames 3 and 4. The passes of frame 2 leave no file and use up
  // no number, so the first pass of frame 3 is 000.
  SetPassDumps(fe, folder.path(), 3, 4);
  fe.frame_being_drawn = 2;
  NotePassTarget(fe, 0, 10, 0x00);
  NotePassTarget(fe, 0x80, 10, 0x00);  // before the window
  DumpFramePasses(fe);
  EXPECT_THAT(Files(), IsEmpty());

  fe.frame_being_drawn = 3;
  context.frame = gs::Frame{.fbp = 0x80, .fbw = 4, .fbmsk = 0xFF000000}.Encode();
  testing::internal::CaptureStderr();
  NotePassTarget(fe, 0, 10, 0x00);
  // The same target again continues the pass. Only the change to page 0x80 ends pass 000, and the
  // end of the frame closes pass 001, which no later target would.
  NotePassTarget(fe, 0, 10, 0x00);
  // The context supplies the frame mask for the log line; the calls without one are logged with a
  // mask of 0.
  NotePassTarget(fe, 0x80, 4, 0x02, 6, &context);
  DumpFramePasses(fe);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_THAT(log, testing::HasSubstr("[gpu-pass] 000: frame 0/10/00 fbmsk 00000000"));
  EXPECT_THAT(log, testing::HasSubstr("[gpu-pass] 001: frame 80/4/02 fbmsk FF000000; prim 6 "));
  EXPECT_EQ(log.find("[gpu-pass] 002"), std::string::npos) << "one line a pass";
  fe.frame_being_drawn = 5;  // past the window
  NotePassTarget(fe, 0, 10, 0x00);
  NotePassTarget(fe, 0x80, 10, 0x00);
  DumpFramePasses(fe);
  EXPECT_THAT(Files(), ElementsAre("pass_000_0_10_00.bmp", "pass_001_80_4_02.bmp"));
  // Cut to 640x512, opaque, as B, G, R and A of the GPU's R 0x33, G 0x22, B 0x11.
  const std::vector<u8> file = test::ReadBytes(folder.path() + "/pass_000_0_10_00.bmp");
  // A BMP file has 54 bytes of headers before its pixels, here four bytes each.
  ASSERT_EQ(file.size(), 54u + 640 * 512 * 4);
  EXPECT_THAT(std::vector<u8>(file.begin() + 54, file.begin() + 58),
              ElementsAre(0x11, 0x22, 0x33, 0xFF));
}

TEST_F(CaptureTest, NoWindowMeansNoPasses) {
  // Reading the target would work, so the missing ReadTarget calls come from the window that was
  // never set, not from a failed read.
  gpu().target_read_works = true;
  NotePassTarget(fe, 0, 10, 0x00);
  NotePassTarget(fe, 0x80, 10, 0x00);
  DumpFramePasses(fe);
  EXPECT_THAT(gpu().Calls("ReadTarget"), IsEmpty());
}

TEST_F(CaptureTest, TheShownPictureComesFromTheGpuAtBothResolutions) {
  gpu().target_read_works = true;
  // The scale appears only in the text: the recorded picture stays 700x600, and screen.bmp keeps
  // that size.
  gpu().scale = 3;
  EXPECT_EQ(ChooseShownFrame(&fe, folder.path(), nullptr),
            "shown: FBP 0 FBW 0 PSM 00; internal resolution 3x");
  EXPECT_THAT(Files(), ElementsAre("screen.bmp", "screen_1x.bmp"));
  EXPECT_EQ(test::ReadBytes(folder.path() + "/screen_1x.bmp").size(), 54u + 640 * 448 * 4);
  EXPECT_EQ(test::ReadBytes(folder.path() + "/screen.bmp").size(), 54u + 700 * 600 * 4);
}

TEST_F(CaptureTest, NativeVideoGoesToBothPictures) {
  // A source that returns true replaces the GPU's picture. It sets the size itself, and since 2x1
  // is already below the 1x size, both files come out the same.
  const VideoPictureSource video = [](std::vector<u32>& pixels, u32& width, u32& height) {
    pixels = {0xFF102030, 0xFF405060};
    width = 2;
    height = 1;
    return true;
  };
  EXPECT_EQ(ChooseShownFrame(&fe, folder.path(), video),
            "shown: native video 2x1; internal resolution 1x");
  const std::vector<u8> full = test::ReadBytes(folder.path() + "/screen.bmp");
  EXPECT_EQ(full.size(), 54u + 2 * 4);
  EXPECT_EQ(full, test::ReadBytes(folder.path() + "/screen_1x.bmp"));
  // Without a front end the answer is "no GPU", even though the video source has a picture to
  // give.
  EXPECT_EQ(ChooseShownFrame(nullptr, folder.path(), video), "no GPU");
}

}  // namespace
}  // namespace ps2host::gpu_frontend
