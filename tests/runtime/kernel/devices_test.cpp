/*
 * Drives the emulated DMA channels, GIF, VIF1, GS and interrupt registers through guest loads and
 * stores, and checks what reaches a recording link. A test places data in guest memory, kicks a
 * channel, and compares the link's words, the registers and the log. VIF1 work may run on a worker
 * thread, so Vif1Join must come before the link's words are read. EitherPath runs its cases with
 * and without that worker, while other tests cover guessed GIF_STAT reads, which answer without
 * waiting for it.
 */
#include "runtime/kernel/devices.h"

#include <gmock/gmock.h>

#include <future>
#include <numeric>

#include "base/timing.h"
#include "platform/environment.h"
#include "recording_link.h"
#include "runtime/kernel/dma/counters.h"
#include "runtime/kernel/interrupts.h"
#include "runtime/kernel/vif1/vif_code.h"
#include "support/kernel/guest_program.h"
#include "support/log/log_capture.h"
#include "support/process/own_process.h"

namespace ps2host {
namespace {

using enum DmaTagId;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr u32 kGifCtrl = 0x10003000, kVif1Stat = 0x10003C00, kVif1Fifo = 0x10005000;
constexpr u32 kIntcStat = 0x1000F000, kCsr = 0x12001000, kBusDir = 0x12001040;
constexpr u32 kData = 0x10000;

u32 Read(u32 address) { return GuestLoad<u32>(address); }

Words Counting(u32 count) {
  Words words(count);
  std::iota(words.begin(), words.end(), 1);
  return words;
}

struct DevicesTest : testing::Test {
  explicit DevicesTest(bool check_guesses = false) : devices(link, check_guesses) {
    // The recording link only stores words, so the hook below acts on the two VIF codes that steer
    // PATH3. Without it, masking and FLUSHA would have no effect in these tests.
    GetBus().vu_hooks = {.worker_has_jobs = Vif1HasJobs, .join_worker = Vif1Join};
    link.on_vif1_word = [this](u32 word) {
      const VifCode code{word};
      if (code.Command() == VifCommand::kMskpath3) devices.path3().Vif1MaskPath3(code.MasksPath3());
      if (code.Command() == VifCommand::kFlusha) devices.path3().Vif1Path3Event("FLUSHA");
    };
  }
  // The worker must stop before the members go, since its jobs use link and devices. This body
  // runs before they are destroyed.
  ~DevicesTest() override { StopVif1Worker(); }

  // The three zero words are VIF NOPs that fill the quadword.
  static void WriteFifo(u32 code) { Poke(kVif1Fifo, {code, 0, 0, 0}); }
  // Once the kick returns the buffer is overwritten, so a transfer that is held or queued must
  // have taken its own copy, or 0xBAD turns up at the link.
  static void SendToGif(const Words& words) {
    Poke(kData, words);
    Kick(kDmaGif, 0x101, kData, static_cast<u32>(words.size() / 4));
    Poke(kData, Words(words.size(), 0xBAD));  // The game may reuse its buffer at once.
  }
  size_t WordsAtGs() {
    Vif1Join();
    return link.path3.size();
  }

