/*
 * Tests the small readers behind the menu's data: entries of a pack, a whole-file load, and
 * parsers for numbers, quoted texts, lines and tokens. The parsers take a text and a place for the
 * count of bytes used, so a caller can step on to the next field; the copying ones also take an
 * output buffer. Their expected counts include the signs, points, quotes and separators that are
 * consumed, not just the characters delivered.
 */
#include "lifted/flow/boot/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ReadersTest = GameTest;

TEST_F(ReadersTest, APacksEntryLiesAtItsOffsetFromThePack) {
  const Ptr<DataPack> pack = NewBytes(0x100).As<DataPack>();
  pack->count = 3;
  pack->entries[0]->offset = 0x40;
  pack->entries[1]->offset = 0;
  // Offsets are signed, so an entry may lie before the pack; an offset of 0 gives the pack's own
  // address.
  pack->entries[2]->offset = -0x20;
  EXPECT_EQ(PackEntryCount(pack), 3);
  EXPECT_EQ(PackEntryAddress(pack, 0), pack.As<void>(0x40));
  EXPECT_EQ(PackEntryAddress(pack, 1), pack.As<void>());
  EXPECT_EQ(PackEntryAddress(pack, 2), pack.As<void>(-0x20));
  EXPECT_EQ(*pack.As<i32>(52), -0x20);  // entry 2's offset word
}

TEST_F(ReadersTest, AWholeFileLoadMakesEveryCallOnTheFailedOpen) {
  const Ptr<char> path = NewString("cdrom0:\\MENU.BIN;1");
  const Ptr<void> buffer = NewBytes(16);
  const auto& prints = Stub(DebugPrint, [](Ptr<char>) { return -1; });
  // Origin 2 seeks to the end and reports the size, here -5; origin 0 goes back to the start so
  // that the read begins there.
  const auto& seeks = Stub(FileIoSeek, [](i32, i32, i32 origin) { return origin == 2 ? -5 : 0; });
  const auto& reads = Stub(FileIoRead);
  const auto& closes = Stub(FileIoClose);
  Stub(FlushCache);

  // The size is returned unchanged even when negative.
  EXPECT_EQ(LoadWholeFileB(path, buffer), -5);
  EXPECT_EQ(StubCallNames(),
            (std::vector<std::string>{"FlushCache", "DebugPrint", "FileIoSeek", "FileIoSeek",
                                      "FileIoRead", "FileIoClose", "FlushCache"}));
  EXPECT_THAT(prints, ElementsAre(FieldsAre(path)));
  EXPECT_THAT(seeks, ElementsAre(FieldsAre(-1, 0, 2), FieldsAre(-1, 0, 0)));
  // The -5 is passed on as the read's length, and -1 stands as the handle in both seeks, the read
  // and the close.
  EXPECT_THAT(reads, ElementsAre(FieldsAre(-1, buffer, -5)));
  EXPECT_THAT(closes, ElementsAre(FieldsAre(-1)));
}

TEST_F(ReadersTest, AnIntegerTakesItsSignAndDigitsAndWrapsAt32Bits) {
  struct Case {
    const char* text;
    i32 value, taken;
  };
  // The count covers sign and digits but not the character that ends them. A lone "-" uses one
  // byte and gives 0, while "x" uses none. 4294967297 is 2^32 + 1, which leaves 1 in 32 bits.
  const Case cases[] = {
      {"-42 ", -42, 3}, {"+7x", 7, 2},          {"-", 0, 1},
      {"x", 0, 0},      {"4294967297 ", 1, 10}, {"0012\n", 12, 4},
  };
  for (const Case& c : cases) {
    const Local<i32> taken;
    EXPECT_EQ(ParseDecimalInt(NewString(c.text), taken), c.value) << c.text;
    EXPECT_EQ(*taken, c.taken) << c.text;
  }
}

TEST_F(ReadersTest, AFloatIsItsDigitsOverAPowerOfTenMadeInDoubles) {
  struct Case {
    const char* text;
    double value;
    i32 taken;
  };
  // The point counts as used even without digits on either side: "3. " takes 2 bytes and ". "
  // takes 1, with the value 0.
  const Case cases[] = {
      {"12.5", 12.5, 4}, {"-.5", -0.5, 3}, {"3 ", 3.0, 1},
      {"3. ", 3.0, 2},   {". ", 0.0, 1},   {"+0.25x", 0.25, 5},
  };
  for (const Case& c : cases) {
    const Local<i32> taken;
    EXPECT_EQ(ParseDecimalFloat(NewString(c.text), taken), GuestFloat(c.value)) << c.text;
    EXPECT_EQ(*taken, c.taken) << c.text;
  }
}

