/*
 * Checks the ring that feeds video data to the IPU. Committed bytes wait as pending until a feed
 * turns their whole 2048-byte units into DMA tags, which the channel to the IPU follows in order.
 * Time stamps cover byte ranges of the same ring, and a stop saves the channel registers for the
 * restart to put back. Each test gets a new ring and sets its fields and the channel registers by
 * hand to reach a state.
 */
#include "lifted/kit/hardware.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/movie/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

constexpr u32 kUnits = 128;

struct VideoInput : GameTest {
  VideoInput() {
    StubPending();
    Stub(CreateSema, [](Ptr<SemaphoreParameters> parameters) {
      EXPECT_EQ(parameters->max_count, 1);
      EXPECT_EQ(parameters->initial_count, 1);
      return 9;
    });
    Stub(WaitSema, [&](i32) { return ++held, 0; });
    Stub(SignalSema, [&](i32) { return --held, 0; });
    VideoInputRingCreate(ring, data, tags, kUnits, stamps, 4);
  }

  // Waits count up and signals count down, so a path that returns without giving the semaphore
  // back fails its test here.
  ~VideoInput() override { EXPECT_EQ(held, 0); }

  u64 Tag(i32 unit) const { return tags.As<u64>()[2 * unit]; }
  // The low word holds the quadword count, 128 for 2048 bytes, and the tag id from bit 28. Id 3
  // goes on to the tag that follows; id 0 ends the chain after its data.
  static u64 Ref(u32 address, u32 id) { return u64{address} << 32 | u64{id} << 28 | 128; }

  // Gives both free areas as offset and length. A null second area becomes -1, because 0 is a real
  // offset when the free space wraps.
  std::vector<i32> FreeArea() {
    const Ptr<u32> words = New<u32>(4);
    VideoInputRingGetFreeArea(ring, words, words.As<i32>() + 1, words + 2, words.As<i32>() + 3);
    return {static_cast<i32>(words[0] - data.address), static_cast<i32>(words[1]),
            static_cast<i32>(words[2] ? words[2] - data.address : ~0u), static_cast<i32>(words[3])};
  }

  int held = 0;
  const Ptr<VideoInputRing> ring = New<VideoInputRing>();
  const Ptr<u8> data = Ptr<u8>(0x01000000);  // not touched: only its address goes into the tags
  const Ptr<u8> tags = New<u8>((kUnits + 1) * 16);
  const Ptr<VideoTimeStamp> stamps = New<VideoTimeStamp>(4);
};

TEST_F(VideoInput, TheChainHasOneRefTagForEachUnitAndANextTagBackToTheFirst) {
  EXPECT_EQ(ring->semaphore, 9);
  EXPECT_EQ(ring->size, 0x40000);
  EXPECT_EQ(ring->tags.Load().address, tags.address | 0x20000000);
  EXPECT_EQ(Tag(0), Ref(data.address, 3));
  EXPECT_EQ(Tag(127), Ref(data.address + 127 * 2048, 3));
  // Id 2 with a count of 0: the tag carries no data, and its address is where the next tag is
  // read.
  EXPECT_EQ(Tag(128), u64{tags.address} << 32 | 0x20000000);
  EXPECT_EQ(stamps[3]->pts, -1);
  EXPECT_EQ(stamps[3]->length, 0);
  EXPECT_EQ(hw::ToIpuChannel->tadr, tags.address);
  // Memory to device in chain mode, with the start bit 0x100 still clear.
  EXPECT_EQ(hw::ToIpuChannel->chcr, 5u);
  // The channel address can also point into the tags; just behind the closing tag it counts as
  // unit 0.
  EXPECT_EQ(RingDmaUnitIndex(ring, tags.address + 129 * 16), 0);
  EXPECT_EQ(RingDmaUnitIndex(ring, data.address + 5 * 2048 + 2047), 5);
}

