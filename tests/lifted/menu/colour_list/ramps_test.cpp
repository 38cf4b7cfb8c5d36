// The colour ramps of a made-up colour set: the values of a ramp in the GS palette order, where the
// direct uploads send each group and with which bank, the padded fifth ramps and their texture
// flushes, and the queued uploads of an edited colour.
#include <vector>

#include "lifted/kit/hardware.h"
#include "lifted/menu/colour_list/records.h"
#include "lifted/menu/colour_list/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/graphics/routines.h"
#include "lifted/records/menu.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;

// Where the GS keeps logical entry k of a ramp: 8-15 and 16-23 change places, as do 40-47 and
// 48-55.
i32 Stored(i32 k) {
  // Entry 8 is stored at 16 and entry 16 at 8, so the mapping is its own inverse. Entries 0-7,
  // 24-39 and 56-63 stay where they are.
  if ((k >= 8 && k < 16) || (k >= 40 && k < 48)) return k + 8;
  if ((k >= 16 && k < 24) || (k >= 48 && k < 56)) return k - 8;
  return k;
}

// One channel of a ramp in logical order.
std::vector<u8> Channel(Ptr<ColourRamp> ramp, i32 channel) {
  std::vector<u8> values;
  // An entry takes four bytes, the colour channels first and alpha at byte 3. Channel 1 of logical
  // entry 8 is read from byte 4 * 16 + 1 = 65.
  for (i32 k = 0; k < kRampEntries; ++k) values.push_back(ramp.As<u8>()[4 * Stored(k) + channel]);
  return values;
}

// Sets the three components of colour k in group g. A group is 16 words with colour k at words 3k
// to 3k + 2, so its last word is out of reach here and the tests can use it as a marker.
void SetColour(Ptr<ColourValues> set, i32 g, i32 k, i32 r, i32 gr, i32 b) {
  *set->At(g, k, 0) = r;
  *set->At(g, k, 1) = gr;
  *set->At(g, k, 2) = b;
}

class Ramps : public GameTest {
 protected:
  Ramps() {
    // Group g owns slots 2g and 2g + 1: the even one is for its first four ramps, the odd one for
    // its fifth. Group 1 thus has blocks 0x3D48 and 0x3D4C before a bank is added.
    for (i32 i = 0; i < 8; ++i) MenuPaletteSlots[i] = static_cast<u16>(0x3D40 + 4 * i);
    MenuChain2Ptr = chain;
    MenuSubChain2Ptr = sub_chain;
  }
  const Ptr<void> chain = NewBytes(0x1000);
  const Ptr<void> sub_chain = NewBytes(0x1000);
};

TEST_F(Ramps, ARampClimbsToTheColourIn38StepsThenOnToItsTopWithOnlyTheLowEightBitsKept) {
  const Ptr<ColourRamp> ramp = New<ColourRamp>();
  const Ptr<Vec4> colour = NewVector(30, 255, 285);  // components 0, 225 and 255
  BuildColourRamp(colour, ramp);

  // These 39 values are entries 0 to 38. Component 0 comes in as 30, and the climb ends on 29
  // because of the rounding down.
  std::vector<u8> dark = {3,  3,  4,  5,  5,  6,  7,  7,  8,  9,  10, 10, 11,
                          12, 12, 13, 14, 15, 15, 16, 17, 17, 18, 19, 20, 20,
                          21, 22, 22, 23, 24, 25, 25, 26, 27, 27, 28, 29, 29};
  // The 25 values from 33 to 129 fill entries 39 to 63 and complete the 64. The top lies 100 above
  // the colour, which gives the step of 4.
  for (u8 v = 33; v <= 129; v += 4) dark.push_back(v);
  EXPECT_THAT(Channel(ramp, 0), ElementsAreArray(dark));
  // 225: the top is clamped to 255 and the ramp stays there from entry 38.
  const std::vector<u8> full = Channel(ramp, 1);
  EXPECT_EQ(full[0], 3);
  EXPECT_EQ(full[37], 248);
  for (i32 k = 38; k < 64; ++k) EXPECT_EQ(full[k], 254) << k;
  // 255: the values pass 255 and wrap, then fall back to 0 at entry 62.
  const std::vector<u8> over = Channel(ramp, 2);
  // 285 is not clamped on the way up: entry 35 reaches 262 and keeps 6, entry 38 reaches 284 and
  // keeps 28. From there the ramp falls towards its clamped top of 255 and passes 256, kept as 0,
  // at entry 62.
  EXPECT_THAT(std::vector(over.begin() + 34, over.begin() + 39), ElementsAre(255, 6, 14, 21, 28));
  EXPECT_EQ(over[62], 0);
  EXPECT_EQ(over[63], 254);
  // Read in stored order, which is enough here because the alpha is the same in every entry.
  for (i32 k = 0; k < kRampEntries; ++k) EXPECT_EQ(ramp.As<u8>()[4 * k + 3], 0x80) << k;
  // Logical entry 8 lies at byte 64, entry 16 at byte 32.
  EXPECT_EQ(ramp.As<u8>()[64], dark[8]);
  EXPECT_EQ(ramp.As<u8>()[32], dark[16]);
}