TEST_F(ReadersTest, EachFractionDigitMultipliesTheDivisorByTenThroughTheDoubleRoutines) {
  const auto& widened =
      Stub(FloatToDouble, [](F32 value) { return GuestDouble(HostFloat(value)); });
  const auto& products =
      Stub(DoubleMultiply, [](F64 a, F64 b) { return GuestDouble(HostDouble(a) * HostDouble(b)); });
  Stub(DoubleToFloat, [](F64 value) { return GuestFloat(HostDouble(value)); });
  const Local<i32> taken;
  EXPECT_EQ(ParseDecimalFloat(NewString("1.25"), taken), GuestFloat(1.25));
  // The divisor is narrowed to a float after each digit and widened again for the next: 1 becomes
  // 10, then 100. The digits 125 over 100 give 1.25.
  EXPECT_THAT(widened, ElementsAre(FieldsAre(GuestFloat(1.0)), FieldsAre(GuestFloat(10.0))));
  ASSERT_EQ(products.size(), 2u);
  // The bits of 10.0 as a double.
  EXPECT_EQ(std::get<1>(products[0]).bits, 0x4024000000000000u);
}

TEST_F(ReadersTest, AQuotedTextGetsItsPrefixAndCountsBothQuotes) {
  const Ptr<char> out = NewBytes(32).As<char>();
  const Local<i32> taken;
  EXPECT_EQ(ParseQuotedString(NewString("\"ab c\" x"), taken, out), 1);
  EXPECT_EQ(HostString(out), "sim:ab c");
  // Four characters and two quotes; the four of the "sim:" prefix are not counted.
  EXPECT_EQ(*taken, 6);
  EXPECT_EQ(ParseQuotedString(NewString("\"\""), taken, out), 1);
  EXPECT_EQ(HostString(out), "sim:");
  EXPECT_EQ(*taken, 2);

  PlantString(out, "kept");
  *taken = 99;
  // Without an opening quote the result is -1, and neither the buffer nor the count is written.
  EXPECT_EQ(ParseQuotedString(NewString("a\""), taken, out), -1);
  EXPECT_EQ(HostString(out), "kept");
  EXPECT_EQ(*taken, 99);
}

TEST_F(ReadersTest, ALineKeepsItsCarriageReturnAndATokenEndsThere) {
  const Ptr<char> out = NewBytes(32).As<char>();
  const Local<i32> taken;
  // The newline is counted but not copied, so 4 bytes are used for 3 delivered.
  EXPECT_EQ(ReadMenuTextLine(NewString("ab\r\nnext"), taken, out), 4);
  EXPECT_EQ(HostString(out), "ab\r");
  EXPECT_EQ(*taken, 4);
  EXPECT_EQ(ReadMenuTextLine(NewString("\nx"), taken, out), 1);
  EXPECT_EQ(HostString(out), "");

  struct Case {
    const char* text;
    const char* token;
    i32 taken, end;
  };
  // The end is an index into the output, the count one into the input. A space or newline ends a
  // token, a tab does not: "name\tx" is 6 characters, and its newline makes 7.
  const Case cases[] = {
      {"ab\r\n", "ab", 4, 3},  // the carriage return becomes the end, the result is past it
      {"a^b c", "a b", 4, 3},  // '^' stands for a space
      {" ab", "", 1, 0},       // a leading space is an empty field
      {"name\tx\ny", "name\tx", 7, 6},
  };
  for (const Case& c : cases) {
    // The filler would run on into the compared text if the reader wrote no terminator.
    PlantString(out, "zzzzzzzz");
    EXPECT_EQ(ReadTextToken(NewString(c.text), taken, out), out + c.end) << c.text;
    EXPECT_EQ(HostString(out), c.token) << c.text;
    EXPECT_EQ(*taken, c.taken) << c.text;
  }
}

// The text ends before the reader's terminator, and what lies beyond the text holds one: the copy
// stops at the end of the text and takes no separator.
TEST_F(ReadersTest, TheCopyingReadersStopAtTheEndOfTheText) {
  const Ptr<char> text = NewBytes(32).As<char>();
  Plant(text, std::vector<u8>{'a', 'b', 0, 'z', '"', ' ', '\n', 0});
  const Ptr<char> out = NewBytes(32).As<char>();
  const Local<i32> taken;

  // Only the two letters count here, as no newline was reached.
  EXPECT_EQ(ReadMenuTextLine(text, taken, out), 2);
  EXPECT_EQ(HostString(out), "ab");
  EXPECT_EQ(ReadTextToken(text, taken, out), out + 2);
  EXPECT_EQ(HostString(out), "ab");
  EXPECT_EQ(*taken, 2);
  Plant(text, std::vector<u8>{'"', 'a', 'b', 0, 'z', '"', 0});
  EXPECT_EQ(ParseQuotedString(text, taken, out), 1);
  EXPECT_EQ(HostString(out), "sim:ab");
  // The opening quote and two letters; there was no closing quote to count.
  EXPECT_EQ(*taken, 3);
}

TEST_F(ReadersTest, OnlyTheTenDigitsAreDigitsAndOnlyTheLowByteCounts) {
  // '/' and ':' are the neighbours of the digit range. 0x135 has the low byte 0x35, '5', and -0xC8
  // has 0x38, '8'. 0xB5 is '5' with the top bit set and does not count, so that bit is not masked
  // away.
  const std::pair<i32, i32> cases[] = {{'0', 1},  {'9', 1},  {'/', 0},   {':', 0},
                                       {0xB5, 0}, {0x80, 0}, {0x135, 1}, {-0xC8, 1}};
  for (const auto& [c, digit] : cases) EXPECT_EQ(IsDecimalDigit(c), digit) << c;
}

}  // namespace
}  // namespace lifted
