/*
 * Checks the guest memory map along two routes that must agree: a Bus with Read, Write and
 * Translate, and the GuestLoad and GuestStore functions. Tests of handlers, counts and hooks set
 * them on a Bus of their own. Their callbacks append to a record of events, and comparing that
 * record checks the order of the calls as well as their number. The last two tests turn to integer
 * helpers: unaligned halves and byte-wise arithmetic.
 */
#include "runtime/core/bus.h"

#include <thread>

#include "base/text.h"
#include "core_test_support.h"
#include "runtime/core/call_stack.h"
#include "runtime/core/exceptions.h"
#include "runtime/core/guest_memory.h"
#include "runtime/core/integer_ops.h"

namespace ps2host {
namespace {

using Events = std::vector<std::string>;

TEST(Bus, MirrorsAndKernelSegmentsReachRdram) {
  GuestStore64(0x1230, 0x8877665544332211);
  for (const u32 base : {0x00000000u, 0x20000000u, 0x30000000u, 0x80000000u, 0xA0000000u}) {
    // The low byte comes first, so 0x1231 holds 0x22 and this unaligned read gives 0x3322 through
    // each base.
    EXPECT_EQ(GetBus().Read(base + 0x1231, 2), 0x3322u);
    EXPECT_EQ(GuestLoadU32(base + 0x1234), 0x88776655u);
    EXPECT_EQ(TranslateGuestAddress(base + 0x1230, 16), RdramBase + 0x1230);
  }
  // Signed loads widen to 64 bits: 0x88776655 and 0x8877 have their top bit set and fill with
  // ones, while the byte 0x77 stays positive.
  EXPECT_EQ(GuestLoad32(0x1234), 0xFFFFFFFF88776655u);
  EXPECT_EQ(GuestLoadS16(0x1236), 0xFFFFFFFFFFFF8877u);
  EXPECT_EQ(GuestLoadS8(0x1236), 0x77u);
}

TEST(Bus, EveryMemoryEndsExactlyWhereTheMapSays) {
  const MemoryRegion regions[] = {{0x00000000, 0x2000000}, {0x20000000, 0x2000000},
                                  {0x30000000, 0x2000000}, {0x10000000, 0x10000},
                                  {0x11000000, 0x10000},   {0x12000000, 0x2000},
                                  {0x1C000000, 0x200000},  {0x70000000, 0x4000}};
  for (const MemoryRegion& region : regions) {
    SCOPED_TRACE(region.base);
    const u32 end = region.base + region.size;
    // The value depends on the region's end, so a word left by the previous window onto RDRAM
    // cannot pass for this one's.
    GuestStore32(end - 4, end ^ 0x5A);
    EXPECT_EQ(GuestLoadU32(end - 4), end ^ 0x5A);
    EXPECT_EQ(GetBus().Read(end - 4, 4), end ^ 0x5A);
    // One byte past the end is enough to fault, and the fault carries the address where the access
    // began.
    EXPECT_EQ(Thrown<MemoryFault>([&] { GuestLoadU32(end - 3); }).address, end - 3);
    EXPECT_TRUE(Thrown<MemoryFault>([&] { GuestStore16(end - 1, 0); }).write);
    EXPECT_FALSE(Thrown<MemoryFault>([&] { GuestLoadU8(end); }).write);
  }
  // The kernel segment is folded off before the address is reported; 0xC0000000 is not folded and
  // keeps its own.
  EXPECT_EQ(Thrown<MemoryFault>([] { GuestLoadU8(0x82000000); }).address, 0x02000000u);
  EXPECT_EQ(Thrown<MemoryFault>([] { GuestLoadU8(0xC0000000); }).address, 0xC0000000u);
}

TEST(Bus, ASizeThatWrapsAroundIsRefused) {
  // In 32 bits 0x70000010 + 0xFFFFFFF8 is 0x70000008, which lies inside the same memory, so a
  // check of the end alone would accept it.
  for (const u32 size : {0x10000001u, 0xFFFFFFF8u}) {
    for (const u32 address : {0x10u, 0x70000010u, 0x1C000010u}) {
      EXPECT_EQ(GetBus().Translate(address, size), nullptr);
      EXPECT_EQ(TranslateGuestAddress(address, size), nullptr);
    }
  }
}

TEST(Bus, TheBootRomDropsWrites) {
  Bus bus;
  bus.Write(0xBFC00000, 7, 4);
  EXPECT_EQ(bus.Read(0x1FC00000, 4), 0u);
}

// Each width moves its own bytes alone, low byte first, and a read is zero-extended: in RDRAM, in a
// device register, and through the paths that leave the inline ones.
TEST(Bus, EachWidthMovesItsOwnBytesAlone) {
  // The top bit is set at each width (0x88, 0x9788, 0xB5A69788), so a sign-extended read would
  // show.
  constexpr u64 kValue = 0xF1E2D3C4B5A69788;
  for (const u32 base : {0x00004000u, 0x1000F100u}) {
    for (const u32 size : {1u, 2u, 4u, 8u}) {
      SCOPED_TRACE(Format("0x%08X, %u bytes", base, size));
      Bus bus;
      for (u32 offset = 0; offset < 24; offset += 8) bus.Write(base + offset, ~u64{0}, 8);
      bus.Write(base + 8, kValue, size);
      // Eight bytes need their own case because shifting a 64-bit value by 64 is undefined. For
      // two bytes the mask is 0xFFFF, and the doubleword then reads 0xFFFFFFFFFFFF9788.
      const u64 mask = size == 8 ? ~u64{0} : (u64{1} << 8 * size) - 1;
      EXPECT_EQ(bus.Read(base + 8, size), kValue & mask);
      EXPECT_EQ(bus.Read(base + 8, 8), (kValue & mask) | (~u64{0} & ~mask));
      EXPECT_EQ(bus.Read(base, 8), ~u64{0});
      EXPECT_EQ(bus.Read(base + 16, 8), ~u64{0});
    }
  }
  for (const u32 size : {1u, 2u, 4u, 8u}) {
    SCOPED_TRACE(size);
    GuestStore64(0x5000, ~u64{0});
    GuestStoreSlow(0x5000, kValue, size);
    const u64 mask = size == 8 ? ~u64{0} : (u64{1} << 8 * size) - 1;
    EXPECT_EQ(GuestLoadSlow(0x5000, size), kValue & mask);
    EXPECT_EQ(GuestLoad64(0x5000), (kValue & mask) | ~mask);
  }
}

TEST(Bus, HandlersRunAfterTheStoreAndAreCounted) {
  Bus bus;
  Events events;
  for (const u32 word : {0x12001000u, 0x12001004u}) {
    bus.SetWriteHandler(word, [&](u32 address, u64 value) {
      events.push_back(Format("%08X %llX over %02X", address,
                              static_cast<unsigned long long>(value), *bus.Translate(address, 1)));
    });
    bus.SetReadHandler(word, [](u32 address, u64 stored) { return stored + (address & 7) + 1; });
  }
  // An eight-byte write runs the handlers of both words: the first gets the whole value, the
  // second the upper half, 0xBB. The one-byte write runs the handler of the word around it, with
  // the address rounded down to 0x12001004.
  bus.Write(0xB2001000, 0x000000BB000000AA, 8);
  bus.Write(0x12001005, 0xCC, 1);
  EXPECT_EQ(events,
            (Events{"12001000 BB000000AA over AA", "12001004 BB over BB", "12001004 CC over BB"}));
  // A read asks the handler of its first word alone, so 1 is added to the stored
  // 0x0000CCBB000000AA. Unlike a write handler it gets the exact address: at 0x12001005 it adds 5
  // + 1.
  EXPECT_EQ(bus.Read(0x12001000, 8), 0x0000CCBB000000ABu);
  EXPECT_EQ(bus.Read(0x12001005, 1), 0xCCu + 6);

  bus.Write(0x1000F000, 9, 4);
  std::thread([&] {
    // Reads by a thread with this flag return the value but are not counted, so 0x1000F000 is
    // missing from the read counts below.
    OnVif1WorkerFlag::SetForThisThread(true);
    EXPECT_EQ(bus.Read(0x1000F000, 4), 9u);
  }).join();
  using Counts = std::map<u32, u64>;
  EXPECT_EQ(bus.AccessCounts(true), (Counts{{0x1000F000, 1}, {0x12001000, 1}, {0x12001004, 2}}));
  EXPECT_EQ(bus.AccessCounts(false), (Counts{{0x12001000, 1}, {0x12001004, 1}}));
}

TEST(Bus, TheEeWaitsForTheWorkerBeforeTouchingItsState) {
  Bus bus;
  std::string events;
  bool busy = true;
  // While the first hook says the worker is busy, the second is called with the reason for the
  // wait. The third gets a unit number on some writes; "write+vu1" shows that the join comes
  // before it.
  bus.vu_hooks = {[&] { return busy; }, [&](const char* reason, u32) { events += reason; },
                  [&](u32 unit) { events += Format("+vu%u", unit); }};
  const struct {
    u32 address;
    const char* on_read;
    const char* on_write;
  } cases[] = {
      {0x10003020, "read", "write"},     {0x10003C00, "", "write"},     {0x10005000, "read", ""},
      {0x10006FF0, "read", "write"},     {0x11000000, "", "+vu0"},      {0x11004000, "", ""},
      {0x11008000, "read", "write+vu1"}, {0x1100C000, "read", "write"},
  };
  for (const auto& [address, on_read, on_write] : cases) {
    bus.Read(address, 4);
    EXPECT_EQ(std::exchange(events, ""), on_read) << address;
    bus.Write(address, 0, 4);
    EXPECT_EQ(std::exchange(events, ""), on_write) << address;
  }
  busy = false;
  bus.Read(0x1100C000, 4);
  EXPECT_EQ(events, "");
}

TEST(Bus, AGuessAnswersGifStatWithoutAJoin) {
  constexpr u32 kGifStat = 0x10003020;
  Bus bus;
  std::string events;
  int guesses_left = 1;
  // Stored before the hooks are set, so it adds no join to the events.
  bus.Write(kGifStat, 5, 4);
  bus.vu_hooks.worker_has_jobs = [] { return true; };
  bus.vu_hooks.join_worker = [&](const char*, u32) { events += "join "; };
  bus.gif_stat_hooks.guess = [&](u32, u64& value) {
    value = 77;
    return guesses_left-- > 0;
  };
  bus.gif_stat_hooks.after_read = [&](u32, u64 value) { events += std::to_string(value); };
  // The two-byte read takes no guess and joins. The next read returns the guess, 77, with neither
  // join nor after_read. The last guess is refused, so its 77 is dropped, the worker is joined and
  // after_read sees 5.
  EXPECT_EQ(bus.Read(kGifStat, 2), 5u);
  EXPECT_EQ(bus.Read(kGifStat, 4), 77u);
  EXPECT_EQ(bus.Read(kGifStat, 4), 5u);
  EXPECT_EQ(events, "join join 5");
}

TEST(Bus, WatchedStoresNameTheirCallers) {
  WatchGuestWrites(0x2004);
  CurrentGuestCallStack().Push(0x100000);
  CurrentGuestCallStack().Push(0x100200);
  const u8 block[16] = {0, 1, 2, 3, 0xE4};
  // The first store ends at 0x2003, just short of the watch, and leaves no line. The doubleword is
  // logged with its own start and full value, the block with the watched byte alone. Callers are
  // listed innermost first.
  EXPECT_EQ(LogOf([&] {
              GuestStore32(0x2000, 1);
              GuestStore64(0x2000, 0x1200000034);
              GetBus().WriteBlock(0x2000, block, sizeof block);
              GuestStore8(0x80002005, 0x5A);  // the kernel's segment folds onto the watch
            }),
            "[write] 0x00002000 <- 0x1200000034 (8 bytes) in 0x00100200 < 00100000\n"
            "[write] 0x00002004 <- 0xE4 (1 bytes) in 0x00100200 < 00100000\n");
  EXPECT_EQ(GuestLoad64(0x2000), 0x5AE403020100u);
  EXPECT_EQ(LogOf([&] { GuestStore16(0x80002004, 0x6B7C); }),
            "[write] 0x00002004 <- 0x6B7C (2 bytes) in 0x00100200 < 00100000\n");
  EXPECT_EQ(GuestLoad64(0x2000), 0x6B7C03020100u);
}

TEST(IntegerOps, LeftAndRightHalvesMakeAnUnalignedAccess) {
  constexpr u64 kValue = 0x8877665544332211;
  constexpr u64 kFill = 0xEEEEEEEEEEEEEEEE;
  for (u32 address = 0x108; address < 0x110; ++address) {
    for (const u32 size : {4u, 8u}) {
      for (u32 fill = 0x100; fill < 0x120; fill += 8) GuestStore64(fill, kFill);
      // At 0x10D with eight bytes, the right half stores the three bytes up to 0x10F and the left
      // half the five from 0x110 to 0x114.
      StoreLeft(address + size - 1, kValue, size);
      StoreRight(address, kValue, size);
      EXPECT_EQ(GuestLoad64(address), size == 8 ? kValue : 0xEEEEEEEE44332211);
      EXPECT_EQ(GuestLoadU8(address - 1), 0xEEu);
      EXPECT_EQ(GuestLoadU8(address + size), 0xEEu);
    }
    // Size 8 ran last, so memory holds all of kValue here. Together the two loads replace the
    // whole fill, in either order.
    EXPECT_EQ(LoadDoublewordRight(address, LoadDoublewordLeft(address + 7, kFill)), kValue);
    EXPECT_EQ(LoadDoublewordLeft(address + 7, LoadDoublewordRight(address, kFill)), kValue);
  }
}

TEST(IntegerOps, NoCarryCrossesAByte) {
  u64 low = 0, high = 0;
  // From the low byte up, FF + 02 gives 01, 80 + 80 gives 00 and FF + 01 gives 00, each carry
  // being dropped.
  MmiByteAddSub(low, high, 0x00FF80FF, ~u64{0}, 0x00018002, 0x0101010101010101, false);
  EXPECT_EQ(std::pair(low, high), std::pair(u64{1}, u64{0}));
  // 00 - 01 gives FF without borrowing from the next byte, where 05 - 01 stays 04; a plain
  // subtraction would give 0x03FF.
  MmiByteAddSub(low, high, 0x0500, 0, 0x0101, 0x0101010101010101, true);
  EXPECT_EQ(std::pair(low, high), std::pair(u64{0x04FF}, ~u64{0}));
}

}  // namespace
}  // namespace ps2host
