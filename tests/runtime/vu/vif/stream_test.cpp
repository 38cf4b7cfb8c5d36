/*
 * Feeds hand-built VIF packets to a stream and checks what comes out: encoded command words, VU
 * memory, microprogram starts, PATH2 and PATH3 callbacks, and the printed profile. The fixture
 * joins a stream to a VU, so uploads and unpacks land in the unit that the start commands run.
 * Other tests use a stream with no unit, or one set up as VIF0. Stream state carries over between
 * feeds, so the order of packets within a test matters.
 */
#include <gmock/gmock.h>

#include "base/text.h"
#include "platform/environment.h"
#include "runtime/kernel/vif1/source_address.h"
#include "runtime/vu/profile.h"
#include "runtime/vu/vif/profile.h"
#include "support/log/log_capture.h"
#include "support/process/own_process.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

using test::VifPacket;
using testing::HasSubstr;

class Vif : public testing::Test {
 protected:
  Vif() {
    stream.vu = &unit;
    stream.isVif1 = true;
  }

  // Declared before the stream that points at it, so it is destroyed after that stream.
  Vu unit{true};
  VifStream stream;
};

TEST(VifCode, HasTheConsolesLayout) {
  EXPECT_EQ(VifCode::Stcycl(4, 1).word, 0x01000104u);
  EXPECT_EQ(VifCode::Mscalf(0x100).WithInterrupt().word, 0x95000020u);
  // A count of 256 does not fit the eight-bit field and is stored as 0; the byte address 0x40 is
  // stored as 8, in units of eight bytes.
  EXPECT_EQ(VifCode::Mpg(0x40, 256).word, 0x4A000008u);
  EXPECT_EQ(VifCode::Mskpath3(true).word, 0x06008000u);
  EXPECT_EQ(VifCode::Unpack(UnpackFormat::kV3_16, 0x3FF, 5, {true, true, true}).word, 0x7905C3FFu);
  // A zero count means the maximum: 256 pairs of two words here, and 65536 quadwords of four words
  // for the DIRECTHL below.
  EXPECT_EQ(VifCode{0x4A000000}.DataWords(0, 0), 512u);
  EXPECT_EQ(VifCode{0xD1000000}.DataWords(0, 0), 262144u);
  // With CL 1 and WL 4 the unpack fills: 8 vectors written take only 2 from the packet, at 4 words
  // each.
  EXPECT_EQ(VifCode{0x6C080000}.DataWords(1, 4), 8u);
}

TEST_F(Vif, StartsSwapTheDoubleBuffer) {
  // Each run notes TOP and ITOP, and the next goes on where it ended.
  constexpr char kProgram[] = R"(
      .org 0x100
    again:
      XTOP vi1
      XITOP vi2
      ISWR.x vi1, (vi3)
      ISWR.y vi2, (vi3)
      NOP[E] | IADDI vi3, vi3, 1
      NOP
      B again
      IADDI vi4, vi4, 1)";
  constexpr UnpackOptions kAtTops{.add_tops = true};
  VifPacket packet;
  // ITOP keeps ten bits, so 0x407 reaches the program as 7.
  packet.Upload(kProgram).Add({VifCode::Base(0x100), VifCode::Offset(0x80), VifCode::Itop(0x407)});
  packet.Unpack(2, {{1}}, kAtTops).Add({VifCode::Mscal(0x100), VifCode::Itop(8)});
  packet.Unpack(2, {{2}}, kAtTops).Add({VifCode::Mscnt().WithInterrupt(), VifCode::Mscalf(0x100)});
  // OFFSET also returns the double buffer to BASE. Without it the last start would see TOP 0x180
  // instead of 0x100.
  packet.Add({VifCode::Offset(0x10), VifCode::Mscnt()}).FeedTo(stream);

  EXPECT_THAT(unit.Data().first(4), testing::ElementsAre(VuVector{0x100, 7}, VuVector{0x180, 8},
                                                         VuVector{0x100, 8}, VuVector{0x100, 8}));
  EXPECT_EQ(unit.data[0x102][0], 1u);
  EXPECT_EQ(unit.data[0x182][0], 2u);
  // Only the two MSCNT starts resume at 0x130 and pass the branch's delay slot, which counts in
  // VI4. They run 8 pairs each and the other two 6, hence the 28 below.
  EXPECT_EQ(unit.Vi(4), 2u);
  EXPECT_EQ(
      stream.Statistics(),
      " OFFSET 2 BASE 1 ITOP 2 MSCAL 1 MSCALF 1 MSCNT 2 MPG 1 UNPACK 2; VU: 28 instruction pairs "
      "(0 AOT, 28 JIT: 0 entered, 0 stale, 0 MB checked), 0 XGKICKs; started at 0x100 x2 0x130 x2");

  Vu vu0(false);
  VifStream vif0;
  vif0.vu = &vu0;
  packet.FeedTo(vif0);
  EXPECT_EQ(vu0.data[1], (VuVector{0, 8})) << "VIF0 has no double buffer";
}

TEST_F(Vif, MpgWrapsAndMovesTheGenerationOnlyForAChange) {
  // 0x3FF8 is the last pair of VU1's 16 KB, so the second pair wraps to address 0.
  const VifPacket packet = VifPacket().Add({VifCode::Mpg(0x3FF8, 2), 1, 2, 3, 4});
  packet.FeedTo(stream);
  EXPECT_EQ(unit.Code().At(0x3FF8).upper.bits, 2u);
  EXPECT_EQ(unit.Code().At(0).lower.bits, 3u);
  EXPECT_EQ(unit.micro_generation, 2u);
  packet.FeedTo(stream);
  EXPECT_EQ(unit.micro_generation, 2u);
  VifPacket().Add({VifCode::Mpg(0x3FF8, 2), 1, 2, 3, 5}).FeedTo(stream);
  EXPECT_EQ(unit.micro_generation, 3u);
  // Word by word, the upload must have the same effect as a whole segment: the final 4 replaces
  // the 5, one more generation.
  for (const u32 word : packet.words) stream.Word(word);
  EXPECT_EQ(unit.micro_generation, 4u);
  EXPECT_EQ(unit.Code().At(0).upper.bits, 4u);
}

