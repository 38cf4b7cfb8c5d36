// A game saved to a card folder through the host's memory-card server and loaded back: the
// memory-card screens' image of profile record 2, written and read by the game's card layer in its
// checked format. A damaged save is refused, and the save before it stays whole.
#include <filesystem>
#include <vector>

#include "lifted/flow/memory/save_image.h"
#include "lifted/menu/screen_s/routines.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/system/saves/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

inline constexpr u32 kImageBytes = 0x8D40;

class CardRoundTrip : public RuntimeTest {
 protected:
  CardRoundTrip() {
    const u32 steps[] = {0x2B02A0, 0x2B02C8, 0x2B02A4, 0x2B02C8, 0x2B02A4, 0x2B02F0};
    for (u32 i = 0; i < 6; ++i) CardQuerySteps[i] = steps[i];
    Stub(GetSoundState);  // No sound set up: the volumes are not sent.
  }

  // Serves the request that `accepted` started until it ends.
  static i32 Serve(i32 accepted) {
    if (accepted != 0) return accepted;
    i32 result = 0;
    for (i32 ticks = 0; (result = McRequestService()) > 0; ++ticks) {
      if (ticks == 20000) return 999;
    }
    return result;
  }

  // The game in progress: profile record 2 and player 0's data.
  static void FillGame(u32 seed) {
    const Ptr<u8> profile = PlayerProfiles[2].As<u8>();
    for (i32 i = 0; i < 0x320; ++i) profile[i] = static_cast<u8>(i * 3 + seed);
    for (i32 r = 0; r < 14; ++r) PlayerProfiles[2]->options->button_actions[r] = 13 - r;
    const Ptr<PlayerDataRecord> data = PlayerData[0];
    for (i32 i = 0; i < 0x4420; ++i) data->head[i] = static_cast<u8>(i + seed);
    for (i32 k = 0; k < 3; ++k) {
      for (i32 c = 0; c < 15; ++c) data->class_file_rows[k][c] = (c * 4 + k + seed) % 64;
    }
    for (i32 i = 0; i < 0xC00; ++i) data->blocks.As<u8>()[i] = static_cast<u8>(i * 5 + seed);
    data->flag = 2;
  }

  static std::vector<u8> Game() {
    std::vector<u8> game = HostBytes(PlayerProfiles[2], 0x320);
    for (const std::vector<u8>& part :
         {HostBytes(PlayerData[0]->head, 0x4420), HostBytes(PlayerData[0]->parts.As<u8>(), 0xB4),
          HostBytes(PlayerData[0]->blocks.As<u8>(), 0xC00)}) {
      game.insert(game.end(), part.begin(), part.end());
    }
    return game;
  }

  const Ptr<PlayerSaveImage> image = NewBytes(kImageBytes).As<PlayerSaveImage>();
  const Ptr<PlayerSaveImage> loaded = NewBytes(kImageBytes + 0x100).As<PlayerSaveImage>();
  const Ptr<char> directory = NewString("/BASAVE"), path = NewString("/BASAVE/S00");
};

TEST_F(CardRoundTrip, TheGatheredGameIsWrittenToTheFolderAndLoadsBackAsItWas) {
  FillGame(1);
  MenuWordOfPlayer0 = 0x2FFFE;
  std::vector<u8> saved;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    GatherSaveImageRecord2(image);
    saved = Game();
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, image, kImageBytes)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageWritten);

    FillGame(77);
    MenuWordOfPlayer0 = 5;
    EXPECT_EQ(Serve(StartFileReadA(0, 0, path, loaded, kImageBytes + 0x100)), 0);
    EXPECT_EQ(GetRequestMessage(), kMcMessageRead);
    EXPECT_EQ(ApplySaveImageRecord2(loaded), 0);
  });
  EXPECT_TRUE(std::filesystem::exists(card / "BASAVE/S00"));
  EXPECT_GT(test::ReadBytes(card / "BASAVE/S00").size(), kImageBytes);
  EXPECT_TRUE(Game() == saved);
  // The menus' word went through the save as its low half, and came back sign-extended.
  EXPECT_EQ(PlayerProfiles[2]->menu_word, -2);
  EXPECT_EQ(MenuWordOfPlayer0, -2);
  EXPECT_EQ(PlayerMenuWords[0], -2);
}

TEST_F(CardRoundTrip, ADamagedOrUnfittingSaveIsRefusedAndTheEarlierSaveStaysWhole) {
  FillGame(3);
  std::vector<i32> outcomes;
  std::vector<u8> earlier, game;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    EXPECT_EQ(Serve(StartCardCheck(0, 0)), 0);
    EXPECT_EQ(Serve(StartMakeDirectory(0, 0, directory)), 0);
    GatherSaveImageRecord2(image);
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, path, image, kImageBytes)), 0);
    earlier = test::ReadBytes(card / "BASAVE/S00");
    // A copy with one byte changed on the card, and a save whose parts were changed before it
    // was written.
    std::vector<u8> damaged = earlier;
    damaged[5000] ^= 0x40;
    card.Write("BASAVE/S01", damaged);
    image->entries[1]->part.As<i32>()[4] = 64;
    EXPECT_EQ(Serve(StartFileWriteA(0, 0, NewString("/BASAVE/S02"), image, kImageBytes)), 0);
    FillGame(9);
    game = Game();
    outcomes.push_back(Serve(StartFileReadA(0, 0, NewString("/BASAVE/S01"), loaded, 0x9000)));
    outcomes.push_back(Serve(StartFileReadA(0, 0, NewString("/BASAVE/S02"), loaded, 0x9000)));
    outcomes.push_back(ApplySaveImageRecord2(loaded));
  });
  EXPECT_THAT(outcomes, testing::ElementsAre(-100, 0, -1));
  EXPECT_TRUE(Game() == game);
  EXPECT_EQ(test::ReadBytes(card / "BASAVE/S00"), earlier);
}

TEST_F(CardRoundTrip, WithoutACardTheWriteIsRefused) {
  options.memcard.clear();
  i32 outcome = 0;
  Run([&] {
    ASSERT_EQ(McLayerInit(), 0);
    Serve(StartCardCheck(0, 0));
    GatherSaveImageRecord2(image);
    outcome = Serve(StartFileWriteA(0, 0, path, image, kImageBytes));
  });
  EXPECT_LT(outcome, 0);
}

}  // namespace
}  // namespace lifted
