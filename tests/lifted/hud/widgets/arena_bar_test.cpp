// "ARENA BAR": the other player's items as rows and figure icons, in both styles, with the
// options that switch each part off, and the label strips of each kind of battle.
#include "lifted/hud/markers/records.h"
#include "lifted/hud/widgets/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/textures/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Lowercase with no prefix, so a strip at 0x7F00 reads "7f00" in the expected lines.
std::string Hex(i32 value) {
  std::ostringstream out;
  out << std::hex << value;
  return out.str();
}

// Each stub appends one line of text to a single list, so the tests check the order of calls
// across different routines as well as their arguments. The default scene is player 0 looking at
// player 1, who carries three items with the second one selected.
class ArenaBar : public GameTest {
 protected:
  ArenaBar() {
    PlantString(Ptr<char>(0x4D9448), "%d");
    // Each colour source gets a red of its own, so the number after "r" in a line names the
    // source: 1 alert, 2 primary, 3 secondary, 42 the drawing player's HUD colour.
    HudAlertColour->r = 1;
    HudPrimaryColour->r = 2;
    HudSecondaryColour->r = 3;
    HudColourTable[2]->r = 42;
    PlayerProfiles[0]->hud_colour = 2;
    PlayerProfiles[1]->hud_colour = 5;
    // The stub for HudSetTexture takes the 100 off again, so "tex3" means entry 3 of
    // HudTextureWords.
    for (i32 k = 0; k < 6; ++k) HudTextureWords[k] = u64(100 + k);
    Stub(HudPacketBegin, [this] { drawn.push_back("begin"); });
    Stub(HudPacketFlush, [this] { drawn.push_back("flush"); });
    Stub(HudSetTexture, [this](u64 word) { drawn.push_back("tex" + std::to_string(word - 100)); });
    // The five arguments are run together without separators: "alpha 01010" is 0, 1, 0, 1 and 0.
    Stub(HudSetAlpha, [this](u64 a, i32 b, i32 c, i32 d, u64 fix) {
      drawn.push_back("alpha " + std::to_string(a) + std::to_string(b) + std::to_string(c) +
                      std::to_string(d) + std::to_string(fix));
    });
    // The texture word is left out of the line, and the coordinates are cut to whole numbers to
    // keep the lines short.
    Stub(HudDrawGlyph,
         [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> colour, F32 u, F32 v) {
           drawn.push_back("glyph " + Box(x, y, w, h) + " " + std::to_string(Trunc(u)) + "," +
                           std::to_string(Trunc(v)) + " r" + std::to_string(colour->r));
         });
    Stub(HudDrawScaledSprite, [this](i32 x, i32 y, i32 w, i32 h, u64, Ptr<FlatColourWords> colour,
                                     F32 u0, F32 v0, F32 u1, F32 v1) {
      drawn.push_back("scaled " + Box(x, y, w, h) + " " + std::to_string(Trunc(u0)) + "," +
                      std::to_string(Trunc(v0)) + "-" + std::to_string(Trunc(u1)) + "," +
                      std::to_string(Trunc(v1)) + " r" + std::to_string(colour->r));
    });
    // The band is printed in decimal. 65541 is 0x10005, whose low half is 4 plus the item index 1.
    Stub(HudDrawStrip, [this](Ptr<FlatColourWords> colour, Ptr<HudOrigin> at, u32 band) {
      drawn.push_back("strip" + std::to_string(band) + " r" + std::to_string(colour->r) + " " +
                      Hex(at->x) + "," + Hex(at->y));
    });
    // The bar is expected to draw its figures through entry 4 of the table. The address is made
    // up, and the stub below answers at it.
    HudTextDrawerTable[4] = HudTextDrawer(0xF3400);
    Stub(HudTextDrawer(0xF3400),
         [this](Ptr<FlatColourWords> colour, Ptr<HudTextPosition> at, Ptr<char> text) {
           drawn.push_back(HostString(text) + "@" + std::to_string(at->x) + "," +
                           std::to_string(at->y) + " r" + std::to_string(colour->r));
         });
    element->enabled = 1;
    element->x = 232;
    element->y = 340;
    CurrentPlayer = 0;
    GameModeFlags->mode = GameMode::kMission;
    GameModeFlags->local_player = 0;
    // Bit 8 turns on the rows with their frame and bit 1 the icons with theirs, so both parts are
    // drawn by default.
    PlayerProfiles[0]->unlocked_flags = 8 | 1;
    other->spec->weapon_slot_count = 3;
    // The walk starts at the selected slot and wraps round, so the three items are drawn in the
    // order 1, 2, 0.
    other->selected_weapon_slot = 1;
    // The three items cover the cases of a row and its icons: kind 4 has two icons, kind 0 has one
    // and is spent, and kind 7 has none.
    Item(1, 4, 5);
    Item(2, 0, 0);
    Item(0, 7, 2);
  }