TEST_F(VideoInput, TheFreeAreaLeavesTwoUnitsAndMayWrap) {
  EXPECT_THAT(FreeArea(), ElementsAre(0, 258048, -1, 0));
  ring->dma_start = 100;
  // Units 100 to 127 are 28 units, or 57344 bytes; the other 98 of the 126 start at offset 0.
  EXPECT_THAT(FreeArea(), ElementsAre(204800, 57344, 0, 200704));
  ring->dma_start = 0;
  ring->dma_units = 120;
  ring->pending = 6 * 2048;
  // 120 units with the channel and 6 pending use up all 126, so the length is 0 although the write
  // place is still given.
  EXPECT_THAT(FreeArea(), ElementsAre(126 * 2048, 0, -1, 0));
  VideoInputRingCommit(ring, 100);
  EXPECT_EQ(ring->pending, 6 * 2048 + 100);
  EXPECT_EQ(ring->total, 100);
  EXPECT_EQ(VideoInputRingHeldBytes(ring), 126 * 2048 + 100);
}

TEST_F(VideoInput, PendingBytesArePaddedToAWholeUnit) {
  const struct {
    i32 pending, padded;
  } cases[] = {{0, 0}, {1, 2048}, {2048, 2048}, {2049, 4096}};
  for (const auto& c : cases) {
    ring->pending = c.pending;
    VideoInputRingPadToUnit(ring);
    EXPECT_EQ(ring->pending, c.padded) << c.pending;
  }
}

TEST_F(VideoInput, AFeedRetiresWhatTheChannelReadAndTagsTheWholePendingUnits) {
  // The channel holds units 10 to 13 and is reading 12, so 10 and 11 retire. Of the 5000 bytes,
  // 4096 become units 14 and 15 and 904 stay pending: 4 - 2 + 2 = 4 units.
  ring->dma_start = 10;
  ring->dma_units = 4;
  ring->pending = 5000;
  hw::ToIpuChannel->madr = data.address + 12 * 2048 + 64;
  EXPECT_EQ(VideoInputRingFeedDma(ring), 1);
  EXPECT_EQ(ring->dma_start, 12);
  EXPECT_EQ(ring->dma_units, 4);
  EXPECT_EQ(ring->pending, 904);
  EXPECT_EQ(Tag(13), Ref(data.address + 13 * 2048, 3));
  EXPECT_EQ(Tag(14), Ref(data.address + 14 * 2048, 3));
  EXPECT_EQ(Tag(15), Ref(data.address + 15 * 2048, 0));
  // The top four bits hold the id of the current tag. An id of 0 there would end the transfer
  // after this unit, before the added tags.
  EXPECT_EQ(hw::ToIpuChannel->chcr & 0xF0000100, 0x30000100u);

  // Around the end of the ring, through the NEXT tag.
  ring->dma_start = 126;
  // Unit 126 is still being read, so nothing retires. The 6000 bytes fill units 127 and 0, and tag
  // 0 now ends the chain.
  ring->dma_units = 1;
  ring->pending = 6000;
  hw::ToIpuChannel->madr = data.address + 126 * 2048;
  VideoInputRingFeedDma(ring);
  EXPECT_EQ(Tag(127), Ref(data.address + 127 * 2048, 3));
  EXPECT_EQ(Tag(0), Ref(data.address, 0));
  EXPECT_EQ(ring->pending, 1904);
  EXPECT_EQ(ring->dma_units, 3);
}

