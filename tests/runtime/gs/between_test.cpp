/*
 * Tests how a picture between two frames is made from their GIF input. The input is cut into
 * packets, the packets of both frames are paired by their layout, and the vertices of a pair are
 * moved part of the way towards the later frame. The steps are first compared word for word with
 * hand-built packets. Then whole frames are recorded, blended and replayed into a Gs, and the
 * pixels are read back. Recordings keep the path and the order of what was appended, on which
 * replaying depends.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "gs_test_support.h"
#include "runtime/gs/between/align.h"
#include "runtime/gs/between/blend.h"
#include "runtime/gs/between/recordings.h"
#include "runtime/gs/between/vertex_blend.h"

namespace ps2host::gs {
namespace {

using Words = std::vector<u32>;
using testing::ElementsAre;

Words Joined(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One record of PATH1 for each part.
GifRecording Recording(std::initializer_list<Words> parts) {
  GifRecording recording;
  for (const Words& part : parts) recording.Append(1, part);
  return recording;
}

TEST(Packets, SplitByFormatAndStopAtACutOffOne) {
  GifBuilder gif;
  // A tag is 4 words. Three 64-bit REGLIST values are padded to two quadwords, so this packet
  // takes 4 + 8 = 12 words and the next one starts at word 12.
  gif.Tag({.nloop = 1, .flg = GifFormat::kRegList, .nreg = 3}).Add({}).Add({});
  gif.Tag({.nloop = 1, .flg = GifFormat::kDisabled}).Add({});
  // Promises two quadwords but brings one, so this packet is left out of the result.
  gif.Tag({.nloop = 2, .nreg = 1}).Add({});
  const std::vector<GifPacketRef> packets = SplitGifPackets(gif.words());
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1].first_word, 12u);
  EXPECT_EQ(packets[1].word_count, 8u);

  // The key ignores what does not alter the layout: EOP, a PRIM that PRE does not enable, and
  // descriptors past NREG. With nreg = 1 just the lowest nibble of regs counts, so 5 and 0x15 are
  // equal.
  const PacketKey key = PacketKey::Of({.nloop = 2, .nreg = 1, .regs = 5});
  EXPECT_EQ(key, PacketKey::Of({.nloop = 2, .eop = true, .prim = 3, .nreg = 1, .regs = 0x15}));
  EXPECT_NE(key, PacketKey::Of({.nloop = 2, .pre = true, .nreg = 1, .regs = 5}));
}

// Each letter is a packet's shape. Returns B with a dot for each packet that has no partner.
std::string Aligned(const std::string& a, const std::string& b) {
  const auto keys = [](const std::string& letters) {
    std::vector<PacketKey> all;
    for (const char letter : letters) all.push_back({static_cast<u64>(letter)});
    return all;
  };
  std::string matched(b.size(), '.');
  std::optional<PacketPair> last;
  for (const PacketPair pair : AlignPackets(keys(a), keys(b))) {
    // Pairs must rise strictly on both sides: no packet is used twice and no two pairs cross.
    EXPECT_TRUE(!last || (last->a < pair.a && last->b < pair.b));
    matched[pair.b] = a[pair.a];
    last = pair;
  }
  return matched;
}

TEST(Packets, Align) {
  EXPECT_EQ(Aligned("abba", "abba"), "abba");
  EXPECT_EQ(Aligned("", "ab"), "..");
  EXPECT_EQ(Aligned("abcd", "abXcd"), "ab.cd");
  // M and N occur once on each side and fix the alignment; between them `bb` meets `bbb`, and two
  // of the three find a partner.
  EXPECT_EQ(Aligned("XaaMbbNY", "PaMbbbNQ"), ".aMbb.N.");
  // Order must be kept, so either `abc` or `de` can be paired but not both, and the longer chain
  // wins.
  EXPECT_EQ(Aligned("abcde", "deabc"), "..abc");
  EXPECT_EQ(Aligned("aaaaU", "Uaaaa"), "U....");         // An anchor outweighs a longer common run.
  EXPECT_EQ(Aligned("XaabbY", "PbabaabQ"), "..ab..b.");  // On a tie, the table advances in A.

  // The ends X/P and Y/Q differ and the letters between them repeat, so neither a common start or
  // end nor an anchor shortens the work. With 256 packets a side the 254 inner ones are still
  // paired; with 257 the middle is given up without a pair.
  const auto pairs_in_a_middle_of = [](size_t length) {
    const std::string same(length - 2, 'a');
    return std::ranges::count(Aligned("X" + same + "Y", "P" + same + "Q"), 'a');
  };
  EXPECT_EQ(pairs_in_a_middle_of(256), 254);
  EXPECT_EQ(pairs_in_a_middle_of(257), 0);
}

TEST(Recordings, ReplayUpToTheFirstDrawIntoAnotherFrame) {
  // One register write is a tag and one quadword, 8 words in all.
  const auto frame = [](Reg reg, u32 fbp) {
    return GifBuilder().Write(reg, Frame{fbp, 10}).words();
  };
  GifRecording recording;
  recording.Append(1, frame(Reg::kFrame_1, 70));
  recording.Append(3,
                   Joined({GifBuilder().Write(Reg::kTexa, 5).words(), frame(Reg::kFrame_2, 140)}));
  recording.Append(1, frame(Reg::kFrame_1, 0));
  // Record 0 writes frame 70 itself and is passed over. In record 1 the TEXA packet takes words 0
  // to 7, so the write of 140 is found at word 8. Where no other frame is written, the result is
  // the end: one past the last record, at word 0.
  const RecordingPosition position = FindForeignFrameWrite(recording, 70);
  EXPECT_EQ(position, (RecordingPosition{1, 8}));
  EXPECT_EQ(FindForeignFrameWrite(Recording({frame(Reg::kFrame_1, 70)}), 70),
            (RecordingPosition{1, 0}));

  Gs model;
  // The end position is exclusive: the TEXA write before it is applied, the FRAME_2 write at it is
  // not.
  ReplayRecording(model, recording, {}, position);
  EXPECT_EQ(model.registers().texa, 5u);
  EXPECT_EQ(model.registers().contexts[1].frame, 0u);
  GifRecording rest;
  // Replayed input passes through the model's own recorder, which shows that the rest arrives
  // complete and on the paths it was recorded from.
  model.SetRecorder(&rest);
  ReplayRecording(model, recording, position, RecordingPosition::EndOf(recording));
  EXPECT_EQ(rest.Words(3), frame(Reg::kFrame_2, 140));
  EXPECT_EQ(rest.Words(1), frame(Reg::kFrame_1, 0));
}

TEST(Recordings, OnlyUploadsThatChangeTheirDestinationAreKept) {
  const auto set_up = [](u32 base) {
    return GifBuilder()
        .Transfer(TransferDirection::kHostToLocal, {}, {base, 1, Psm::kCt32, 0, 0, 4, 1})
        .words();
  };
  const auto image = [](u8 value) { return GifBuilder().Image({&value, 1}).words(); };
  const Words other = GifBuilder().Write(Reg::kTexFlush, 0).words();
  // Base 1 receives the same data twice, base 2 two different images, and base 3 a single one.
  // Just the uploads to base 2 differ from each other, so they stay and the other images go.
  GifRecording recording =
      Recording({Joined({other, set_up(1)}), Joined({image(1), set_up(2), image(1)}),
                 Joined({set_up(1), image(1)}), Joined({set_up(2), image(2)}),
                 Joined({set_up(3), other, image(1)})});
  // A set-up is 4 + 4 * 4 = 20 words and an image 8. Both set-ups of base 1 go with their images,
  // even where the two lie in neighbouring records. The set-up of base 3, which has another packet
  // between it and its image, stays. A record that ends up empty keeps its place.
  EXPECT_EQ(DropRepeatedUploads(recording), 2 * 20u + 3 * 8);
  EXPECT_EQ(recording, Recording({other,
                                  Joined({set_up(2), image(1)}),
                                  {},
                                  Joined({set_up(2), image(2)}),
                                  Joined({set_up(3), other})}));
}

// A packet of positions in pixels. Packets of different `shape` never pair up.
Words Mesh(u32 shape, std::initializer_list<std::array<u32, 2>> positions, bool eop = false) {
  GifBuilder gif;
  // PRE is set so that `shape`, as PRIM, becomes part of the packet's key.
  gif.Tag({.nloop = static_cast<u32>(positions.size()),
           .eop = eop,
           .pre = true,
           .prim = shape,
           .nreg = 1,
           .regs = GifRegs({GifReg::kXyz2})});
  for (const auto [x, y] : positions) gif.Add(PackedAt(x, y));
  return gif.words();
}

// Corners come in the order top left, top right, bottom left, bottom right, with the top edge at y
// = 100.
Words Square(u32 shape, u32 x, u32 size = 40, bool eop = false) {
  return Mesh(shape, {{x, 100}, {x + size, 100}, {x, 100 + size}, {x + size, 100 + size}}, eop);
}

// Blends two recordings a quarter of the way from `a` to `b`, with snapping off unless a test
// turns it on. The statistics are those of the latest call to Between.
class Blend : public testing::Test {
 protected:
  GifRecording Between(std::initializer_list<Words> a, std::initializer_list<Words> b) {
    GifRecording out;
    statistics_ =
        BlendRecordings(Recording(a), Recording(b), 0.25f, out, BlendWindow::Around({}), options_);
    return out;
  }

  BlendOptions options_{.snap_percent = 0};
  BlendStatistics statistics_;
  const Words state_change_ = GifBuilder().Write(Reg::kTexFlush, 0).words();
};

TEST_F(Blend, MovesWhatCanBeFollowedAndLeavesTheRest) {
  // Against Square(5, 500) the right corners move by +20 and -20 pixels while the left ones rest.
  // With no common motion to follow, the packet keeps the positions of `b` and counts as loose.
  const Words scattered = Mesh(5, {{500, 100}, {560, 100}, {500, 140}, {520, 140}});
  // Square 2 goes from x = 100 to 120 and from size 40 to 80, which at a quarter gives 105 and 50.
  // A move of 300 pixels is a jump for square 3 but is followed for square 4, to 2000 + 75, so
  // distance alone does not decide.
  EXPECT_EQ(Between({Square(1, 0), Square(2, 100), Square(3, 0), Square(4, 2000), state_change_,
                     Square(5, 500)},
                    {Square(1, 0), Square(2, 120, 80), Square(3, 300), Square(4, 2300),
                     state_change_, scattered}),
            Recording({Square(1, 0), Square(2, 105, 50), Square(3, 300), Square(4, 2075),
                       state_change_, scattered}));
  // Squares 2 and 4 supply the 8 blended vertices. The 4 of the loose packet are in none of the
  // three vertex groups: 4 + 8 + 4 + 4 = 20.
  EXPECT_THAT((std::array{statistics_.packets, statistics_.matched_packets, statistics_.vertices,
                          statistics_.still_vertices, statistics_.blended_vertices,
                          statistics_.jumped_vertices, statistics_.loose_packets}),
              ElementsAre(6, 6, 20, 4, 8, 4, 1));

  const auto with_state = [](u64 texa, u32 x) {
    const Quadword data[] = {AddressData{Reg::kTexa, texa}.Encode(), PackedAt(x)};
    return GifBuilder().Packed({}, {GifReg::kAddressData, GifReg::kXyz2}, data).words();
  };
  // The packets have the same layout but set different TEXA values, so the later one is taken
  // whole, with its vertex at 8 and not at 2.
  EXPECT_EQ(Between({with_state(1, 0)}, {with_state(2, 8)}), Recording({with_state(2, 8)}));
}

TEST_F(Blend, ANeighbourCarriesANewPacketUnlessTheRunSnaps) {
  // The big square doubles in size about (100, 100), so what is at 140 was at 120.
  const Words was = Square(1, 100);
  const Words now = Square(1, 100, 80);
  const Words near = Mesh(2, {{140, 100}});
  const Words far = Mesh(3, {{261, 100}});
  // `near` lands on 120 + 0.25 * 20 = 125. `far` is 81 pixels beyond the square's right edge at
  // 180 and stays put. So does the second `near`, which a state change separates from the square.
  EXPECT_EQ(Between({was, state_change_}, {now, near, far, state_change_, near}),
            Recording({Square(1, 100, 50), Mesh(2, {{125, 100}}), far, state_change_, near}));
  EXPECT_EQ(statistics_.carried_packets, 1u);

  // Four of the run's six vertices have a partner, 66.7 percent. That reaches a limit of 66 but
  // not one of 67, where the whole run takes the positions of `b`. The carried vertex does not
  // count as partnered; with it the share would be 83 percent.
  options_.snap_percent = 66;
  EXPECT_NE(Between({was}, {now, near, far}), Recording({now, near, far}));
  options_.snap_percent = 67;
  EXPECT_EQ(Between({was}, {now, near, far}), Recording({now, near, far}));
  EXPECT_EQ(statistics_.snapped_vertices, 6u);
  EXPECT_EQ(statistics_.blended_vertices, 0u);
}

TEST_F(Blend, AddsVanishedPacketsAndHidesMarkedOnes) {
  const std::initializer_list<Words> a = {state_change_, Square(2, 110, 8), Square(1, 100),
                                          Square(3, 120, 8, true), Square(4, 130, 8)};
  const std::initializer_list<Words> b = {state_change_, Square(1, 120, 40, true), state_change_};
  // Bit 15 of a tag's first word is EOP. It moves to the last packet of the record when others are
  // added behind this one.
  Words before_eop_moved = state_change_;
  before_eop_moved[0] &= 0x7FFF;
  options_.add = true;
  // The vanished squares move with square 1, whose 20 pixels make 5 at a quarter: 110, 120 and 130
  // become 115, 125 and 135. They are placed before or after it as they were in `a`.
  EXPECT_EQ(Between(a, b),
            Recording({Joined({before_eop_moved, Square(2, 115, 8, true)}),
                       Joined({Square(1, 105), Square(3, 125, 8), Square(4, 135, 8, true)}),
                       state_change_}));
  EXPECT_EQ(statistics_.added_packets, 3u);

  options_.hidden_marks = 4 + 32;
  // A hidden packet of `b` is not removed. Its corners fall together at (105, 100), so it covers
  // no area while its tag, EOP and word count stay. The vanished packets are not added this time.
  EXPECT_EQ(Between(a, b), Recording({state_change_, Square(1, 105, 0, true), state_change_}));
}

// With Q at 0, x goes from 100 to 4001 by way of 2050.5, rounded to 2051. With a usable Q,
// distance is its inverse: 1.5 and 0.5 stand for 1 and 3, and 0.75 for 2. An offset of 600 from
// the centre at distance 1 is 200 at 3 and 300 at 2, hence x = 2300. S and T there keep the later
// frame's ratios to Q, 0.5 and 1. In the last case position and depth stay the later frame's,
// while the shade still blends to 15.
TEST(VertexBlend, FieldsMoveLinearlyOrInPerspective) {
  // Its centre, (2000, 2000), is the point towards which things shrink with distance.
  const BlendWindow window{.x0 = 1000, .y0 = 1000, .x1 = 3000, .y1 = 3000};
  const auto vertex = [](PackedStq stq, u32 shade, PackedXyzf position) {
    const Quadword data[] = {stq.Encode(), PackedRgba{shade, 255 - shade, 0, 0x80}.Encode(),
                             PackedUv{shade, 7}.Encode(), position.Encode()};
    return GifBuilder()
        .Packed({}, {GifReg::kSt, GifReg::kRgbaq, GifReg::kUv, GifReg::kXyzf2}, data)
        .words();
  };
  const auto halfway = [&](const Words& a, Words b) {
    // The later packet is copied first because `b` also receives the output.
    BlendPacket(GifTag::Decode(Quadword::Load(a.data())), a, Words(b), 0.5f, window, b);
    return b;
  };

  // No usable Q. Bits outside the fields, such as ADC, are the later frame's.
  EXPECT_EQ(halfway(vertex({0, 1, 0}, 10, {100, 4000, 0, 20}),
                    vertex({1, 3, 0}, 20, {4001, 3999, 0xFFFFFF, 40, true})),
            vertex({0.5, 2, 0}, 15, {2051, 4000, 0x800000, 30, true}));
  // From distance 1 to 3, straight away from the viewer: at distance 2 it is half as far off
  // centre.
  EXPECT_EQ(halfway(vertex({9, 9, 1.5}, 0, {2600, 1400, 3000}),
                    vertex({0.25, 0.5, 0.5}, 0, {2200, 1800, 1000})),
            vertex({0.375, 0.75, 0.75}, 0, {2300, 1700, 1500}));
  // From one side of the window to the other.
  EXPECT_EQ(halfway(vertex({0, 0, 1}, 10, {999, 0, 0}), vertex({0, 0, 1}, 20, {3001, 50, 60})),
            vertex({0, 0, 1}, 15, {3001, 50, 60}));
}

}  // namespace
}  // namespace ps2host::gs

namespace ps2host::gs {
namespace {

// FBW counts 64 pixels, so the screen is columns 0 to 63.
const Frame kScreen{.fbp = 0, .fbw = 1};

// One frame's input: a screen cleared to black, and a red sprite 16 pixels wide at `x`.
Words SpriteFrame(u32 x) {
  // A sprite's right and bottom edges are not drawn: with x = 8 the red one covers columns 8 to 23
  // of rows 0 to 7. The clear wipes the sprite of a frame drawn earlier into the same memory.
  const Quadword clear[] = {PackedRgba{0, 0, 0, 0}.Encode(), PackedAt(0), PackedAt(64, 16)};
  const Quadword sprite[] = {PackedRgba{255, 0, 0, 128}.Encode(), PackedAt(x), PackedAt(x + 16, 8)};
  GifBuilder gif;
  gif.Write({{Reg::kFrame_1, kScreen.Encode()}, {Reg::kScissor_1, Scissor{0, 63, 0, 15}.Encode()}})
      .Packed({.type = PrimType::kSprite}, {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2}, clear)
      .Packed({.type = PrimType::kSprite}, {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2}, sprite);
  return gif.words();
}

// The columns of row 4 that are red.
std::vector<u32> RedColumns(Gs& model) {
  // Drawing jobs may still be pending, and memory is complete once they are finished.
  model.FinishJobs();
  std::vector<u32> columns;
  for (u32 x = 0; x < 64; ++x) {
    if (ReadPixel(model.memory(), 0, 1, x, 4, Psm::kCt32) == Rgba(255, 0, 0, 128))
      columns.push_back(x);
  }
  return columns;
}

std::vector<u32> Columns(u32 first, u32 count) {
  std::vector<u32> columns(count);
  std::iota(columns.begin(), columns.end(), first);
  return columns;
}

TEST(BetweenPictures, RestoringAStateUndoesAllThatCameAfterIt) {
  const auto set_up = [](Gs& model) {
    model.GifData(1, SpriteFrame(8));
    model.WritePrivileged(0x12000000, 2);     // PMODE
    model.WritePrivileged(0x12000090, 0x45);  // DISPFB2
    model.WriteRegister(Reg::kTexa, 7);
  };
  // `untouched` gets the set-up and nothing after it, so it shows what the restored model must
  // equal.
  Gs model, untouched;
  set_up(model);
  set_up(untouched);
  const std::unique_ptr<Gs::State> state = model.SaveState();
  const u64 generation = model.generation();

  model.GifData(1, SpriteFrame(40));
  model.WritePrivileged(0x12000000, 1);
  model.WriteRegister(Reg::kTexa, 9);
  model.WriteRegister(Reg::kPrim, Prim{.type = PrimType::kTriangle}.Encode());
  model.WriteRegister(Reg::kXyz2, At(1, 1));  // A vertex left in the queue.
  model.RestoreState(*state);

  model.FinishJobs();
  untouched.FinishJobs();
  EXPECT_TRUE(SameMemory(model, untouched));
  EXPECT_EQ(model.display(), untouched.display());
  EXPECT_EQ(model.registers().texa, 7u);
  EXPECT_EQ(model.registers().contexts, untouched.registers().contexts);
  EXPECT_GT(model.generation(), generation);  // Whoever caches by it sees the change.

  // Drawing goes on from the restored state: no vertex of the undone triangle is left over.
  WatchedGs watched;
  // A saved state is not tied to the model it came from: here it goes into a second one.
  watched.model.RestoreState(*state);
  watched.model.WriteRegister(Reg::kPrim, Prim{.type = PrimType::kSprite}.Encode());
  watched.model.WriteRegister(Reg::kXyz2, At(0, 0));
  watched.model.WriteRegister(Reg::kXyz2, At(2, 2));
  ASSERT_EQ(watched.draws.size(), 1u);
  EXPECT_EQ(watched.draws[0][0].x, 0.0f);
}

TEST(BetweenPictures, ARecordedFrameReplaysToTheSameMemory) {
  Gs recorded, replayed;
  GifRecording recording;
  recorded.SetRecorder(&recording);
  recorded.GifData(1, SpriteFrame(8));
  recorded.GifData(3, GifBuilder()
                          .Upload({.base = 64, .buffer_width = 1, .width = 8, .height = 8},
                                  [](int x, int y) { return static_cast<u32>(x * 16 + y); })
                          .words());
  recorded.SetRecorder(nullptr);
  recorded.GifData(1, SpriteFrame(30));  // Not recorded.

  ReplayRecordedInput(replayed, recording);
  // The sprite at 30 was sent after the recorder had been removed, so columns 8 to 23 alone are
  // red.
  EXPECT_EQ(RedColumns(replayed), Columns(8, 16));
  EXPECT_EQ(ReadPixel(replayed.memory(), 64, 1, 3, 2, Psm::kCt32), 3u * 16 + 2);
  Gs reference;
  reference.GifData(1, SpriteFrame(8));
  reference.GifData(3, recording.Words(3));
  reference.FinishJobs();
  EXPECT_TRUE(SameMemory(replayed, reference));
}

TEST(BetweenPictures, TheBlendOfTwoFramesDrawsAMovingSpriteHalfWay) {
  const GifRecording previous = Recording({SpriteFrame(8)});
  const GifRecording current = Recording({SpriteFrame(40)});
  GifRecording between;
  const BlendStatistics statistics =
      BlendPass(previous, current, 0.5f, between, BlendWindow::Around({}));
  // The state packet, the clearing sprite and the red sprite each find their partner. Half way
  // from 8 to 40 is 24, where the red columns must start.
  EXPECT_EQ(statistics.matched_packets, 3u);

  Gs model;
  ReplayRecordedInput(model, between);
  EXPECT_EQ(RedColumns(model), Columns(24, 16));

  // A sprite that only the current frame has, drawn with a state of its own, stays where that frame
  // has it.
  const Quadword extra[] = {PackedRgba{255, 0, 0, 128}.Encode(), PackedAt(0, 10), PackedAt(4, 12)};
  // The TEXFLUSH write sets the extra sprite apart from the moving one, so it is not carried
  // along. It covers columns 0 to 3 of rows 10 and 11 and leaves row 4, which RedColumns reads, as
  // it was.
  const Words with_extra =
      Joined({SpriteFrame(40), GifBuilder()
                                   .Write(Reg::kTexFlush, 0)
                                   .Packed({.type = PrimType::kSprite},
                                           {GifReg::kRgbaq, GifReg::kXyz2, GifReg::kXyz2}, extra)
                                   .words()});
  BlendPass(previous, Recording({with_extra}), 0.5f, between, BlendWindow::Around({}));
  Gs other;
  ReplayRecordedInput(other, between);
  EXPECT_EQ(RedColumns(other), Columns(24, 16));
  EXPECT_EQ(ReadPixel(other.memory(), 0, 1, 2, 11, Psm::kCt32), Rgba(255, 0, 0, 128));
}

}  // namespace
}  // namespace ps2host::gs