  RecordingLink link;
  Devices devices;
  test::LogCapture log;
};

// What must be the same with and without the VIF1 worker.
struct EitherPath : DevicesTest, testing::WithParamInterface<bool> {
  EitherPath() {
    if (GetParam()) StartVif1Worker();
  }
};
INSTANTIATE_TEST_SUITE_P(Devices, EitherPath, testing::Bool(),
                         [](const auto& info) { return info.param ? "Worker" : "Direct"; });

TEST_P(EitherPath, AKickMovesEverythingAndCompletesWithinTheStore) {
  Poke(kData, Tag(kEnd, 1, 0, 8, 9));
  Poke(kData + 16, Counting(4));
  Kick(kDmaGif, 0x045, 0, 0, kData);  // No STR.
  EXPECT_EQ(Read(kDStatAddress), 0u);
  for (const DmaChannelIndex index : {kDmaVif0, kDmaVif1, kDmaGif, kDmaSif1}) {
    Kick(index, 0x145, 0, 0, kData);
  }
  Vif1Join();
  // CHCR 0x145 has TTE set, so both VIFs also get the tag's upper words, 8 and 9. The GIF gets the
  // data alone.
  EXPECT_THAT(link.vif0, ElementsAre(8, 9, 1, 2, 3, 4));
  EXPECT_EQ(link.vif1, link.vif0);
  EXPECT_THAT(link.path3, ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(Read(0x10009000), 0x70000045u);
  EXPECT_EQ(Read(0x10009010), kData + 32);
  EXPECT_EQ(Read(kDStatAddress), 0b1000111u);
  // In the low half of D_STAT a 1 clears a status bit, and in the high half it flips a mask bit.
  // So 0x47 loses bit 2 and gains bit 16, giving 0x00010043.
  GuestStore<u32>(kDStatAddress, 0x00010004);
  EXPECT_EQ(Read(kDStatAddress), 0x00010043u);

  const std::string notes = log.Take();
  EXPECT_THAT(notes, HasSubstr("[host] DMA GIF started: CHCR=0x00000145 MADR=0x00000000 QWC=0 "
                               "TADR=0x00010000 (completed at once): 1 quadwords, 1 tags\n"));
  EXPECT_THAT(notes, EndsWith("(completed at once)\n"));
  // Byte 1 of CHCR holds bits 8 to 15, so a 1 there sets STR and leaves the chain mode in byte 0
  // alone. TADR still points at the end tag, so the same four words go again. A repeated start on
  // this channel is not logged.
  GuestStore<u8>(0x1000A001, 1);  // STR alone, by a byte store.
  EXPECT_EQ(WordsAtGs(), 8u);
  EXPECT_EQ(log.Take(), "");
}

TEST_P(EitherPath, ABadChainStopsItsTransferButNotTheRun) {
  Poke(kData, Tag(kNext, 1, 0x0F000000));
  Kick(kDmaGif, 0x105, 0, 0, kData);
  // The tag's one quadword is good and the next tag is not. Without the worker that quadword has
  // already left when the read fails; with it nothing of the chain is sent. Either way the channel
  // completes and TADR shows the bad address. The scratchpad channel below throws instead.
  EXPECT_EQ(WordsAtGs(), GetParam() ? 0u : 4u);
  EXPECT_EQ(Read(0x1000A030), 0x0F000000u);
  EXPECT_EQ(Read(kDStatAddress), 0b100u);
  EXPECT_THAT(log.Take(), EndsWith("stopped: read outside memory at 0x0F000000\n"));
  EXPECT_THROW(Kick(kDmaSprTo, 0x105, 0, 0, kData), MemoryFault);
}

TEST_P(EitherPath, MaskedDataWaitAndLeaveInOrder) {
  // Nine 64-bit registers take four and a half quadwords, padded to five, so the closing tag sits
  // in the seventh quadword, at word 24.
  Words first(4 * 7);  // A REGLIST packet of 3 x 3 registers, then a tag with EOP.
  first[0] = 3;
  first[1] = 3u << 28 | 1 << 26;
  first[4 * 6] = 0x8000;
  Words second(4 * 20, 7);  // An image with EOP.
  second[0] = 0x8000 | 19;
  second[1] = 2 << 26;

  WriteFifo(VifCode::Mskpath3(true));
  SendToGif(first);
  // Bits 24 to 28 count the quadwords waiting and bit 1 shows the mask. The first packet gives 7;
  // with the second there are 27, but the count stops at 16 (0x10).
  EXPECT_EQ(Read(GifStat::kAddress), 0x07000002u);
  SendToGif(second);
  EXPECT_EQ(Read(GifStat::kAddress), 0x10000002u);
  WriteFifo(VifCode::Flusha());
  Vif1Enqueue([&] { devices.path3().ReleaseHeldPath3AtFrame(); });
  GuestStore<u32>(kGifCtrl, 0);
  EXPECT_EQ(WordsAtGs(), 0u);

  // Lifting the mask releases a single packet, up to its EOP: 28 words. The second stays held
  // until FLUSHA, and the packet sent meanwhile queues behind it.
  WriteFifo(VifCode::Mskpath3(false));
  EXPECT_EQ(Read(GifStat::kAddress), 0u);
  SendToGif(first);  // Does not overtake.
  EXPECT_EQ(WordsAtGs(), first.size());
  WriteFifo(VifCode::Flusha());
  Vif1Join();
  Words all = first;
  RecordingLink::Append(all, second);
  RecordingLink::Append(all, first);
  EXPECT_EQ(link.path3, all);

  WriteFifo(VifCode::Mskpath3(true));
  SendToGif(first);
  // Writing 1 to GIF_CTRL lifts the mask, yet the data held behind it still reach the GS.
  GuestStore<u32>(kGifCtrl, 1);
  EXPECT_EQ(WordsAtGs(), all.size() + first.size());
  EXPECT_EQ(Read(GifStat::kAddress), 0u);
  EXPECT_EQ(GetDmaCounters().wrong_guesses, 0u);
}

TEST_F(DevicesTest, AGuessAnswersOneReadAndAWrongOneEndsGuessing) {
  StartVif1Worker();
  // Reads while the worker is held up; a read that waited for it would never return.
  const auto read_while_busy = [](auto start_work) {
    std::promise<void> go;
    Vif1Enqueue([gone = go.get_future().share()] { gone.wait(); });
    start_work();
    const u32 value = Read(GifStat::kAddress);
    go.set_value();
    Vif1Join();
    return value;
  };
  const DmaCounters& counters = GetDmaCounters();
  Read(GifStat::kAddress);
  EXPECT_EQ(read_while_busy([] {
              WriteFifo(VifCode::Mskpath3(true));
              SendToGif(Counting(12));
            }),
            0x03000002u);
  // A transfer that leaves GIF_STAT alone, so that the earlier guess is borne out.
  Kick(kDmaVif1, 0x101, 0, 1);
  Vif1Join();
  EXPECT_EQ(counters.wrong_guesses, 0u);

  log.Take();
  Poke(kData, {VifCode::Mskpath3(false), 0, 0, 0});
  // This transfer lifts the mask, but the guess repeats the last answer, 0x03000002. The error
  // comes out when the worker gets there, and guessing ends.
  EXPECT_EQ(read_while_busy([] { Kick(kDmaVif1, 0x101, kData, 1); }), 0x03000002u);
  EXPECT_EQ(log.Take(), "[vif1] GIF_STAT guessed 0x03000002, held 0x00000000: no more guesses\n");
  // The delay keeps the mask change pending at the time of the read. The answer 2 is the new
  // state, so this read waited and is not among the two counted as guessed.
  Vif1Enqueue([] { PreciseSleepMs(20); });
  WriteFifo(VifCode::Mskpath3(true));
  EXPECT_EQ(Read(GifStat::kAddress), 2u);
  EXPECT_EQ(counters.guessed_reads, 2u);
}

struct CheckedGuesses : DevicesTest {
  CheckedGuesses() : DevicesTest(true) {}
};

TEST_F(CheckedGuesses, AreReportedAndChangeNoAnswer) {
  Kick(kDmaVif1, 0x101, 0, 1);
  Poke(kData, {VifCode::Mskpath3(true), 0, 0, 0});
  Kick(kDmaVif1, 0x101, kData, 1);
  EXPECT_EQ(Read(GifStat::kAddress), 2u);
  EXPECT_THAT(log.Take(), EndsWith("would have been guessed 0x00000000, holds 0x00000002\n"));
  WriteFifo(VifCode::Mscal(0));  // Could do anything, so there is no guess.
  Read(GifStat::kAddress);
  EXPECT_EQ(GetDmaCounters().guessed_reads, 1u);
}

TEST_F(DevicesTest, ScratchpadTransfersWrapWatchedOrNot) {
  for (const u32 destination : {0x20000u, 0x30000u}) {
    Poke(kData, Counting(8));
    // The scratchpad has 16 KB, so 0x7FF0 means 0x3FF0: the first quadword lands at the end and
    // the second, 5 to 8, at the start. The address register wraps as well and ends at 0x10.
    GuestStore<u32>(0x1000D480, 0x7FF0);
    Kick(kDmaSprTo, 0x100, kData, 2);
    EXPECT_THAT(Peek(0x70000000, 4), ElementsAre(5, 6, 7, 8));
    EXPECT_EQ(Read(0x1000D480), 0x10u);

    GuestStore<u32>(0x1000D080, 0x3FF0);
    Kick(kDmaSprFrom, 0x104, destination, 2);  // Chain mode moves nothing.
    EXPECT_EQ(Read(destination), 0u);
    Kick(kDmaSprFrom, 0x100, destination, 2);
    EXPECT_EQ(Peek(destination, 8), Counting(8));
    EXPECT_EQ(Read(0x1000D010), destination + 32);
    EXPECT_EQ(Read(0x1000D080), 0x10u);

    // Clearing the scratchpad keeps the first round's data from satisfying the second. The watch
    // covers word 5 of the second destination, where the value 6 lands, so that round goes through
    // watched memory.
    Poke(0x70000000, Words(4));
    WatchGuestWrites(0x30014);
  }
  EXPECT_THAT(log.Take(), HasSubstr("[write] 0x00030014 <- 0x6 (4 bytes)"));
}

TEST_F(DevicesTest, ImageDataComeBackThroughTheFifoAndByDma) {
  const Words image = Counting(4 * 20);
  const auto* bytes = reinterpret_cast<const u8*>(image.data());
  bool sent = false;
  link.on_sync = [&] {  // They are there only once the GS has caught up.
    if (!std::exchange(sent, true)) link.download.assign(bytes, bytes + 4 * image.size());
  };
  GuestStore<u32>(kVif1Stat, 0x1F800001);
  EXPECT_EQ(Read(kVif1Stat), 0x00800001u);
  EXPECT_EQ(Read(kVif1Fifo), 0u);
  GuestStore<u64>(kBusDir, 1);
  // Twenty quadwords are ready, but the count in bits 24 to 28 stops at 16.
  EXPECT_EQ(Read(kVif1Stat), 0x10800001u);

  EXPECT_THAT(Peek(kVif1Fifo, 4), ElementsAre(1, 2, 3, 4));
  // A quadword may be taken as two halves; it is used up once both have been read.
  EXPECT_EQ(GuestLoad<u64>(kVif1Fifo), 0x6'00000005u);
  EXPECT_EQ(GuestLoad<u64>(kVif1Fifo + 8), 0x8'00000007u);
  // Bit 31 selects the scratchpad. The first quadword, 9 to 12, goes to 0x3FF0 and the next wraps
  // to 0, hence 13 there, while MADR counts on without wrapping. Of 20 quadwords 2 + 15 are now
  // gone, leaving 3.
  Kick(kDmaVif1, 0x100, 0x80003FF0, 15);
  EXPECT_EQ(Read(0x70000000), 13u);
  EXPECT_EQ(Read(0x10009010), 0x800040E0u);
  EXPECT_THAT(log.Take(), EndsWith("15/15 quadwords from GS to SPR 0x00003FF0\n"));
  EXPECT_EQ(Read(kVif1Stat), 0x03800001u);

  Poke(kData, Words(20, 0xBAD));
  // Four quadwords are asked for and three remain. The last is filled with zeros and the word
  // after it is untouched.
  Kick(kDmaVif1, 0x100, 0x20000000 + kData, 4);
  EXPECT_THAT(Peek(kData + 44, 6), ElementsAre(80, 0, 0, 0, 0, 0xBAD));
  link.download.resize(16);
  GuestStore<u64>(kBusDir, 0);
  EXPECT_THAT(link.download, IsEmpty());
}

TEST_F(DevicesTest, CsrWaitsForFinishOnlyWhileOneIsAwaited) {
  int syncs = 0;
  link.on_sync = [&] {
    if (++syncs == 2) devices.registers().GsFinishSignal();
  };
  EXPECT_EQ(Read(kCsr), 0x8u);
  GuestStore<u64>(kCsr, 0x2102);
  // FINISH is bit 1 and arrives with the second sync, so 0x108 turns into 0x10A. The third read
  // must not sync again, as the total of two shows. Bit 13 does not come from the guest's write of
  // 0x2102 but follows the vblank count, which is why it appears only in the last read.
  for (const u32 expected : {0x108u, 0x10Au, 0x10Au}) EXPECT_EQ(Read(kCsr), expected);
  ++GetTimingControls().vblank_count;
  GuestStore<u64>(kCsr, 0x202);
  EXPECT_EQ(Read(kCsr), 0x2208u);
  EXPECT_EQ(syncs, 2);
}

TEST_F(DevicesTest, EitherHalfOfADisplayRegisterSendsTheWhole) {
  // A 64-bit store is reported once per half, and both reports already carry the full new value.
  // The 32-bit store then keeps the low half, 2.
  GuestStore<u64>(0x12000070, 0x1'00000002);
  GuestStore<u32>(0x12000074, 3);
  using testing::Pair;
  EXPECT_THAT(link.privileged,
              ElementsAre(Pair(0x12000070, 0x1'00000002), Pair(0x12000070, 0x1'00000002),
                          Pair(0x12000070, 0x3'00000002)));
}

TEST_F(DevicesTest, IntcStatLatchesDisabledCausesUntilTheyAreAcknowledged) {
  for (const u32 cause : {2u, 9u, 15u}) RaiseIntcInterrupt(cause);
  // The write names causes 2 and 15. Cause 2 is cleared and 9 was not named, but bit 15 stays set
  // even though it was written.
  GuestStore<u32>(kIntcStat, 0x8004);
  EXPECT_EQ(Read(kIntcStat), 0x8200u);
}

// The kick trace's switch is read at the first kick, as a player's is at the start, and the
// channel's completion outlives a test: the case is made in a process of its own, which sets the
// switch before any kick.
TEST_F(DevicesTest, ACompletionWhileDisabledInterruptsLaterUnlessAcknowledged) {
  test::RunInAProcessOfItsOwn(log, [this] {
    // The value "0" does not switch the trace off: the [kick] line expected below is printed with
    // it.
    platform::SetEnv("PS2HOST_TRACE_KICKS", "0");
    int interrupts = 0;
    test::RunGuest(test::Time::kVirtual, [&](lifted::Context& ctx) {
      test::OnDmac(ctx, kDmaGif, [&](lifted::Context&) { ++interrupts; });
      // In the first pass the completion is still pending when the channel is enabled, so the
      // handler runs. In the second, clearing the status bit first leaves nothing to deliver, and
      // the count stays at 1.
      for (const bool acknowledge : {false, true}) {
        test::Call(ctx, test::kDisableDmac, kDmaGif);
        SendToGif({});
        CheckPreemption(ctx, 0);
        if (acknowledge) GuestStore<u32>(kDStatAddress, 1 << kDmaGif);
        test::Call(ctx, test::kEnableDmac, kDmaGif);
        CheckPreemption(ctx, 0);
        EXPECT_EQ(interrupts, 1);
      }
    });
    const std::string lines = log.Take();
    EXPECT_THAT(lines,
                HasSubstr("[host] DMAC: channel 2 completed while its interrupt is disabled\n"));
    EXPECT_THAT(lines, HasSubstr("[kick] GIF MADR=0x00010000 QWC=0 CHCR=0x00000101 <- 00100000\n"))
        << "the kick trace's switch was read before it was set";
  });
}

}  // namespace
}  // namespace ps2host