TEST_F(Ramps, BuildingASetsRampsFillsTheCallersBufferGroupByGroupAndTouchesNothingElse) {
  const Ptr<ColourValues> set = New<ColourValues>();
  SetColour(set, 2, 3, 0, 0, 0);
  SetColour(set, 3, 4, 225, 225, 225);
  const Ptr<ColourRampGroup> buffer = New<ColourRampGroup>(4);
  EXPECT_EQ(BuildColourRamps(set, buffer), 0);
  EXPECT_EQ(Channel((buffer + 2)->ramps + 3, 0)[38], 29);
  EXPECT_EQ(Channel((buffer + 3)->ramps + 4, 2)[38], 254);
  // The shared buffer and the shown set must stay as they were, since the caller passed a buffer
  // of its own.
  EXPECT_EQ(HostBytes(ColourRampBuffer, 16), std::vector<u8>(16, 0));
  EXPECT_EQ(*ColourSettings->values->At(3, 4, 0), 0);
}

TEST_F(Ramps, EachDirectTransferIsAHostToLocalCopyOfAGroupsRectangleOfItsBlock) {
  // The GS library builds the set-ups; what they would send is read back as register writes.
  std::vector<std::vector<DecodedWrite>> setups;
  std::vector<u32> sizes;
  Stub(SendImageUpload, [&](Ptr<ImageUploadPacket> packet, Ptr<void>) {
    setups.push_back(DecodeGif(packet, 5));
    sizes.push_back(packet->ImageQuadwords());
    return 0;
  });
  Stub(FlushCache);
  // Bank 1 adds 64 to each block, so group 1 goes to 0x3D48 + 0x40 = 0x3D88 and its fifth ramp to
  // 0x3D8C.
  MenuTextureBankSelect = 1;
  SendMenuImageToGs(New<ColourValues>());
  ASSERT_EQ(setups.size(), 8u);
  using gs::Reg;
  EXPECT_THAT(setups[2],
              ElementsAre(Writes(Reg::kBitBltBuf, gs::BitBltBuf{.dbp = 0x3D88, .dbw = 1}),
                          Writes(Reg::kTrxPos, gs::TrxPos{}),
                          Writes(Reg::kTrxReg, gs::TrxReg{.rrw = 16, .rrh = 16}),
                          Writes(Reg::kTrxDir, gs::TrxDir{})));
  EXPECT_EQ(ValuesOf(Reg::kTrxReg, setups[3])[0], (gs::TrxReg{.rrw = 16, .rrh = 4}.Encode()));
  EXPECT_EQ(ValuesOf(Reg::kBitBltBuf, setups[3])[0],
            (gs::BitBltBuf{.dbp = 0x3D8C, .dbw = 1}.Encode()));
  // Four ramps are 16 x 16 pixels of four bytes, 1024 bytes or 64 quadwords; a fifth ramp of 16 x
  // 4 pixels is 16 quadwords.
  EXPECT_THAT(sizes, ElementsAre(64, 16, 64, 16, 64, 16, 64, 16));
}

// One upload as two stubs see it: the packet builder's stub adds the record with block and height,
// and the sender's stub then fills in the pixel address.
struct Upload {
  i32 block, height;
  u32 pixels;
};

class DirectUploads : public Ramps {
 protected:
  DirectUploads() {
    Stub(BuildImageUploadPacket, [this](Ptr<ImageUploadPacket>, i32 block, i32 width,
                                        gs::Psm format, i32 x, i32 y, i32 w, i32 h) {
      EXPECT_EQ(width, 1);
      EXPECT_EQ(format, gs::Psm::kCt32);
      EXPECT_EQ(x + y, 0);
      EXPECT_EQ(w, 16);
      uploads.push_back({block, h, 0});
      return 6;
    });
    Stub(SendImageUpload, [this](Ptr<ImageUploadPacket>, Ptr<void> pixels) {
      // Needs the builder to have run first for this upload, as back() has no meaning on an empty
      // list.
      uploads.back().pixels = pixels.address;
      // The fifth ramps go from the staging block: what it holds as each is sent.
      if (pixels == Ptr<void>(RampStagingBlock)) staged.push_back(HostBytes(pixels, 1024));
      return 0;
    });
    Stub(FlushCache);
  }
  std::vector<Upload> uploads;
  std::vector<std::vector<u8>> staged;
};

