#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifted/menu/graphics/routines.h"
#include "lifted/menu/loading/routines.h"
#include "lifted/menu/modes/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/files/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

constexpr u32 kHeap = 0x00C00000;

class MenuPacksTest : public GameTest {
 protected:
  MenuPacksTest() {
    // Pack 3100 has its palette image as entry 4; pack 3104 has three images.
    Stub(LoadMenuFile, [](i32 file, Ptr<void> to) {
      if (file == 3100) {
        const Ptr<DataPack> pack = to.As<DataPack>();
        pack->count = 5;
        pack->entries[4]->offset = 0x100;
        *to.As<u32>(0x104) = 0x40;  // The palette, after 0x40 bytes of pixels.
      }
      return 0;
    });
    Stub(LoadDiscFile, [](i32, Ptr<void> to, u32, i32) {
      to.As<DataPack>()->count = 3;
      return 0;
    });
    StubAllBut(LoadMenuPacks, PackEntryCount, PackEntryAddress);
  }

  void Run(i32 mode) {
    MenuMode = mode;
    MenuHeapPointer = Ptr<u8>(kHeap);
    MenuHeapData3105 = Ptr<void>(0x1234);
    LoadMenuPacks();
  }
};

TEST_F(MenuPacksTest, EachModeLoadsItsPacksAndReservesBothRegions) {
  struct Case {
    i32 mode;
    std::vector<std::string> calls;
    bool data_3105;
  };
  const Case cases[] = {
      {2, {"LoadMenuFile", "LoadMenuImages"}, true},
      {7, {"LoadMenuFile", "LoadMenuImages", "QueueImageTransfer"}, false},
      {9, {"LoadMenuFile", "LoadMenuFile", "LoadMenuImages", "QueueImageTransfer"}, true},
      {8,
       {"LoadMenuFile", "LoadMenuFile", "LoadMenuImages", "LoadDiscFile", "FlushCache",
        "UploadMenuTexture", "UploadMenuTexture", "UploadMenuTexture", "QueueImageTransfer"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ForgetStubCalls();
    Run(c.mode);
    std::vector<std::string> names = StubCallNames();
    std::erase_if(names, [](const std::string& n) { return n.starts_with("PackEntry"); });
    EXPECT_EQ(names, c.calls);
    EXPECT_EQ(MenuDataPack.Load().address, kHeap);
    EXPECT_EQ(MenuHeapPointer.Load().address, kHeap + 0x1A9000);
    EXPECT_EQ(MenuHeapData3105.Load().address, c.data_3105 ? kHeap + 0x177000 : 0x1234u);
  }
}

TEST_F(MenuPacksTest, TheImagesGoAboveTheRegionsAndThePaletteToItsBlock) {
  const auto& images = Stub(LoadMenuImages);
  const auto& uploads = Stub(UploadMenuTexture);
  const auto& transfers = Stub(QueueImageTransfer);
  StubAllBut(LoadMenuPacks, PackEntryCount, PackEntryAddress);
  Run(4);
  EXPECT_THAT(images, ElementsAre(FieldsAre(3106, Ptr<void>(kHeap + 0x1A9000), 0)));
  ASSERT_EQ(uploads.size(), 3u);
  EXPECT_THAT(uploads[2],
              FieldsAre(PackEntryAddress(Ptr<DataPack>(kHeap + 0x1A9000), 2), 0u, 1u, 0u, 0u));
  EXPECT_THAT(transfers, ElementsAre(FieldsAre(Ptr<void>(kHeap + 0x100 + 0x20 + 0x40), 0x3C85u, 1u,
                                               0u, 0, 0, 8, 2)));
}

}  // namespace
}  // namespace lifted
