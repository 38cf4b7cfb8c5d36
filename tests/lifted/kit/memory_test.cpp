/*
 * Checks how the kit's pointers, records, block routines, stack locals and arithmetic act on guest
 * memory. Most tests write through typed fields and read back with GuestLoad at an address worked
 * out by hand, so that a wrong offset, width or stride shows. The Actors array at 0x300000 is the
 * usual target, with records of 0x30 bytes. Accesses and divisions that must stop the guest are
 * run through StopTextOf, which gives the text of the stop.
 */
#include "lifted/kit/sample/routines.h"
#include "support/kit/guest_test.h"
#include "support/log/log_capture.h"

namespace lifted {
namespace {

using ps2host::GuestLoad;
using testing::StartsWith;

struct Memory : GuestTest {
  Memory() : GuestTest(SampleTable()) {}
};

// Its own fields begin at 0x30, where Actor ends. They end at 0x3C, and the size of 0x40 keeps the
// u64 aligned in an array.
struct Boss : Actor {
  SIZE(0x40);
  FIELD(0x30, rage, u64);
  FIELD(0x38, master, Ptr<Boss>);
};

TEST_F(Memory, FieldsLieAtTheirOffsetsWithTheirWidthAndSign) {
  // The filler makes untouched neighbours visible: a store that is too wide would clear some of
  // the 0xEE bytes checked below.
  FillBlock(Actors, 0xEE, SizeOf(Actors));
  Actors[1]->phase = 0xFFFF;
  Actors[1]->position->z = 1.0f;
  Actors[1]->grid[1][2] = 7;
  EXPECT_EQ(++Actors[1]->phase, 0);
  EXPECT_EQ(GuestLoad<u64>(0x300030), 0xEEEEEEEE'0000'EEEE);
  EXPECT_EQ(GuestLoad<u32>(0x300048), 0x3F800000u);
  // Actors[1] starts at 0x300030, the grid is at 0x24 in it, and [1][2] is byte 1 * 3 + 2 = 5,
  // which gives 0x300059.
  EXPECT_EQ(GuestLoad<u8>(0x300059), 7);
  EXPECT_EQ(Actors[1]->kind, -18);
}

TEST_F(Memory, AssigningOneFieldToItsTwinCopiesTheValue) {
  Actors[0]->health = 5;
  Actors[0]->next = Actors[3];
  // Both sides are the same kind of field, so this must store the value read from the other actor
  // and not copy the field object itself.
  Actors[1]->health = Actors[0]->health;
  Actors[1]->next = Actors[0]->next;
  EXPECT_EQ(Actors[1]->health, 5);
  EXPECT_EQ(Actors[1]->next - Actors, 3);
}

TEST_F(Memory, AnExtendedRecordStepsByItsOwnSizeAndPassesAsItsBase) {
  const Ptr<Boss> bosses = New<Boss>(2);
  bosses->master = bosses[1];
  bosses->master->rage = ~u64{0};
  // Adds 2 * 1.5 to the speed of the second boss, at 0x40 + 0x08, so 3.0f is expected there. This
  // relies on New giving records whose speed and on_push are zero.
  Push(bosses->master, 2, 1.5f);
  EXPECT_EQ(GuestLoad<u32>(bosses.address + 0x48), 0x40400000u);
  EXPECT_EQ(GuestLoad<u64>(bosses.address + 0x70), ~u64{0});
}

TEST_F(Memory, ReachesAddressZeroTheScratchpadAndMirrorsAndFaultsElsewhere) {
  for (const u32 address : {0u, 0x70003FC0u, 0x20400000u}) {
    Ptr<Actor>(address)->health = 42;
    EXPECT_EQ(Ptr<Actor>(address)->health, 42);
  }
  // 0x20400000 in the loop is a mirror of 0x400000, so its store must be visible here too.
  EXPECT_EQ(Ptr<Actor>(0x400000)->health, 42);
  EXPECT_EQ(StopTextOf([] { Ptr<Actor>(0x70004000)->health = 1; }), "a memory fault at 0x70004004");
}

TEST_F(Memory, QuadwordsIgnoreTheLowAddressBitsAndBlocksCopyUpward) {
  const Ptr<char> text = NewString("0123456789abcdefghijklmnopqrstuv");
  // Both addresses are rounded down to 16 bytes, 21 to 16 and 7 to 0, so the first half lands on
  // the second.
  MoveQuad(text + 21, text + 7);
  EXPECT_EQ(HostString(text), "0123456789abcdef0123456789abcdef");
  // Copying upward reads bytes that this same copy has written, so "01" repeats. The next copy
  // moves towards lower addresses and keeps its source's order.
  MoveBlock(text + 2, text, 6);
  MoveBlock(text + 16, text + 18, 6);
  EXPECT_EQ(HostString(text), "0101010189abcdef2345676789abcdef");
}

// A block that covers a watched address is stored byte by byte, so that the watch logs the store;
// one beside it is stored whole, and logs nothing.
TEST_F(Memory, BlocksPassTheWriteWatchThatTheyCover) {
  ps2host::WatchGuestWrites(0x300041);
  test::LogCapture log;
  // Fills up to 0x300040, one byte short of the watch, and the copy after it starts at 0x300042,
  // one byte past it.
  FillBlock(Ptr<void>(0x300000), 0xEE, 0x41);
  MoveBlock(Ptr<void>(0x300042), Ptr<void>(0x300000), 0x10);
  EXPECT_EQ(log.Take(), "");
  FillBlock(Ptr<void>(0x300001), 0x5A, 0x41);
  EXPECT_THAT(log.Take(), StartsWith("[write] 0x00300041 <- 0x5A (1 bytes) in "));
  // The kernel's segment folds onto the watch.
  MoveBlock(Ptr<void>(0x80300040), Ptr<void>(0x300050), 2);
  EXPECT_THAT(log.Take(), StartsWith("[write] 0x00300041 <- 0xEE (1 bytes) in "));
  EXPECT_EQ(GuestLoad<u64>(0x30003C), 0xEEEEEEEE'5A5A5A5A);
}

TEST_F(Memory, LocalsAreZeroedAlignedAndGivenBack) {
  FillBlock(Ptr<void>(kStackTop - 64), 0xEE, 64);
  {
    const Local<u8[3]> first;
    const Local<Vec4> second;
    // The three bytes take a whole 16-byte slot, so the second local lies 32 below the top.
    EXPECT_EQ(second.address, kStackTop - 32);
    EXPECT_THAT(HostBytes(first, 3), ElementsAre(0, 0, 0));
  }
  EXPECT_EQ(StackPointer().address, kStackTop);
}

TEST_F(Memory, ArithmeticIsTheConsoles) {
  // Division truncates: rounding to nearest would end in AB. The next lines show that dividing by
  // zero gives the largest finite value, not infinity, and that conversions truncate or saturate.
  EXPECT_EQ((F32(1.0f) / 3.0f).bits, 0x3EAAAAAAu);
  EXPECT_EQ((F32(-1.0f) / 0.0f).bits, 0xFF7FFFFFu);
  EXPECT_EQ(UnsignedToFloat(0xFFFFFFFF).bits, 0x4F7FFFFFu);
  EXPECT_EQ(Trunc(-3e9f), INT32_MIN);
  EXPECT_EQ(Div(INT32_MIN, -1), INT32_MIN);
  EXPECT_EQ(Rem(-7, 2), -1);
  EXPECT_EQ(DivNoTrap(-7, 0), 1);
  EXPECT_EQ(ShiftLeft(1, 33), 2u);
  // Products and sums past the range wrap as the console's do: game code is built so that they
  // are defined, which the sanitizers' run checks.
  const volatile i32 large = 0x10000000;
  const i32 x = large;
  EXPECT_EQ(x * 16 / 16, 0);
  EXPECT_EQ(x * 8 / 8, -x);
  EXPECT_EQ(x * 8 + x * 8, 0);
  EXPECT_EQ(StopTextOf([] { Rem(1, 0, 0x1234); }), "a trap at 0x00001234");
}

}  // namespace
}  // namespace lifted
