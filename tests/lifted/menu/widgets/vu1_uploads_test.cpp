/*
 * Checks the DMA chain words that the VU1 upload routines append: one tag quadword, one quadword
 * ending in a flush and an unpack code, then the payload. The fixture points both chain pointers
 * at fresh guest memory. An upload writes at MenuChain2Ptr and moves it on, so a test puts the
 * pointer back before the next upload and reads the result from the start of the chain.
 */
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;

class Vu1UploadTest : public GameTest {
 protected:
  Vu1UploadTest() {
    MenuChain2Ptr = chain_;
    MenuSubChain2Ptr = sub_chain_;
    for (u32 i = 0; i < 16; ++i) source_.As<u32>()[i] = 0x100 + i;
  }
  std::vector<u32> Words(u32 count) { return HostWords(chain_, count); }
  static std::vector<u32> HostWords(Ptr<void> at, u32 count) {
    std::vector<u32> words;
    for (u32 i = 0; i < count; ++i) words.push_back(at.As<u32>()[i]);
    return words;
  }

  const Ptr<void> chain_ = NewBytes(0x200);
  const Ptr<void> sub_chain_ = NewBytes(0x40);
  const Ptr<void> source_ = NewBytes(0x40);
};

TEST_F(Vu1UploadTest, EachUploadUnpacksItsQuadwordsToItsPlaceAfterAFlush) {
  struct Case {
    Fn<void(Ptr<void>, u32, i32)> upload;
    u32 tag_id;
    i32 link;
    u32 head, address, unpack, bytes;
  };
  const Case cases[] = {
      {Vu1UploadAt0, 1, 0, 0x10000005, 0, 0x6C040000, 96},
      {Vu1UploadAt4, 5, 1, 0x50000004, sub_chain_.address, 0x6C030004, 80},
      {Vu1UploadAt7, 1, 0, 0x10000002, 0, 0x6C010007, 48},
      {Vu1UploadAt8, 1, 7, 0x10000005, sub_chain_.address, 0x6C040008, 96},  // a link, on cnt
  };
  for (const Case& c : cases) {
    MenuChain2Ptr = chain_;
    // The pointer passed is 8 bytes in, yet the payload must match from source_ itself, as the
    // address is rounded down to 16 bytes.
    c.upload(source_.As<void>(8), c.tag_id, c.link);  // from the quadword below
    EXPECT_EQ(BytesBetween(chain_, MenuChain2Ptr), static_cast<i32>(c.bytes));
    EXPECT_THAT(Words(8),
                ElementsAreArray({c.head, c.address, 0u, 0u, 0u, 0u, 0x11000000u, c.unpack}));
    // Two quadwords are header: 96 / 16 - 2 leaves 4, the count in 0x6C040000.
    const u32 quadwords = c.bytes / 16 - 2;
    EXPECT_EQ(HostWords(chain_.As<void>(32), 4 * quadwords), HostWords(source_, 4 * quadwords));
  }
  EXPECT_EQ(MenuSubChain2Ptr.Load(), sub_chain_);

  MenuChain2Ptr = chain_;
  // A 5 left in the second argument register must not reach the tag, whose id stays 1.
  context.SetWord(reg::a1, 5);
  Vu1UploadAt12(source_);
  EXPECT_EQ(BytesBetween(chain_, MenuChain2Ptr), 64);
  EXPECT_THAT(Words(8),
              ElementsAreArray({0x10000003u, 0u, 0u, 0u, 0u, 0u, 0x11000000u, 0x6C02000Cu}));
}

TEST_F(Vu1UploadTest, TheModelMatrixIsItsTurnAndOffsetCarriedByItsParentAndTheView) {
  const Ptr<Matrix4> parent = New<Matrix4>();
  for (i32 i = 0; i < 4; ++i) {
    parent->rows[i]->lanes[i] = GuestFloat(i < 3 ? 2 : 1);
    MenuViewProjectionMatrix->rows[i]->lanes[i] = GuestFloat(i < 3 ? 3 : 1);
  }
  // With no turn only the scales act: 2 * 3 = 6 on the diagonal, and the offset 1, 2, 3 becomes 6,
  // 12, 18.
  UploadModelViewMatrix(NewVector(0, 0, 0), NewVector(1, 2, 3), parent, 5, 1);
  EXPECT_EQ(chain_.As<u32>()[0], 0x50000005u);
  EXPECT_EQ(chain_.As<u32>()[1], sub_chain_.address);
  EXPECT_EQ(HostFloats(chain_.As<void>(32), 16),
            std::vector<float>({6, 0, 0, 0, 0, 6, 0, 0, 0, 0, 6, 0, 6, 12, 18, 1}));
}

}  // namespace
}  // namespace lifted