TEST_F(DirectUploads, EachGroupGoesToItsTwoBlocksInTheChosenBankAndTheSetIsKeptAsSent) {
  const Ptr<ColourValues> set = New<ColourValues>();
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold, so the copy shows
  // whether the words passed through one.
  SetColour(set, 0, 0, 16777217, -5, 100);
  for (i32 g = 0; g < 4; ++g) ColourSettings->values->groups[g].As<u32>()[15] = 0xABABABAB;
  for (const i8 bank : {0, 1}) {
    SCOPED_TRACE(bank);
    uploads.clear();
    MenuTextureBankSelect = bank;
    EXPECT_EQ(SendMenuImageToGs(set), 0);
    ASSERT_EQ(uploads.size(), 8u);
    for (i32 g = 0; g < 4; ++g) {
      // The four ramps of a group take 4 * 256 = 1024 bytes, which is why its fifth starts at that
      // offset.
      const u32 ramps = (&ColourRampBuffer[g]).address;
      EXPECT_THAT(uploads[2 * g], FieldsAre(0x3D40 + 8 * g + 64 * bank, 16, ramps));
      EXPECT_THAT(uploads[2 * g + 1], FieldsAre(0x3D44 + 8 * g + 64 * bank, 4, ramps + 1024));
    }
  }
  EXPECT_EQ(Channel(ColourRampBuffer[0]->ramps, 2)[38], 129);  // blue 100
  // Each word goes through a float: above 2^24 it comes back rounded.
  EXPECT_EQ(*ColourSettings->values->At(0, 0, 0), 16777216);
  EXPECT_EQ(*ColourSettings->values->At(0, 0, 1), -5);
  for (i32 g = 0; g < 4; ++g) {
    EXPECT_EQ(ColourSettings->values->groups[g].As<u32>()[15], 0xABABABABu);
  }
}

TEST_F(DirectUploads, TheFlushVariantPadsEachFifthRampToABlockAndQueuesATextureFlushPerGroup) {
  const Ptr<ColourValues> set = New<ColourValues>();
  // A different red in each group makes the four fifth ramps differ, so a staging block sent with
  // another group's ramp would show.
  for (i32 g = 0; g < 4; ++g) SetColour(set, g, 4, 50 * g, 0, 0);
  const Ptr<ColourRampGroup> buffer = New<ColourRampGroup>(4);
  MenuTextureBankSelect = 1;  // not looked at
  // The block offset comes from the last argument: 0x3D40 + 64 gives the 0x3D80 expected below.
  EXPECT_EQ(SendMenuImageToGsFlush(set, buffer, 64), 0);

  ASSERT_EQ(uploads.size(), 8u);
  ASSERT_EQ(staged.size(), 4u);
  for (i32 g = 0; g < 4; ++g) {
    EXPECT_THAT(uploads[2 * g], FieldsAre(0x3D80 + 8 * g, 16, (buffer + g).address));
    EXPECT_THAT(uploads[2 * g + 1],
                FieldsAre(0x3D84 + 8 * g, 16, Ptr<void>(RampStagingBlock).address));
    const std::vector<u8> ramp = HostBytes((buffer + g)->ramps + 4, 256);
    EXPECT_EQ(std::vector(staged[g].begin(), staged[g].begin() + 256), ramp) << g;
    // The three ramps' worth of padding behind the real one is black with alpha 0x80, not plain
    // zeros.
    for (u32 i = 256; i < 1024; ++i) ASSERT_EQ(staged[g][i], i % 4 == 3 ? 0x80 : 0) << i;
  }
  // Four register packets on the chain, each writing 0 to TEXFLUSH.
  EXPECT_EQ(BytesBetween(chain, MenuChain2Ptr), 4 * 64);
  for (i32 g = 0; g < 4; ++g) {
    // The low half of the first word counts 3 quadwords after the tag; with the tag itself that
    // makes the 64 bytes from one packet to the next.
    const Ptr<u32> packet = chain.As<u32>(64 * g);
    EXPECT_EQ(packet[0], 0x10000003u);
    // The last quadword holds the data in its low 64 bits and the register number in its high 64
    // bits.
    EXPECT_EQ(packet.As<u64>()[7], 0x3Fu);
    EXPECT_EQ(packet.As<u64>()[6], 0u);
  }
  EXPECT_EQ(*ColourSettings->values->At(1, 4, 0), 0);  // the shown set is not written
}

