// Registers, FIFO windows and the two channels.
#include "support/log/log_capture.h"
#include "video/ipu/ipu_fixture.h"

namespace ps2host {
namespace {

std::vector<u8> Counting(u32 size) {
  std::vector<u8> bytes(size);
  for (u32 i = 0; i < size; ++i) bytes[i] = static_cast<u8>(i);
  return bytes;
}

TEST_F(IpuTest, ChannelFourFeedsTheFifoLazilyAndCompletesWhenItsLastQwordIsIn) {
  SendByDma(Counting(16 * 20));
  const IpuState& ipu = GetIpuState();
  EXPECT_EQ(ipu.buffer.size(), 2u);
  EXPECT_EQ(ipu.input.size(), 8u);
  EXPECT_TRUE(ipu.to_active);
  EXPECT_EQ(Control() & 0xF, 8u);  // IFC saturates at 8
  EXPECT_EQ(bus().Read(kIpuBp, 4), 8u << 8 | 2u << 16);

  // FDEC shows the first 32 bits and consumes nothing.
  Command(0x40000000);
  EXPECT_EQ(CommandResult(), 0x00010203u);
  Command(0x40000008);
  EXPECT_EQ(CommandResult(), 0x01020304u);
  EXPECT_EQ(bus().Read(kIpuBp, 4) & 0x7F, 8u);

  // Taken by the host decoder: the consumed byte is dropped, the rest comes out in order.
  std::vector<u8> taken;
  EXPECT_EQ(IpuTakeInput(taken, 0x4000), 319u);
  EXPECT_EQ(taken.front(), 1);
  EXPECT_EQ(taken.back(), static_cast<u8>(319));
  EXPECT_FALSE(ipu.to_active);
  EXPECT_EQ(bus().Read(kIpuToChcr, 4) & 0x100, 0u);
  std::vector<u8> none;
  EXPECT_EQ(IpuTakeInput(none, 0), 0u);
}

TEST_F(IpuTest, ClearingTheBufferRefillsFromARunningChannel) {
  SendByDma(Counting(16 * 30));
  Command(0x00000000);  // BCLR
  const IpuState& ipu = GetIpuState();
  EXPECT_EQ(ipu.buffer.size(), 2u);
  EXPECT_EQ(ipu.input.size(), 8u);
  Command(0x40000000);
  EXPECT_EQ(CommandResult(), 0xA0A1A2A3u);  // qword 10 is next
}

TEST_F(IpuTest, TheInputWindowTakesAQwordPerStoreOfItsLastWord) {
  for (int i = 0; i < 12; ++i) WriteInputFifo(Qword{static_cast<u8>(i)});
  EXPECT_EQ(Control() & 0xF, 8u);
  EXPECT_EQ(GetIpuState().buffer.size() + GetIpuState().input.size(), 12u);
  // The output window is empty: zeros, and words 1 to 3 stay 0.
  EXPECT_EQ(bus().Read(kIpuOutFifo, 8), 0u);
  EXPECT_EQ(bus().Read(kIpuOutFifo + 4, 4), 0u);
}

TEST_F(IpuTest, TopShowsTheNextBitsOnlyWhenTheyAreQueued) {
  Qword qword{};
  for (int i = 0; i < 16; ++i) qword[i] = static_cast<u8>(0x10 + i);
  WriteInputFifo(qword);
  Command(96);  // BCLR with BP 96... which also empties the queue
  WriteInputFifo(qword);
  EXPECT_EQ(bus().Read(kIpuTop, 8), 0x1C1D1E1Fu);
  Command(97);
  WriteInputFifo(qword);
  EXPECT_EQ(bus().Read(kIpuTop, 8), u64{1} << 63);
  EXPECT_EQ(bus().Read(kIpuTop + 4, 4), 0u);  // busy alone, without a pump
}

TEST_F(IpuTest, ChannelThreeStartedWithNothingToMoveCompletesAtOnce) {
  ReceiveByDma(0);
  EXPECT_FALSE(GetIpuState().from_active);
  EXPECT_EQ(bus().Read(kIpuFromChcr, 4) & 0x100, 0u);
}

TEST_F(IpuTest, ChainModeWalksTagsWithCallsAndReturns) {
  // CALL to a subroutine of one CNT qword that returns; then END with one qword.
  const auto tag = [&](u32 at, u64 id, u64 qwc, u64 address) {
    const u64 value = qwc | id << 28 | address << 32;
    std::memcpy(Memory(at, 8), &value, 8);
  };
  const u32 base = 0x300000;
  tag(base, 5, 1, base + 0x100);  // CALL: data at base + 16, then the subroutine
  std::memset(Memory(base + 16, 16), 0xAA, 16);
  tag(base + 0x100, 6, 1, 0);  // RET with one qword of its own
  std::memset(Memory(base + 0x110, 16), 0xBB, 16);
  tag(base + 32, 7, 1, 0);  // END after the return
  std::memset(Memory(base + 48, 16), 0xCC, 16);
  bus().Write(kIpuToChcr + 0x20, 0, 4);
  bus().Write(kIpuToChcr + 0x30, base, 4);
  bus().Write(kIpuToChcr, 0x105, 4);  // chain mode, start
  std::vector<u8> taken;
  IpuTakeInput(taken, 0x4000);
  ASSERT_EQ(taken.size(), 48u);
  EXPECT_EQ(taken[0], 0xAA);
  EXPECT_EQ(taken[16], 0xBB);
  EXPECT_EQ(taken[32], 0xCC);
  EXPECT_FALSE(GetIpuState().to_active);
}

TEST_F(IpuTest, IdecEndsAtOnceAndSaysSoOnce) {
  test::LogCapture log;
  Command(0x10000000);
  EXPECT_EQ(CommandResult() >> 63, 0u);
  IpuReset();
  Command(0x10000000);
  const std::string text = log.Take();
  EXPECT_EQ(text, "[ipu] IDEC is not modelled (the command ends at once)\n");
}

TEST_F(IpuTest, ResetKeepsTheNewControlBitsAndRefills) {
  SendByDma(Counting(16 * 12));
  bus().Write(kIpuCtrl, 1u << 30 | 2u << 24, 4);
  EXPECT_EQ(Control() >> 24 & 7, 2u);
  EXPECT_EQ(GetIpuState().buffer.size(), 2u);  // refilled by the same write's pump
}

}  // namespace
}  // namespace ps2host