TEST_F(Vif, Path2AndPath3GoToTheCallbacksInOrder) {
  std::string events;
  stream.onMaskPath3 = [&](bool masked) { events += masked ? "mask " : "unmask "; };
  stream.onEvent = [&](const char* name) { events += Format("%s ", name); };
  stream.onPath2Word = [&](u32 word) {
    events += Format("%u@%X ", word, g_vifSourceAddress.load());
  };
  const VifPacket packet =
      VifPacket().Add({VifCode::Mskpath3(true), VifCode::Directhl(1), 1, 2, 3, 4, VifCode::Flush(),
                       VifCode::Flusha(), VifCode::Mskpath3(false)});
  packet.FeedTo(stream, 0x100);
  // The first data word follows two commands, hence 0x108. FLUSH raises no event, while FLUSHA
  // does.
  EXPECT_EQ(std::exchange(events, ""), "mask 1@108 2@10C 3@110 4@114 FLUSHA unmask ");

  stream.onPath2Data = [&](const u32* words, u32 count, u32 address) {
    events += Format("%u+%u@%X ", words[0], count, address);
  };
  // The cut falls inside the DIRECTHL data, so each part arrives as its own run with its own
  // segment's address. The block callback takes the place of the word callback still set.
  stream.FeedSegment(&packet.words[0], 3, 0x100);
  stream.FeedSegment(&packet.words[3], 6, 0x200);
  EXPECT_EQ(events, "mask 1+1@108 2+3@200 FLUSHA unmask ");
}

TEST(VifWithoutAUnit, KeepsItsPlaceAndItsRegistersWhereverThePacketIsCut) {
  VifPacket packet;
  packet.Add({0, VifCode::Nop().WithInterrupt(), VifCode::Strow(), 1, 2, 3, 4, VifCode::Stcol(), 5,
              6, 7, 8});
  // STMASK takes one word; 0x08000000 is then an unassigned command, which is passed over
  // uncounted, and the 0 after it is the third NOP.
  packet.Add({VifCode::Stmask(), 0, 0x08000000, 0, VifCode::Mpg(0, 1), 0, 0, VifCode::Direct(1), 0,
              0, 0, 0});
  packet.Unpack(0, {{}}).Add({VifCode::Unpack(UnpackFormat::kS_8, 0, 1), 0, VifCode::Mscal(0)});
  const auto size = static_cast<u32>(packet.words.size());
  // Both ends are included, so an empty first or second segment must change nothing either.
  for (u32 cut = 0; cut <= size; ++cut) {
    VifStream stream;
    stream.FeedSegment(packet.words.data(), cut, 0);
    stream.FeedSegment(packet.words.data() + cut, size - cut, 0);
    EXPECT_EQ(stream.Statistics(),
              " NOP 3 MSCAL 1 STMASK 1 STROW 1 STCOL 1 MPG 1 DIRECT 1 UNPACK 2");
    EXPECT_EQ(stream.regs.row, (VuVector{1, 2, 3, 4}));
    EXPECT_EQ(stream.regs.col, (VuVector{5, 6, 7, 8}));
  }
}

void CountFormatsAndSegments(VifStream& stream) {
  VifPacket packet;
  // The program ends twice, so MSCAL runs from 0 and MSCNT resumes at 0x10, giving two segments.
  // Both unpacks precede the MSCAL, so the second segment has none.
  packet.Upload("NOP[E] \n NOP \n NOP[E] \n NOP").Unpack(0, std::vector<VuVector>(256));
  packet.Add(
      {VifCode::Unpack(UnpackFormat::kV2_8, 1, 3), 0, 0, VifCode::Mscal(0), VifCode::Mscnt()});
  for (int i = 0; i < 64; ++i) packet.FeedTo(stream);
  // One feed's 256 vectors of 4 words, not the sum over 64 feeds.
  EXPECT_EQ(g_unpackWordsAtZero, 1024u);

  test::LogCapture log;
  PrintVifProfile();
  const std::string report = log.Take();
  EXPECT_THAT(report, testing::StartsWith("[vif profile] UNPACK census by format:\n"
                                          "  V2-8  (0x6): 64 unpacks, 192 elems, 0.00 MB\n"
                                          "  V4-32 (0xC): 64 unpacks, 16384 elems, 0.25 MB\n"
                                          "[vif profile] VIF1 segments by microcode hash:\n"));
  EXPECT_THAT(report, HasSubstr("  key 35DBFD3A466FDA8F pc 0x0: 64 kicks, 128 unpacks, 0.25 MB\n"));
  EXPECT_THAT(report, HasSubstr(" pc 0x10: 64 kicks, 0 unpacks, 0.00 MB\n"));
}

// The switch is read at the first UNPACK, as a player's is at the start, and the census keeps what
// it has counted: the case is made in a process of its own, which sets it before any stream runs.
TEST_F(Vif, TheProfileCountsFormatsAndSegments) {
  test::RunInAProcessOfItsOwn([this] {
    platform::SetEnv("PS2HOST_VIF_PROFILE", "on");
    ASSERT_NE(GetVifProfile(), nullptr) << "the profile's switch was read before it was set";
    CountFormatsAndSegments(stream);
  });
}

}  // namespace
}  // namespace ps2host