TEST_F(VideoInput, WithNothingToReadTheChannelStaysStopped) {
  ring->dma_start = 126;
  ring->dma_units = 2;
  ring->pending = 100;
  // This address means unit 0, so 126 and 127 have both been read. The 100 pending bytes make no
  // whole unit, which leaves nothing to start the channel for.
  hw::ToIpuChannel->madr = tags.address + 129 * 16;
  EXPECT_EQ(VideoInputRingFeedDma(ring), 1);
  EXPECT_EQ(ring->dma_start, 0);
  EXPECT_EQ(ring->dma_units, 0);
  EXPECT_EQ(hw::ToIpuChannel->chcr, 5u);

  const auto& messages = Stub(MoviePrintMessage);
  ring->active = 0;
  EXPECT_EQ(VideoInputRingFeedDma(ring), 0);
  EXPECT_EQ(VideoInputRingFeedDma(ring), 0);  // the semaphore was given back
  EXPECT_THAT(messages, ElementsAre(FieldsAre(&MovieRingStoppedMessage),
                                    FieldsAre(&MovieRingStoppedMessage)));
}

TEST_F(VideoInput, APictureTakesTheStampsOfTheDataTheIpuReadsNow) {
  const Ptr<PictureTimes> times = New<PictureTimes>();
  const struct {
    i64 pts, dts;
    i32 offset, length;
  } held_stamps[] = {{100, 90, 0, 2048}, {200, 190, 2048, 2048}, {1000, 900, 4096, 4096}};
  for (int i = 0; i < 3; ++i) {
    stamps[i]->pts = held_stamps[i].pts;
    stamps[i]->dts = held_stamps[i].dts;
    stamps[i]->offset = held_stamps[i].offset;
    stamps[i]->length = held_stamps[i].length;
  }
  ring->stamp_count = 3;
  ring->stamp_write = 3;
  // Byte 5000 lies in the third range, 4096 to 8191. The two stamps before it retire, and the
  // third stays counted with its pts cleared.
  hw::ToIpuChannel->madr = data.address + 5000;  // with an empty IPU FIFO
  EXPECT_EQ(TakeVideoTimestamp(ring, times), 1);
  EXPECT_EQ(times->pts, 1000);
  EXPECT_EQ(times->dts, 900);
  EXPECT_EQ(stamps[2]->pts, -1);
  EXPECT_EQ(ring->stamp_count, 1);
  // The result is 1 even without a time, so a caller has to look for a pts of -1.
  EXPECT_EQ(TakeVideoTimestamp(ring, times), 1);  // handed out already
  EXPECT_EQ(times->pts, -1);
  EXPECT_EQ(ring->stamp_count, 1);
}

TEST_F(VideoInput, NewDataRetiresAndCutsTheStampsItOverwrites) {
  const auto& messages = Stub(MoviePrintMessage);
  const Ptr<VideoTimeStamp> stamp = New<VideoTimeStamp>();
  const auto add = [&](i64 pts, i32 offset, i32 length) {
    stamp->pts = pts;
    stamp->dts = pts - 10;
    stamp->offset = offset;
    stamp->length = length;
    return VideoTimeStampAdd(ring, stamp);
  };
  EXPECT_EQ(add(100, 0, 1000), 1);
  EXPECT_EQ(add(200, 1000, 1000), 1);
  EXPECT_EQ(add(300, 2000, 1000), 1);
  EXPECT_EQ(VideoTimeStampCovers(ring, 2999), 1);
  EXPECT_EQ(VideoTimeStampCovers(ring, 3000), 0);

  // The start of the new range inside the oldest stamp retires it; the next is cut.
  EXPECT_EQ(add(400, 500, 1000), 1);
  EXPECT_EQ(stamps[0]->pts, -1);
  EXPECT_EQ(stamps[0]->length, 0);
  EXPECT_THAT(messages, ElementsAre(FieldsAre(&MovieStampRetiredMessage)));
  // The new range, 500 to 1500, covers the first half of this stamp's 1000 to 2000.
  EXPECT_EQ(stamps[1]->offset, 1500);
  EXPECT_EQ(stamps[1]->length, 500);
  EXPECT_EQ(stamps[2]->offset, 2000);
  EXPECT_EQ(stamps[3]->pts, 400);
  // Three held, one retired, one added; the write index has wrapped from 3 to 0.
  EXPECT_EQ(ring->stamp_count, 3);
  EXPECT_EQ(ring->stamp_write, 0);

  // Over the ring's end the cut offset is not brought back into the ring, and the length goes
  // negative: the stamp then covers nothing.
  EXPECT_EQ(add(500, 0x40000 - 600, 2200), 1);
  // The 2200 bytes run on to offset 1600 of the ring, past 1500, where this stamp begins.
  EXPECT_EQ(stamps[1]->offset, 0x40000 + 1600);
  EXPECT_LT(stamps[1]->length, 0);
  ring->stamp_count = 4;
  EXPECT_EQ(add(600, 9000, 10), 0);  // full
}