struct Queued {
  u32 pixels;
  i32 block, y;
};

class QueuedUploads : public Ramps {
 protected:
  QueuedUploads() {
    Stub(QueueImageTransfer,
         [this](Ptr<void> pixels, i32 block, i32 width, i32 format, i32 x, i32 y, i32 w, i32 h) {
           EXPECT_EQ(width, 1);
           EXPECT_EQ(format, 0);
           EXPECT_EQ(x, 0);
           EXPECT_EQ(w, 16);
           EXPECT_EQ(h, 4);
           queued.push_back({pixels.address, block, y});
         });
    // Red 10g + k names its own group and colour, so a ramp built from the wrong one can be told
    // by its value.
    for (i32 g = 0; g < 4; ++g) {
      for (i32 k = 0; k < 5; ++k) SetColour(ColourSettings->values, g, k, 10 * g + k, 0, 0);
    }
  }
  u32 RampAt(i32 g, i32 k) { return (ColourRampBuffer[g]->ramps + k).address; }
  std::vector<Queued> queued;
};

TEST_F(QueuedUploads, TheEditedColourOfOneGroupIsRebuiltInPlaceAndQueuedToItsRows) {
  struct Case {
    i32 group, index;
    i8 bank;
    i32 block, y;
  };
  // Groups count from 1 here. Group 3 is g = 2, at block 0x3D40 + 8 * 2 = 0x3D50, and its ramp 2
  // starts at row 4 * 2 = 8. Index 4 goes to the group's second block at row 0.
  for (const Case c : {Case{3, 2, 0, 0x3D50, 8}, Case{1, 4, 0, 0x3D44, 0}, Case{1, 0, 1, 0x3D80, 0},
                       Case{1, 4, 1, 0x3D84, 0}}) {
    SCOPED_TRACE(c.group * 10 + c.index);
    queued.clear();
    // 5120 bytes are all four groups of five ramps. Clearing them keeps a ramp built by the
    // previous case from passing for this one's.
    FillBlock(ColourRampBuffer, 0, 5120);
    ColourSettings->part_cursor = c.group;
    ColourSettings->colour_slot = c.index;
    MenuTextureBankSelect = c.bank;
    QueueColourRampUpload();
    const i32 g = c.group - 1;
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_THAT(queued[0], FieldsAre(RampAt(g, c.index), c.block, c.y));
    // Red 10g + k plus 30, reached at entry 38 less the rounding down.
    const i32 x = 10 * g + c.index + 30;
    EXPECT_NEAR(Channel(ColourRampBuffer[g]->ramps + c.index, 0)[38], x, 1);
    // Looks at a group other than the edited one, whose first ramp must still hold the zeros
    // written above.
    EXPECT_EQ(HostBytes(ColourRampBuffer[g == 0 ? 1 : 0]->ramps, 4), std::vector<u8>(4, 0));
  }
}

TEST_F(QueuedUploads, AllGroupsTakeGroupZerosRampInTheSameSlotInGroupOrder) {
  ColourSettings->part_cursor = 0;
  ColourSettings->colour_slot = 4;
  EXPECT_EQ(QueueColourRampUploadAll(), 0);
  ASSERT_EQ(queued.size(), 4u);
  const std::vector<u8> ramp = HostBytes(ColourRampBuffer[0]->ramps + 4, 256);
  // Group 0's colour 4 has red 4, which becomes 34 and is stored as 33. The other groups' own reds
  // would give 43, 53 and 63.
  EXPECT_EQ(Channel(ColourRampBuffer[0]->ramps + 4, 0)[38], 33);
  for (i32 g = 0; g < 4; ++g) {
    EXPECT_THAT(queued[g], FieldsAre(RampAt(g, 4), 0x3D44 + 8 * g, 0));
    EXPECT_EQ(HostBytes(ColourRampBuffer[g]->ramps + 4, 256), ramp) << g;
  }
  // The shown set keeps the other groups' colours.
  EXPECT_EQ(*ColourSettings->values->At(2, 4, 0), 24);
}

}  // namespace
}  // namespace lifted
