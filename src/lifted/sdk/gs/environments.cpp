// Display and draw environments, and the double buffer that is made of them.
#include "lifted/sdk/dma/transfers.h"
#include "lifted/sdk/gs/common.h"
#include "runtime/gs/registers/display.h"

namespace lifted {

using namespace sdk;

namespace {

// The middle of the GS's coordinate range of 0 to 4095, which leaves room for shapes that reach
// past any edge of the buffer.
constexpr i32 kCentre = 2048;  // of the vertex coordinates
// One register write takes 16 bytes, so this is 0x80 / 16 = 8, and a clear adds 6. The GIF tag is
// built from these counts, so they must match the number of Register calls that fill each block.
constexpr u32 kDrawEnvWrites = SizeOf<DrawEnvBlock>() / 16;
constexpr u32 kClearWrites = SizeOf<ClearBlock>() / 16;

// The depth test stays enabled with a method that passes everything, because the GS does not
// support switching it off.
constexpr gs::Test kAlwaysPasses{.zte = true, .ztst = gs::DepthTest::kAlways};

// Coordinates have four bits of fraction: pixel 1728 becomes 27648.
constexpr u32 Fixed(i32 pixels) { return Field(pixels * 16); }

// In units of 64 pixels, rounded up: 640 gives 10, and 641 gives 11.
constexpr u32 BufferWidth(i32 pixels) { return Field((pixels + 63) / 64); }

// Holds for frame and depth formats only, where bit 1 marks the 16-bit ones.
constexpr bool Is16Bit(gs::Psm format) { return (static_cast<u32>(format) & 2) != 0; }

// A page is 64 pixels wide and has 32 lines, or 64 in a 16-bit format. A buffer of 640 by 224
// takes 10 * 7 = 70 pages at 32 bits and 10 * 4 = 40 at 16.
u32 PagesOfFrame(gs::Psm format, i32 width, i32 height) {
  const i32 page_height = Is16Bit(format) ? 64 : 32;
  return BufferWidth(width) * Field((height + page_height - 1) / page_height);
}

// When the fields show alternate lines of one buffer, that one is drawn into while it is shown.
u32 FrameBufferCount() { return GsCurrentMode->interlaced && !GsCurrentMode->frame_mode ? 1 : 2; }

gs::Test DepthTestOf(i32 depth_test) {
  if (depth_test == 0) return kAlwaysPasses;
  // Only the two lowest bits choose the method, so a 4 selects method 0 and not the case above.
  return {.zte = true, .ztst = static_cast<gs::DepthTest>(depth_test & 3)};
}

// The place of a picture on an NTSC screen, which is 2560 clocks wide.
gs::Display ScreenArea(i32 width, i32 height, i32 x, i32 y) {
  constexpr i32 kScreenClocks = 2560, kLeftEdge = 636, kTopEdgeOfField = 25;
  // Clocks per pixel, rounded up so that the picture fills the screen's width: 640 gives 4, and
  // 512 gives 5.
  const i32 clocks = Div(kScreenClocks + width - 1, width);
  const bool interlaced = GsCurrentMode->interlaced != 0;
  // In frame mode each field shows the whole half-height buffer, so 224 lines cover 448 of the
  // screen.
  const i32 lines = interlaced && GsCurrentMode->frame_mode ? 2 * height : height;
  // The register holds magnification and sizes less one: a width of 640 gives magh 3 and dw 2559.
  // The top edge counts lines of the whole frame when interlaced, hence 50 instead of 25, but y is
  // added as given.
  return {.dx = Field(kLeftEdge + x * clocks),
          .dy = Field(kTopEdgeOfField * (interlaced ? 2 : 1) + y),
          .magh = Field(clocks - 1),
          .dw = Field(clocks * width - 1),
          .dh = Field(lines - 1)};
}

// The corners must agree with the offset that BuildDefaultDrawEnv sets. For 640 by 224 the sprite
// runs from (1728, 1936) to (2368, 2160), which is exactly the buffer.
void BuildClear(Ptr<ClearBlock> clear, i32 width, i32 height, i32 depth_test) {
  const i32 left = kCentre - width / 2, top = kCentre - height / 2;
  PacketWriter packet(clear);
  packet.Register(gs::Reg::kTest_1, kAlwaysPasses);
  packet.Register(gs::Reg::kPrim, gs::Prim{.type = gs::PrimType::kSprite});
  packet.Register(gs::Reg::kRgbaq, gs::Rgbaq{.q = 1.0f});
  packet.Register(gs::Reg::kXyz2, gs::Xyz{Fixed(left), Fixed(top)});
  packet.Register(gs::Reg::kXyz2, gs::Xyz{Fixed(left + width), Fixed(top + height)});
  // Puts the caller's depth test back; without this, everything drawn after the clear would pass.
  packet.Register(gs::Reg::kTest_1, DepthTestOf(depth_test));
}

}  // namespace

// Reads the recorded video mode, so GsInitDisplayMode comes first. The base page stays 0, which
// GsMakeDoubleBuffer relies on when it ORs one in.
void GsMakeDisplayEnv::Body(Ptr<DisplayEnv> display, gs::Psm format, i32 width, i32 height, i32 x,
                            i32 y) {
  const bool interlaced = GsCurrentMode->interlaced != 0;
  const bool all_lines = !interlaced || GsCurrentMode->frame_mode != 0;
  display->pmode = gs::Pmode{.en2 = true, .crtmd = 1, .mmod = true, .amod = true}.Encode();
  display->smode2 = gs::Smode2{.interlaced = interlaced, .ffmd = all_lines}.Encode();
  display->dispfb = gs::DispFb{.fbw = BufferWidth(Short(width)), .psm = format}.Encode();
  display->display = ScreenArea(Short(width), Short(height), Short(x), Short(y)).Encode();
  display->bgcolor = 0;
}

// Writes the registers of read circuit 2 only, the one that `pmode` enables.
void GsSendDisplayEnv::Body(Ptr<DisplayEnv> display) {
  hw::Gs->pmode = display->pmode;
  hw::Gs->smode2 = display->smode2;
  hw::Gs->dispfb2 = display->dispfb;
  hw::Gs->display2 = display->display;
  hw::Gs->bgcolor = display->bgcolor;
}

// Draws at page 0, with the depth buffer behind the frame buffers. A depth test of 0 neither tests
// nor writes. Returns the block's size in quadwords.
i32 BuildDefaultDrawEnv::Body(Ptr<DrawEnvBlock> draw, gs::Psm format, i32 width, i32 height,
                              i32 depth_test, i32 depth_format) {
  width = Short(width), height = Short(height), depth_test = Short(depth_test);
  // Drops the high bits that set depth formats apart, so 0x3A becomes 0x0A.
  const auto colour_format = static_cast<gs::Psm>(static_cast<u32>(format) & 0xF);

  PacketWriter packet(draw);
  packet.Register(gs::Reg::kFrame_1, gs::Frame{.fbw = BufferWidth(width), .psm = colour_format});
  // With two buffers of 70 pages each, depth begins at page 140; with a single one, at page 70.
  packet.Register(gs::Reg::kZbuf_1,
                  gs::Zbuf{.zbp = FrameBufferCount() * PagesOfFrame(format, width, height),
                           .psm = static_cast<gs::Psm>(depth_format),
                           .zmsk = depth_test == 0});
  // The GS subtracts this offset, so the vertex (2048, 2048) lands in the middle of the buffer.
  packet.Register(gs::Reg::kXyOffset_1,
                  gs::XyOffset{Fixed(kCentre - width / 2), Fixed(kCentre - height / 2)});
  packet.Register(gs::Reg::kScissor_1,
                  gs::Scissor{.scax1 = Field(width - 1), .scay1 = Field(height - 1)});
  packet.Register(gs::Reg::kPrModeCont, 1u);
  packet.Register(gs::Reg::kColClamp, 1u);
  packet.Register(gs::Reg::kDthe, Is16Bit(format));
  packet.Register(gs::Reg::kTest_1, DepthTestOf(depth_test));
  return kDrawEnvWrites;
}

// Sends as many writes as the packet's tag counts.
i32 sceGsPutDrawEnv::Body(Ptr<DrawEnvPacket> packet) {
  if (!Patience("sceGsPutDrawEnv").UntilIdle(hw::GifChannel)) return kTimedOut;
  const u32 writes = packet->tag->words[0] & gs::GifTag::kMaxLoops;
  // The extra quadword is the tag itself: 8 writes make 9 quadwords. The transfer may still be
  // running on return, so the packet must not be changed until the channel is idle.
  StartTransfer(hw::GifChannel, hw::kFromMemory, packet, 1 + writes);
  return 0;
}

// Centres the scissor area on a point, half a line lower for an odd field. Returns the new offset.
u64 GsSetDrawOffset::Body(Ptr<DrawEnvBlock> draw, i32 centre_x, i32 centre_y, i32 half_line) {
  const auto scissor = gs::Scissor::Decode(draw->scissor->value);
  const i32 left = Short(centre_x) - static_cast<i32>(scissor.scax1 + 1) / 2;
  const i32 top = Short(centre_y) - static_cast<i32>(scissor.scay1 + 1) / 2;
  // Eight sixteenths are half a line.
  const u64 offset = gs::XyOffset{Fixed(left), Fixed(top) + (Short(half_line) ? 8 : 0)}.Encode();
  draw->xyoffset->value = offset;
  return offset;
}

void GsMakeDoubleBuffer::Body(Ptr<DoubleBuffer> buffers, gs::Psm format, i32 width, i32 height,
                              i32 depth_test, i32 depth_format, i32 clear) {
  width = Short(width), height = Short(height);
  const bool clears = Short(clear) != 0;
  for (i32 i = 0; i < 2; ++i) {
    const Ptr<DrawAndClearPacket> packet = buffers->packets[i];
    GsMakeDisplayEnv(buffers->displays[i], format, width, height, 0, 0);
    // sceGsPutDrawEnv sends what this tag counts, so without a clear the packet's last 6 quadwords
    // are neither filled nor sent.
    PacketWriter(packet).Gif(AddressDataTag(kDrawEnvWrites + (clears ? kClearWrites : 0)));
    BuildDefaultDrawEnv(packet->draw, format, width, height, depth_test, depth_format);
    if (clears) BuildClear(packet->clear, width, height, Short(depth_test));
  }
  // With a single buffer, both displays and both packets stay at page 0.
  if (FrameBufferCount() == 1) return;

  // Both registers have the base page in their lowest bits, which are 0 so far.
  const u32 second_page = PagesOfFrame(format, width, height);
  // Display 1 shows the second buffer while packet 1 draws at page 0, and packet 0 draws into the
  // second buffer while display 0 shows page 0.
  buffers->displays[1]->dispfb |= gs::DispFb{.fbp = second_page}.Encode();
  buffers->packets[0]->draw->frame->value |= gs::Frame{.fbp = second_page}.Encode();
}

// Only the lowest bit of the index counts, so a running frame counter will do. The display is
// switched first, so that drawing starts in the buffer no longer shown.
i32 GsSwapDoubleBuffer::Body(Ptr<DoubleBuffer> buffers, i32 index) {
  GsSendDisplayEnv(buffers->displays[index & 1]);
  return sceGsPutDrawEnv(buffers->packets[index & 1]);
}

}  // namespace lifted