TEST_F(VideoInput, AStopKeepsBothChannelsAndTheIpuWordsAndTheRestartPutsThemBack) {
  hw::ToIpuChannel->madr = data.address + 5 * 2048 + 0x100;
  hw::ToIpuChannel->tadr = tags.address + 6 * 16;
  hw::ToIpuChannel->qwc = 0x28;
  hw::FromIpuChannel->madr = 0x00200000;
  hw::FromIpuChannel->qwc = 0x40;
  hw::FromIpuChannel->chcr = 0x100;
  hw::IpuBitPosition = 0x25;
  ring->dma_start = 5;
  ring->dma_units = 2;
  EXPECT_EQ(VideoInputRingStopDma(ring), 1);
  EXPECT_EQ(ring->active, 0);
  EXPECT_EQ(hw::ToIpuChannel->chcr, 5u);
  EXPECT_EQ(hw::FromIpuChannel->chcr, 0u);
  EXPECT_EQ(ring->saved_to_madr, data.address + 5 * 2048 + 0x100);
  EXPECT_EQ(ring->saved_to_tadr, tags.address + 6 * 16);
  EXPECT_EQ(ring->saved_to_qwc, 0x28u);
  EXPECT_EQ(ring->saved_to_chcr, 5u);
  EXPECT_EQ(ring->saved_from_madr, 0x00200000u);
  EXPECT_EQ(ring->saved_from_qwc, 0x40u);
  EXPECT_EQ(ring->saved_bit_position, 0x25u);

  // The library's own commands, then the restart with nothing held in the IPU.
  hw::ToIpuChannel->madr = 0;
  hw::FromIpuChannel->madr = 0;
  hw::IpuControl = 0x1234;
  EXPECT_EQ(VideoInputRingRestartDma(ring), 1);
  EXPECT_EQ(ring->active, 1);
  EXPECT_EQ(hw::ToIpuChannel->madr, data.address + 5 * 2048 + 0x100);
  EXPECT_EQ(hw::ToIpuChannel->tadr, tags.address + 6 * 16);
  EXPECT_EQ(hw::ToIpuChannel->qwc, 0x28u);
  EXPECT_EQ(hw::ToIpuChannel->chcr, 0x105u);
  EXPECT_EQ(hw::FromIpuChannel->madr, 0x00200000u);
  EXPECT_EQ(hw::FromIpuChannel->qwc, 0x40u);
  EXPECT_EQ(hw::FromIpuChannel->chcr, 0x100u);
  // The command is the saved bit offset: the IPU clears its input and begins at that bit.
  EXPECT_EQ(hw::IpuCommand, 0x25u);
  EXPECT_EQ(hw::IpuControl, 0u);  // as it was at the stop
  EXPECT_EQ(ring->dma_start, 5);
  EXPECT_EQ(ring->dma_units, 2);
}

