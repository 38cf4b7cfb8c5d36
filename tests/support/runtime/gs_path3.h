// Drawing into the software GS the way the game does: packets over GIF path 3, and images uploaded
// by a transfer. For tests that look at pixels.
#pragma once

#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/kit/packet.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"

namespace lifted::path3 {

// DMA and the GS as the game's start leaves them: interlaced NTSC, frame mode.
inline void Boot() {
  DmaReset(1);
  GsResetPaths();
  GsInitDisplayMode(kGsFullReset, kGsInterlaced, kGsNtsc, kGsFrameMode);
}

// Starts a packet that lies in main memory, for a stand-in of the kick that sends the game's
// packets from the scratchpad.
inline void SendFromMemory(Ptr<void> packet, i32 quadwords) {
  hw::GifChannel->WaitUntilIdle();
  hw::GifChannel->madr = packet.address;
  hw::GifChannel->qwc = static_cast<u32>(quadwords);
  hw::GifChannel->chcr = hw::kStart | hw::kFromMemory;
}

// Sends the packet and returns once the GS has taken it.
inline void Send(PacketWriter& packet) {
  SendFromMemory(packet.start(), static_cast<i32>(packet.Quadwords()));
  hw::GifChannel->WaitUntilIdle();
}

// Uploads w x h pixels of `psm` to `block`, `width` blocks of 64 pixels wide, building the packet
// in `room` of UploadRoom(words) bytes.
inline u32 UploadRoom(const std::vector<u32>& words) {
  return 16 * (static_cast<u32>(words.size()) / 4 + 8);
}

inline void Upload(Ptr<void> room, u32 block, u32 width, gs::Psm psm, u32 w, u32 h,
                   const std::vector<u32>& words) {
  using gs::Reg;
  PacketWriter upload(room);
  upload.Registers({{Reg::kBitBltBuf, gs::BitBltBuf{.dbp = block, .dbw = width, .dpsm = psm}},
                    {Reg::kTrxPos, gs::TrxPos{}},
                    {Reg::kTrxReg, gs::TrxReg{.rrw = w, .rrh = h}},
                    {Reg::kTrxDir, gs::TrxDir{}}});
  upload.Gif(
      {.nloop = static_cast<u32>(words.size()) / 4, .eop = true, .flg = gs::GifFormat::kImage});
  for (const u32 word : words) upload.Word(word);
  Send(upload);
}

// A frame of 640 x 224 at page 0 with the offset of the game's 2D screens, filled with one
// colour, building its packet in `room` of 512 bytes.
inline void Clear2dFrame(Ptr<void> room, u8 r, u8 g, u8 b) {
  using gs::GifReg;
  using gs::Reg;
  PacketWriter frame(room);
  frame.Registers({{Reg::kFrame_1, gs::Frame{.fbw = 10}},
                   {Reg::kZbuf_1, gs::Zbuf{.zbp = 0x100, .zmsk = true}},
                   {Reg::kScissor_1, gs::Scissor{.scax1 = 639, .scay1 = 223}},
                   {Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x6C00, .ofy = 0x7900}},
                   {Reg::kTest_1, gs::Test{.zte = true, .ztst = gs::DepthTest::kAlways}}});
  frame.Gif(
      PackedTag(2, {GifReg::kRgbaq, GifReg::kXyzf2}, gs::Prim{.type = gs::PrimType::kSprite}));
  frame.Rgba(r, g, b, 0x80);
  frame.Position(0x6C00, 0x7900, 0);
  frame.Rgba(r, g, b, 0x80);
  frame.Position(0x6C00 + 640 * 16, 0x7900 + 224 * 16, 0);
  Send(frame);
}

}  // namespace lifted::path3