  static std::string Box(i32 x, i32 y, i32 w, i32 h) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h);
  }
  void Item(i32 i, u8 kind, u16 left) {
    const Ptr<WeaponItem> item = other->spec->weapon_items[i];
    item->kind = kind;
    item->ammunition = left;
  }

  const Ptr<HudElementRecord> element = HudElementTable[30];
  // Record 1, because the bar shows the opponent of the drawing player and CurrentPlayer is 0.
  const Ptr<MachineRecord> other = PlayerRecords[1];
  std::vector<std::string> drawn;
};

TEST_F(ArenaBar, NothingIsSentWhenOffOrWithoutItems) {
  element->enabled = 0;
  HudArenaBar(element);
  element->enabled = 1;
  other->spec->weapon_slot_count = 0;
  HudArenaBar(element);
  EXPECT_THAT(drawn, IsEmpty());
  // The bar returns before it copies the player's colour into the element, so the first value is
  // still 0.
  EXPECT_EQ(element->values[0], 0);
}

TEST_F(ArenaBar, TheStyledLookDrawsEachItemsRowThenItsIconsInPacketsOfTheirOwn) {
  HudSheetSelector = 1;
  HudArenaBar(element);
  // Both frames come first, in two packets. Then each item gets its strip and count followed by
  // its icons, each icon in a packet of its own. The rows are 12 lines apart: the text moves from
  // 384 to 396 to 408, and the strips move by 0x60, which is 12 * 8. Selected gives primary, spent
  // gives alert, and the remaining item gives secondary.
  EXPECT_THAT(drawn, ElementsAreArray<std::string>({
                         "begin",
                         "alpha 01010",
                         "tex1",
                         "glyph 272,380,24,52 228,0 r42",
                         "scaled 296,380,120,52 232,0-251,52 r42",
                         "glyph 416,380,4,52 232,0 r42",
                         "glyph 420,380,24,52 232,0 r42",
                         "glyph 200,356,28,76 176,180 r42",
                         "glyph 228,356,16,76 188,180 r42",
                         "glyph 244,356,8,76 188,180 r42",
                         "glyph 252,356,24,76 188,180 r42",
                         "flush",
                         "begin",
                         "tex0",
                         "glyph 216,365,50,60 206,0 r42",
                         "flush",
                         // the selected item 1, of kind 4: two icons
                         "strip65541 r2 7f00,8480",
                         "5@408,384 r2",
                         "begin",
                         "glyph 249,363,8,6 248,196 r2",
                         "flush",
                         "begin",
                         "glyph 225,363,8,6 248,196 r2",
                         "flush",
                         // item 2, spent, of kind 0
                         "strip65542 r1 7f00,84e0",
                         "0@408,396 r1",
                         "begin",
                         "glyph 208,388,12,40 204,64 r1",
                         "flush",
                         // item 0, of kind 7: a row but no icon
                         "strip65540 r3 7f00,8540",
                         "2@408,408 r3",
                     }));
  // Drawing leaves the player's HUD colour, red 42, in the element's own values.
  EXPECT_EQ(element->values[0], 42);
}

TEST_F(ArenaBar, ThePlainLookDrawsAllRowsThenEveryIconTakenAwayInGreyAndAddedInColour) {
  HudSheetSelector = 0;
  HudArenaBar(element);
  // One packet holds both frames here, and one more holds all the icons. Each icon is drawn twice
  // at the same place: "alpha 20010" subtracts it in grey 128 from what is on screen, then "alpha
  // 02010" adds it in the item's colour. The order matters, since the grey pass makes room for the
  // colour that the second pass adds.
  EXPECT_THAT(drawn, ElementsAreArray<std::string>({
                         "begin",
                         "alpha 01010",
                         "tex3",
                         "glyph 260,380,48,52 48,104 r42",
                         "glyph 308,380,32,52 64,104 r42",
                         "glyph 340,380,32,52 64,104 r42",
                         "glyph 372,380,32,52 64,104 r42",
                         "glyph 404,380,40,52 64,104 r42",
                         "tex0",
                         "glyph 208,354,28,28 216,196 r42",
                         "glyph 248,354,28,28 216,196 r42",
                         "glyph 228,376,28,28 216,196 r42",
                         "glyph 208,398,28,28 216,196 r42",
                         "flush",
                         "strip65541 r2 7f00,8480",
                         "5@408,384 r2",
                         "strip65542 r1 7f00,84e0",
                         "0@408,396 r1",
                         "strip65540 r3 7f00,8540",
                         "2@408,408 r3",
                         "begin",
                         "tex1",
                         "alpha 20010",
                         "glyph 252,358,20,20 0,128 r128",
                         "alpha 02010",
                         "glyph 252,358,20,20 0,128 r2",
                         "alpha 20010",
                         "glyph 212,358,20,20 20,128 r128",
                         "alpha 02010",
                         "glyph 212,358,20,20 20,128 r2",
                         "alpha 20010",
                         "glyph 212,402,20,20 20,148 r128",
                         "alpha 02010",
                         "glyph 212,402,20,20 20,148 r1",
                         "flush",
                     }));
}