TEST_F(VideoInput, TheRestartSendsAgainWhatTheIpuHeld) {
  const u32 size = kUnits * 2048;
  const u32 ref = 0x30000000, chcr = 0x10000105;
  const struct {
    // Bits 8 to 11 and bits 16 to 17 count the quadwords inside the IPU: 0x300 is three, 0x10100
    // is one and one. These were fetched but not decoded, so madr goes back 16 bytes for each.
    u32 bit_position, madr;
    i32 start, units;
    // Addresses are offsets from the data or the tags; a new_tadr of 0xFFFFFFFF means that the
    // saved one is kept.
    u32 new_madr, new_qwc, new_tadr, new_id;
    i32 new_start, new_units;
  } cases[] = {
      // Inside one unit: back by three quadwords, which are counted again.
      {0x300, 5 * 2048 + 0x100, 5, 2, 5 * 2048 + 0xD0, 0x2B, 0xFFFFFFFF, chcr & 0xF0000000, 5, 2},
      // Into the unit before: the rest of it, then the whole of unit 5 again.
      {0x10100, 5 * 2048 + 0x10, 5, 2, 4 * 2048 + 0x7F0, 1, 5 * 16, ref, 4, 3},
      // Back across the start of the data, into the last unit.
      {0x200, 0x10, 0, 2, size - 0x10, 1, 0, ref, 0, 2},
      {0x200, 0x10, 64, 2, size - 0x10, 1, 0, ref, 127, 3},
      // From the very start, the last unit ends the chain.
      {0x200, 0, 0, 2, size - 0x20, 2, 0, 0, 0, 2},
  };
  // In the second case, 0x20 back from 0x10 in unit 5 gives 0x7F0 in unit 4, with one quadword
  // left there. Tag 5 must then be read again, and the units grow from 2 to 3.
  for (const auto& c : cases) {
    ring->saved_bit_position = c.bit_position;
    ring->saved_to_madr = data.address + c.madr;
    ring->saved_to_tadr = 0xFFFFFFFF;
    ring->saved_to_qwc = 0x28;
    ring->saved_to_chcr = chcr;
    ring->dma_start = c.start;
    ring->dma_units = c.units;
    EXPECT_EQ(VideoInputRingRestartDma(ring), 1);
    const u32 tadr = c.new_tadr == 0xFFFFFFFF ? c.new_tadr : tags.address + c.new_tadr;
    EXPECT_EQ(hw::ToIpuChannel->madr, data.address + c.new_madr) << c.madr;
    EXPECT_EQ(hw::ToIpuChannel->qwc, c.new_qwc) << c.madr;
    EXPECT_EQ(hw::ToIpuChannel->tadr, tadr) << c.madr;
    EXPECT_EQ(hw::ToIpuChannel->chcr, (chcr & 0x0FFFFFFF) | c.new_id | 0x100) << c.madr;
    EXPECT_EQ(ring->dma_start, c.new_start) << c.madr;
    EXPECT_EQ(ring->dma_units, c.new_units) << c.madr;
    EXPECT_EQ(hw::IpuCommand, 0u);
  }
}

TEST_F(VideoInput, WithNoUnitsTheRestartSetsTheChannelButNeitherCommandsTheIpuNorStartsIt) {
  // The saved position would give 0x21, so finding this value again shows that no command was
  // sent.
  hw::IpuCommand = 0xDEAD;
  hw::ToIpuChannel->chcr = 5;
  hw::FromIpuChannel->chcr = 0;
  ring->saved_bit_position = 0x21;
  ring->saved_to_madr = data.address + 0x800;
  ring->saved_to_qwc = 0x10;
  ring->saved_from_madr = 0x00200000;  // with no count the output channel stays stopped
  EXPECT_EQ(VideoInputRingRestartDma(ring), 1);
  EXPECT_EQ(hw::IpuCommand, 0xDEADu);
  EXPECT_EQ(hw::ToIpuChannel->madr, data.address + 0x800);
  EXPECT_EQ(hw::ToIpuChannel->qwc, 0x10u);
  // A new ring has no DMA units, so address and count are loaded without the start bit.
  EXPECT_EQ(hw::ToIpuChannel->chcr, 5u);
  EXPECT_EQ(hw::FromIpuChannel->chcr, 0u);
  EXPECT_EQ(ring->active, 1);
}

}  // namespace
}  // namespace lifted
