// The guest's transfers on their whole way: DMA, VIF1, VU1, the three GIF paths, the GS and back.

#include <gmock/gmock.h>

#include "port/wiring/kernel.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/ring/producers.h"
#include "runtime/kernel/gif/path2_hook.h"
#include "runtime/kernel/hooks.h"
#include "runtime/kernel/vif1/vif_code.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/vu/assembler/assembler.h"
#include "support/kernel/dma_packets.h"

namespace ps2host {
namespace {

using namespace test;
using gs::Reg;

constexpr u32 kBuffer = 0x10000;
constexpr u32 kVif1Stat = 0x10003C00, kCsr = 0x12001000, kBusDir = 0x12001040;

Words operator+(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A GIF packet of two quadwords that writes one register.
Words Write(Reg reg, u64 value) {
  // The GIF tag: one loop with the end-of-packet bit 15, one register in each loop, and descriptor
  // 0xE for address and data. The second quadword holds the value, low word first, and then the
  // register's number.
  return {0x8001,
          1u << 28,
          0xE,
          0,
          static_cast<u32>(value),
          static_cast<u32>(value >> 32),
          static_cast<u32>(reg),
          0};
}

// The two leading zeros are VIF NOPs. They fill the quadword so that b is its last word and the
// data of b starts right behind it.
Words Codes(VifCode a, VifCode b = {}) { return {0, 0, a, b}; }

void Send(DmaChannelIndex channel, const Words& words) {
  Poke(kBuffer, words);
  // The DMA counts quadwords, so the number of words must be a multiple of four.
  Kick(channel, 0x101, kBuffer, static_cast<u32>(words.size() / 4));
}

u64 Stored(Reg reg) {
  // Waits for the GS to catch up, as with threads the register may be written later than the
  // transfer was sent.
  SyncGs("test");
  return *gs::GetGs().registers().Find(reg);
}

// Runs each test twice, with VIF1's worker and the GS threads and with all work inline. Both must
// give the same results.
struct GraphicsPaths : testing::TestWithParam<bool> {
  GraphicsPaths() {
    StartKernel({.vif1_sync = !GetParam()});
    GetKernelHooks().start_vif1_worker();
    if (GetParam()) StartGsThreads();
  }
  ~GraphicsPaths() override {
    StopGsThreads();
    StopVif1Worker();
  }
};
INSTANTIATE_TEST_SUITE_P(Wired, GraphicsPaths, testing::Bool(),
                         [](const auto& info) { return info.param ? "Threads" : "Inline"; });

TEST_P(GraphicsPaths, Paths1And2OvertakeAMaskedPath3) {
  // Kicks the packet at address vi0, which is always 0, where the Unpack below puts its two
  // quadwords.
  const Words program = vu::Assemble("XGKICK vi0\nNOP[E]\nNOP\nNOP").segments[0].Words();
  Send(kDmaVif1, Codes(VifCode::Mskpath3(true), VifCode::Mpg(0, 4)) + program);
  Send(kDmaGif, Write(Reg::kFogCol, 3) + Write(Reg::kFogCol, 4));

  Send(kDmaVif1, Codes(VifCode::Stcycl(1, 1), VifCode::Unpack(UnpackFormat::kV4_32, 0, 2)) +
                     Write(Reg::kFogCol, 1) + Codes(VifCode::Mscal(0)));
  EXPECT_EQ(Stored(Reg::kFogCol), 1u);
  Send(kDmaVif1, Codes({}, VifCode::Direct(2)) + Write(Reg::kFogCol, 2));
  EXPECT_EQ(Stored(Reg::kFogCol), 2u);
  // Unmasking lets the first waiting packet through, which writes 3. The second is held until the
  // frame ends, and then writes 4.
  Send(kDmaVif1, Codes(VifCode::Mskpath3(false)));
  EXPECT_EQ(Stored(Reg::kFogCol), 3u);
  GetKernelHooks().frame_done(1);
  EXPECT_EQ(Stored(Reg::kFogCol), 4u);
}

TEST_P(GraphicsPaths, TheGameLayerRewritesDirectDataButNotGuestMemory) {
  const Words packet = Codes({}, VifCode::Direct(2)) + Write(Reg::kFogCol, 2);
  // Word 4 follows the four words of the GIF tag and is the low half of the value. The source is
  // kBuffer + 16 because the VIF codes fill the first quadword.
  Vif1DirectRewriteHook = [](std::span<u32> words, u32 source) { words[4] = source; };
  Send(kDmaVif1, packet);
  EXPECT_EQ(Stored(Reg::kFogCol), kBuffer + 16);
  EXPECT_EQ(Peek(kBuffer, 12), packet);

  // The rewrite hook is still set, but the filter turns it off, so the packet's own value 2
  // arrives.
  Vif1DirectRewriteFilter = [] { return false; };
  Send(kDmaVif1, packet);
  EXPECT_EQ(Stored(Reg::kFogCol), 2u);
}

TEST_P(GraphicsPaths, AnUploadedImageIsReadBackAfterFinish) {
  const Words pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  // Writing 1 to bit 1 of the CSR clears its FINISH flag.
  GuestStore<u64>(kCsr, 2);
  // An image of 4 x 2 pixels of 32 bits, which makes the two quadwords that the image tag 0x8002
  // announces.
  Send(kDmaGif, Write(Reg::kBitBltBuf, 0x0001'0000'0001'0000) +
                    Write(Reg::kTrxReg, 2ull << 32 | 4) + Write(Reg::kTrxDir, 0) +
                    Words{0x8002, 2 << 26, 0, 0} + pixels);
  EXPECT_EQ(GuestLoad<u32>(kCsr) & 2, 0u);
  Send(kDmaGif, Write(Reg::kFinish, 0) + Write(Reg::kTrxDir, 1));
  EXPECT_EQ(GuestLoad<u32>(kCsr) & 2, 2u);

  // Turns VIF1's FIFO round to read from the GS. Its count, from bit 24 up, then shows the two
  // waiting quadwords, which the DMA to memory fetches.
  GuestStore<u32>(kVif1Stat, 1 << 23);
  GuestStore<u64>(kBusDir, 1);
  EXPECT_EQ(GuestLoad<u32>(kVif1Stat) >> 24, 2u);
  Kick(kDmaVif1, 0x100, 0x20000, 2);
  EXPECT_EQ(Peek(0x20000, 8), pixels);
}

}  // namespace
}  // namespace ps2host