TEST_F(ArenaBar, EachOptionSwitchesItsPartOffAlone) {
  // The options are the unlocked_flags of the player who owns the setting: 8 for the rows, 1 for
  // the icons, 0 for neither.
  struct Case {
    i32 style;
    u32 options;
    std::vector<std::string> drawn;
  };
  // With both parts off the packets are still opened and flushed with their texture set, two in
  // style 1 and one in style 0. With the icons alone, an item keeps its own icon position although
  // no rows are drawn.
  const Case cases[] = {
      {1, 0, {"begin", "alpha 01010", "tex1", "flush", "begin", "tex0", "flush"}},
      {0, 0, {"begin", "alpha 01010", "tex3", "flush"}},
      {0,
       8,
       {"begin", "alpha 01010", "tex3", "glyph 260,380,48,52 48,104 r42",
        "glyph 308,380,32,52 64,104 r42", "glyph 340,380,32,52 64,104 r42",
        "glyph 372,380,32,52 64,104 r42", "glyph 404,380,40,52 64,104 r42", "flush",
        "strip65541 r2 7f00,8480", "5@408,384 r2", "strip65542 r1 7f00,84e0", "0@408,396 r1",
        "strip65540 r3 7f00,8540", "2@408,408 r3"}},
      {1,
       1,
       {"begin",
        "alpha 01010",
        "tex1",
        "glyph 200,356,28,76 176,180 r42",
        "glyph 228,356,16,76 188,180 r42",
        "glyph 244,356,8,76 188,180 r42",
        "glyph 252,356,24,76 188,180 r42",
        "flush",
        "begin",
        "tex0",
        "glyph 216,365,50,60 206,0 r42",
        "flush",
        "begin",
        "glyph 249,363,8,6 248,196 r2",
        "flush",
        "begin",
        "glyph 225,363,8,6 248,196 r2",
        "flush",
        "begin",
        "glyph 208,388,12,40 204,64 r1",
        "flush"}},
  };
  // The options are the profile's of the player that the mode names, not the HUD's player.
  GameModeFlags->local_player = 1;
  // Player 0 has both parts switched on as a decoy. If the bar read the options from the HUD's
  // player, each case would draw everything. The frame colour does come from player 0, which is
  // why it stays r42.
  PlayerProfiles[0]->unlocked_flags = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style * 100 + c.options);
    HudSheetSelector = c.style;
    PlayerProfiles[1]->unlocked_flags = c.options;
    // The list grows with each call, so it is emptied before each case.
    drawn.clear();
    HudArenaBar(element);
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(ArenaBar, TheStripsAndTheItemsFollowTheBattleAndThePlayers) {
  // The strip is the low half of the band for item 0: 4 in one set of strips and 0 in the other.
  struct Case {
    i32 player;
    GameMode mode;
    i32 local;
    u32 strip;  // of item 0, in the first row
  };
  // In the mission and split cases the strip follows the drawing player, 4 for player 0 and 0 for
  // player 1, and the split case has local 1 without that making a difference. In the network and
  // link cases it is 4 when the drawing player is the local one: player 0 with local 0 gives 4,
  // and with local 1 gives 0.
  const Case cases[] = {
      {0, GameMode::kMission, 0, 4},       {1, GameMode::kMission, 0, 0},
      {1, GameMode::kSplitVersus, 1, 0},   {0, GameMode::kNetworkVersus, 0, 4},
      {0, GameMode::kNetworkVersus, 1, 0}, {1, GameMode::kLinkVersus, 1, 4},
  };
  HudSheetSelector = 0;
  // Rows without icons, which keeps the list short. Both profiles are set because the cases change
  // the player whose options are read.
  PlayerProfiles[0]->unlocked_flags = 8;
  PlayerProfiles[1]->unlocked_flags = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player * 100 + static_cast<i32>(c.mode) * 10 + c.local);
    CurrentPlayer = c.player;
    GameModeFlags->mode = c.mode;
    GameModeFlags->local_player = c.local;
    const Ptr<MachineRecord> shown = PlayerRecords[c.player == 0 ? 1 : 0];
    shown->spec->weapon_slot_count = 2;
    // A slot number past the count is wrapped into range, not refused, so the walk starts at item
    // 1 and then reaches item 0.
    shown->selected_weapon_slot = 7;  // 7 mod 2: item 1 first
    shown->spec->weapon_items[0]->kind = 1;
    shown->spec->weapon_items[1]->kind = 5;  // the selected one is left out without a gap
    shown->spec->weapon_items[0]->ammunition = 9;
    drawn.clear();
    HudArenaBar(element);
    // Nine lines for the frame (begin, alpha, texture, five glyphs, flush), then a strip and a
    // count for the single item shown. That puts the strip at index 9 and the count at index 10.
    ASSERT_EQ(drawn.size(), 11u);
    EXPECT_EQ(drawn[9], "strip" + std::to_string(0x10000 + c.strip) + " r3 7f00,8480");
    EXPECT_EQ(drawn[10], "9@408,384 r3");  // not the selected item: the secondary colour
  }
}

}  // namespace
}  // namespace lifted
