// The --gs-replay tool as the program starts it.

#include <gmock/gmock.h>

#include <cstdio>
#include <string>

#include "base/bits.h"
#include "base/files.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "port/host_command_line.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/replay/replay_tool.h"
#include "support/files/scratch.h"
#include "support/gs/gif_builder.h"
#include "support/log/log_capture.h"
#include "support/vulkan/keep_loaded.h"

namespace ps2host {
namespace {

using gs::Reg;
using testing::HasSubstr;

// The colour of the first pixel of a picture file's top row, as 0xRRGGBB.
u32 TopLeft(const std::vector<u8>& bmp) {
  // A BMP header keeps the pixel data's offset at byte 10, the width at 18 and the height at 22.
  // Each at() throws when the file is too short to hold the field's first byte.
  const u32 offset = LoadUnaligned<u32>(&bmp.at(10));
  const i32 height = LoadUnaligned<i32>(&bmp.at(22));
  const i32 width = LoadUnaligned<i32>(&bmp.at(18));
  // A positive height means that rows are stored bottom up, so the top row is the last: a height
  // of 2 gives row 1. A negative height means top down, which gives row 0.
  const size_t row = height < 0 ? 0 : static_cast<size_t>(height - 1);
  // At four bytes a pixel, rows need no padding, so a row is 4 * width bytes. The mask drops the
  // fourth byte.
  return LoadUnaligned<u32>(&bmp.at(offset + 4 * row * static_cast<size_t>(width))) & 0xFFFFFF;
}

// One picture: a red line along the top of a 64-pixel-wide frame buffer that is displayed.
TEST(GsReplay, DrawsThroughTheGpuFrontEndWhenAsked) {
  test::KeepVulkanLibrariesLoaded();
  const test::ScratchDirectory directory;
  const std::string stream = JoinPath(directory.path(), "replay.bin");
  gs::Gs& model = gs::GetGs();
  model.WritePrivileged(gs::privileged::kDispFb1, gs::DispFb{0, 1}.Encode());
  model.WritePrivileged(gs::privileged::kDisplay1, gs::Display{.dw = 63, .dh = 0}.Encode());
  std::FILE* file = platform::OpenStream(stream, "wb");
  model.StartCapture(file);
  // Vertices are in sixteenths of a pixel, so the sprite's corners (0, 0) and (1024, 16) cover 64
  // by 1 pixels. The colour 0x800000FF has red in its lowest byte.
  model.GifData(3, test::GifBuilder()
                       .Write({{Reg::kFrame_1, gs::Frame{.fbp = 0, .fbw = 1}.Encode()},
                               {Reg::kScissor_1, gs::Scissor{0, 63, 0, 0}.Encode()},
                               {Reg::kRgbaq, 0x800000FF},
                               {Reg::kPrim, gs::Prim{.type = gs::PrimType::kSprite}.Encode()},
                               {Reg::kXyz2, gs::Xyz{0, 0}.Encode()},
                               {Reg::kXyz2, gs::Xyz{64 * 16, 16}.Encode()}})
                       .words());
  ASSERT_TRUE(model.FinishCapture());
  std::fclose(file);
  model.FinishJobs();

  const std::string out = JoinPath(directory.path(), "out");
  platform::SetEnv("PS2HOST_REPLAY_GPU", "1");
  platform::SetEnv("PS2HOST_REPLAY_SCALE", "2");
  test::LogCapture log;
  const std::string arguments[] = {"gv2bh", "--gs-replay", stream, out};
  // Parsing this command line also runs the replay, so both variables must be set before the call.
  EXPECT_EQ(ParseHostCommandLine(arguments), kReplayDone);
  const std::string text = log.Take();
  EXPECT_THAT(text, HasSubstr("[gpu] internal resolution: 2x"));
  EXPECT_THAT(text, HasSubstr("gs-replay: 1 pictures to " + out));
  std::string error;
  const std::optional<std::vector<u8>> shown =
      ReadWholeFile(JoinPath(out, "gpu_0/screen.bmp"), 1 << 24, error);
  ASSERT_TRUE(shown) << error << "\n" << text;
  EXPECT_EQ(TopLeft(*shown), 0xFF0000u);
}

}  // namespace
}  // namespace ps2host
