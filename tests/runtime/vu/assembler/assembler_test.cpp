/*
 * Checks the assembler from source text to placed words. Assemble turns a program into segments,
 * each with its own start address, and a table of labels; a pair of instructions takes 8 bytes,
 * with the lower word first. The tests compare single encodings, then names and addresses across
 * segments, then the message of the AssemblyError that a fault throws.
 */
#include "runtime/vu/assembler/assembler.h"

#include <gmock/gmock.h>

namespace ps2host::vu {
namespace {

using testing::ElementsAre;

// The half of a pair that the source leaves out is filled with its NOP.
constexpr u32 kLowerNop = 0x8000033C;
constexpr u32 kUpperNop = 0x000002FF;

// The words were put together by hand from the instruction formats.
TEST(Assembler, EncodesEveryOperandForm) {
  // The flags in brackets are high bits of the upper word: [e] turns 000002FF into 400002FF. LOI
  // sets the top bit and puts its value in the lower word, so -1.5 appears as the float BFC00000.
  const struct {
    const char* text;
    u32 lower, upper;
  } cases[] = {
      {"NOP", kLowerNop, kUpperNop},
      {"nop[e]", kLowerNop, 0x400002FF},
      {"NOP[MDT]", kLowerNop, 0x380002FF},
      {"ADD.xz vf1, vf2, vf3", kLowerNop, 0x01431068},
      {"MULAx ACC, vf4, vf31", kLowerNop, 0x01FF21BC},
      {"MADDw.w vf5, vf6, vf0", kLowerNop, 0x0020314B},
      {"MSUBAq.y ACC, vf1, Q", kLowerNop, 0x00800A7D},
      {"MINIi.0 vf2, vf1, I", kLowerNop, 0x0000089F},
      {"FTOI4 vf2, vf1", kLowerNop, 0x01E2097D},
      {"CLIPw vf1, vf2", kLowerNop, 0x01C209FF},
      {"OPMULA ACC, vf1, vf2", kLowerNop, 0x01C20AFE},
      {"LOI -1.5", 0xBFC00000, 0x800002FF},
      {"NOP | LOI 0x12345678", 0x12345678, 0x800002FF},
      {"LQ.xyz vf1, -1(vi2)", 0x01C117FF, kUpperNop},
      {"SQ vf1, 3(vi2)", 0x03E20803, kUpperNop},
      {"LQI vf1, (vi2++)", 0x81E1137C, kUpperNop},
      {"SQD.w vf1, (--vi2)", 0x80220B7F, kUpperNop},
      {"ILWR.y vi3, (vi4)", 0x808323FE, kUpperNop},
      {"IADD vi1, vi2, vi3", 0x80031070, kUpperNop},
      {"IADDI vi1, vi2, -16", 0x80011432, kUpperNop},
      {"IADDIU vi1, vi0, 0x7801", 0x11E10001, kUpperNop},
      {"FSAND vi2, 0x801", 0x2C220001, kUpperNop},
      {"FCAND vi1, 0x3FFFF", 0x2403FFFF, kUpperNop},
      {"DIV Q, vf0.w, vf5.y", 0x80E503BC, kUpperNop},
      {"ESADD P, vf3", 0x81C01F3C, kUpperNop},
      {"XGKICK vi5", 0x80002EFC, kUpperNop},
      {"here: IBNE vi1, vi2, here", 0x520117FF, kUpperNop},
      {"JALR vi15, vi3", 0x4A0F1800, kUpperNop},
      {"RAWUPPER 0x123 | RAWLOWER 0x456", 0x456, 0x123},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(Assemble(c.text).segments.at(0).Words(), ElementsAre(c.lower, c.upper)) << c.text;
  }
}

TEST(Assembler, ResolvesNamesAndPlacesSegments) {
  // B at 0x20 counts pairs from the one after it: (0x100 - 0x28) / 8 is 27, the 1B of its word.
  // The name last is 4 - 1, so the load's offset is 3 + 2, the final 5.
  const Program program = Assemble(R"(
      .set cursor, vi3       ; a register
      .set stride, 4
      .set last, stride - 1
      .org 0x20
    first:
      B second
      LQ vf1, last + 2(cursor)
      .org 0x100
    second: NOP
  )");
  ASSERT_EQ(program.segments.size(), 2u);
  EXPECT_EQ(program.segments[0].address, 0x20u);
  EXPECT_THAT(program.segments[0].Words(),
              ElementsAre(0x4000001B, kUpperNop, 0x01E11805, kUpperNop));
  EXPECT_EQ(program.segments[1].address, 0x100u);
  EXPECT_EQ(program.labels.at("second"), 0x100u);

  // The last pair ends at 0x108, past these 0x100 bytes.
  std::vector<u8> too_small(0x100);
  EXPECT_THROW(program.CopyTo(too_small), std::out_of_range);
}

TEST(Assembler, NamesTheLineAndTheFault) {
  // The range cases are the first values that do not fit: 16 follows the 15 of a signed 5-bit
  // field, and 0x2008, shown as 8200, is 1024 pairs on, one more than 11 signed bits hold. Empty
  // lines count towards the line number.
  const std::pair<const char*, const char*> cases[] = {
      {"NOP\nFROB vf1", "line 2: 'frob' is no lower instruction"},
      {"LQ vf1, 0(vi1) | NOP", "line 1: 'lq' is no upper instruction"},
      {"ADD vf1, vi2, vf3", "line 1: expected a VF register at 'vi2, vf3'"},
      {"ADD vf1, vf2, vf32", "line 1: unknown name 'vf32'"},
      {"ADD.yx vf1, vf2, vf3", "line 1: bad lanes 'yx'"},
      {"IADDI vi1, vi1, 16", "line 1: out of range: '16'"},
      {"MTIR vi1, vf1.xy", "line 1: expected one lane at 'xy'"},
      {"B 0x2008", "line 1: out of range: '8200'"},
      {"\n\nB nowhere\nNOP", "line 3: unknown name 'nowhere'"},
      {"a: NOP\na: NOP", "line 2: 'a' is defined twice"},
      {"WAITQ vf1", "line 1: unexpected 'vf1'"},
      {".org 4", "line 1: not the address of a pair"},
  };
  for (const auto& [source, message] : cases) {
    EXPECT_THAT([&] { Assemble(source); },
                testing::ThrowsMessage<AssemblyError>(testing::StrEq(message)));
  }
}

}  // namespace
}  // namespace ps2host::vu
