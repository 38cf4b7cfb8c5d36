// The packet walk on packets as the game builds them, read back where the GS would read them.
#include <gmock/gmock.h>

#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/geometry.h"
#include "lifted/kit/packet.h"
#include "runtime/core/bus.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"

namespace gv2 {
namespace {

using lifted::PackedTag;
using lifted::PacketWriter;
using lifted::Ptr;
namespace gs = ps2host::gs;
using gs::GifReg;
using gs::Reg;

constexpr u32 kPacket = 0x70000000;
constexpr AspectScale k16By9{0.75f, 1.0f, true};
constexpr AspectScale kSquare{1.0f, 0.75f, true};  // a 1:1 picture
constexpr u32 kMissionHud = 0x00116628;
constexpr u32 kRadar = 0x001173F8;

// A screen pixel as a GS coordinate with the game's offset.
constexpr u32 X(double pixel) { return static_cast<u32>(0x6C00 + pixel * 16); }
// Both offsets put the middle of a 640 x 224 picture at 0x8000: 0x7900 + 112 x 16 here, and 0x6C00
// + 320 x 16 for X. Coordinates count sixteenths of a pixel.
constexpr u32 Y(double pixel) { return static_cast<u32>(0x7900 + pixel * 16); }

u32 Word(u32 address) { return static_cast<u32>(ps2host::GetBus().Read(address, 4)); }

class GifRewrite : public lifted::GameTest {
 protected:
  GifRewrite() {
    ps2host::Settings::Load(directory_ / "pc_settings.ini");
    // True selects the corner layout, which the cases without a setting of their own rely on.
    RefreshHudLayoutProvider(true);
    VifMenuFrameCapture() = {};
  }

  // A sprite of two PACKED vertices, with its quadwords' addresses for reading back.
  struct Sprite {
    u32 first;  // the first vertex's XYZ2 quadword
    u32 second;
  };
  // Appends a tag and two vertices of two quadwords each, colour then position. The cursor is read
  // just before each position, so the returned addresses point at the coordinates. The textured
  // flag matters for sprites that fill the screen, which are treated differently with and without
  // a texture.
  Sprite AddSprite(double x0, double y0, double x1, double y1, bool textured = false) {
    packet_.Gif(PackedTag(2, {GifReg::kRgbaq, GifReg::kXyz2},
                          gs::Prim{.type = gs::PrimType::kSprite, .tme = textured}));
    packet_.Rgba(1, 2, 3, 0x80);
    const u32 first = packet_.cursor().address;
    packet_.Position(X(x0), Y(y0), 0);
    packet_.Rgba(1, 2, 3, 0x80);
    const u32 second = packet_.cursor().address;
    packet_.Position(X(x1), Y(y1), 0);
    return {first, second};
  }

  // Rewrites in place through a host pointer to the guest memory, so that Word, XAt and YAt see
  // the result. It covers the packet from its start up to the last quadword written; calling it
  // twice on one packet would scale the earlier sprites again.
  void Rewrite(const DrawScope& scope, const AspectScale& scale = k16By9, bool clamp = false,
               bool uv = false) {
    const u32 words = packet_.Quadwords() * 4;
    auto* host = reinterpret_cast<u32*>(ps2host::GetBus().Translate(kPacket, words * 4));
    RewriteGifPacket(host, words, scale, scope, true, clamp, uv);
  }

  // In pixels of the picture.
  static double XAt(u32 vertex) {
    // Undoes X(). This and YAt fit only the PACKED layout, where X and Y have a word each; a
    // register list holds both in one word.
    return (static_cast<i32>(Word(vertex) & 0xFFFF) - 0x6C00) / 16.0;
  }
  static double YAt(u32 vertex) {
    return (static_cast<i32>(Word(vertex + 4) & 0xFFFF) - 0x7900) / 16.0;
  }

  const test::ScratchDirectory directory_;
  PacketWriter packet_{Ptr<void>(kPacket)};
};

TEST_F(GifRewrite, AnchorsAnElementByItsLayout) {
  struct Case {
    const char* name;
    u32 owner, site;
    const char* anchor;
    const char* setting;  // for the element's own key, or nullptr
    AspectScale scale;
    double x0, y0, x1, y1;      // as the game draws it
    double ex0, ey0, ex1, ey1;  // as the GS gets it
  };
  // An anchor is the point that stays put while distances from it shrink. Right: 640 - 40 x 0.75 =
  // 610. Left: 10 x 0.75 = 7.5. Centre: 320 - 20 x 0.75 = 305. In the tall picture the same holds
  // for rows: from the top 10 becomes 7.5, from the bottom 224 - 24 x 0.75 = 206, and about the
  // middle row 112 + 88 x 0.75 = 178.
  const Case cases[] = {
      {"radar, right by the corners", kMissionHud, kRadar, "TR", nullptr, k16By9,  //
       600, 10, 630, 40, 610, 10, 632.5, 40},
      {"AP, left by the corners", kMissionHud, 0x00117830, "TL", nullptr, k16By9,  //
       10, 10, 40, 20, 7.5, 10, 30, 20},
      {"timer, centred", kMissionHud, 0x00119598, "TC", nullptr, k16By9,  //
       300, 0, 340, 8, 305, 0, 335, 8},
      {"an element's own setting", 0x00116998, 0x00119598, "TC", "left", k16By9,  //
       300, 0, 340, 8, 225, 0, 255, 8},
      {"stretch leaves it wide", kMissionHud, kRadar, "TR", "stretch", k16By9,  //
       600, 10, 630, 40, 600, 10, 630, 40},
      {"top of a tall picture", kMissionHud, 0x00117830, "TL", nullptr, kSquare,  //
       10, 10, 40, 30, 10, 7.5, 40, 22.5},
      {"bottom of a tall picture", kMissionHud, 0x0011C9F0, "BL", nullptr, kSquare,  //
       10, 200, 40, 220, 10, 206, 40, 221},
      {"other owners stay about the middle row", 0x001A16D0, 0x001A0BF0, "BC", nullptr, kSquare,
       300, 200, 340, 220, 300, 178, 340, 193},
  };
  for (const Case& c : cases) {
    packet_ = PacketWriter(Ptr<void>(kPacket));
    const HudElementKey key = MakeHudElementKey(c.owner, c.site, c.anchor);
    // A setting stays for the cases after it, so the radar's "stretch" row has to come after the
    // row that tests the radar without one.
    if (c.setting != nullptr) ps2host::Settings::SetUnsaved(HudAnchorKey(key), c.setting);
    // Anchors are cached by the lookup, so a setting changed behind it needs the cache emptied to
    // be seen.
    ClearHudAnchorCache();
    const Sprite sprite = AddSprite(c.x0, c.y0, c.x1, c.y1);
    Rewrite(MakeDrawScope(DrawScope::kAnchored, c.owner, c.site, c.anchor), c.scale);
    EXPECT_THAT((std::vector<double>{XAt(sprite.first), YAt(sprite.first), XAt(sprite.second),
                                     YAt(sprite.second)}),
                testing::ElementsAre(c.ex0, c.ey0, c.ex1, c.ey1))
        << c.name;
  }
}

TEST_F(GifRewrite, TakesAnUnknownPlaceFromWhereTheGroupIsDrawn) {
  // Only the top right element of this owner is anchored right.
  ps2host::Settings::SetUnsaved("hud.000100.000200.TR", "right");
  GetHudEditorState() = {.open = 1};
  const Sprite sprite = AddSprite(590, 10, 610, 30);  // centred on (600, 20)
  Rewrite(MakeDrawScope(DrawScope::kAnchored, 0x100, 0x200, "??"));
  EXPECT_EQ(XAt(sprite.first), 602.5);
  EXPECT_EQ(XAt(sprite.second), 617.5);
  // The HUD editor lists the element by the place it was found at.
  ASSERT_EQ(GetHudEditorState().last_seen.size(), 1u);
  EXPECT_EQ(HudAnchorKey(GetHudEditorState().last_seen.begin()->first), "hud.000100.000200.TR");
  // The editor state is not part of the fixture, so the test puts it back itself.
  GetHudEditorState() = {};
}

TEST_F(GifRewrite, LeavesFullScreenLayersAndOtherTargetsAlone) {
  const DrawScope hud = MakeDrawScope(DrawScope::kAnchored, kMissionHud, 0x00119598, "TC");
  const DrawScope pause = MakeDrawScope(DrawScope::kAnchored, 0x00103ED8, 0x001045B8, "MC");
  struct Case {
    const char* name;
    // Held by reference, so the scopes are named objects that outlive the table.
    const DrawScope& scope;
    bool textured;
    double ex1;
  };
  // Each sprite covers the whole 640 x 224 picture. Without a texture it has to keep its width, or
  // the sides of a wide picture would stay uncovered. With a texture the scope decides: behind the
  // pause menu it stays full, in the HUD it shrinks to 320 + 320 x 0.75 = 560.
  const Case cases[] = {
      {"a fade", hud, false, 640},
      {"a picture behind the pause menu", pause, true, 640},
      {"a picture in the HUD", hud, true, 560},
  };
  for (const Case& c : cases) {
    packet_ = PacketWriter(Ptr<void>(kPacket));
    const Sprite sprite = AddSprite(0, 0, 640, 224, c.textured);
    Rewrite(c.scope);
    EXPECT_EQ(XAt(sprite.second), c.ex1) << c.name;
  }

  // Drawn into a 256 x 256 target rather than the screen.
  packet_ = PacketWriter(Ptr<void>(kPacket));
  // 0x7800 is 128 pixels short of 0x8000, half the width of this target. Scaling about the
  // screen's middle would move the first corner from 10 to 87.5.
  packet_.Registers({{Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x7800, .ofy = 0x7800}}});
  const Sprite target = AddSprite(10, 10, 50, 50);
  Rewrite(hud);
  EXPECT_EQ(XAt(target.first), 10);
  EXPECT_EQ(XAt(target.second), 50);
}

TEST_F(GifRewrite, ScalesReticlesAboutTheirTargetOrTheirOwnCentre) {
  // Three vertices, no target: the pair shrinks about its centre and the odd one stays.
  packet_.Gif(PackedTag(3, {GifReg::kXyz2}, gs::Prim{.type = gs::PrimType::kSprite}));
  const u32 first = packet_.cursor().address;
  packet_.Position(X(100), Y(50), 0);
  packet_.Position(X(140), Y(90), 0);
  const u32 third = packet_.cursor().address;
  packet_.Position(X(300), Y(50), 0);
  // No pivot is set, so the pair's own centre serves: 120 - 20 x 0.75 = 105 and 120 + 15 = 135.
  // The third vertex has no partner to form a sprite with.
  Rewrite(MakeDrawScope(DrawScope::kReticle, 0, 0, "??"));
  EXPECT_EQ(XAt(first), 105);
  EXPECT_EQ(XAt(first + 16), 135);
  EXPECT_EQ(YAt(first), 50);
  EXPECT_EQ(XAt(third), 300);

  // About a captured target point.
  packet_ = PacketWriter(Ptr<void>(kPacket));
  const Sprite sprite = AddSprite(100, 50, 140, 90);
  DrawScope aimed = MakeDrawScope(DrawScope::kReticle, 0, 0, "??");
  // The pivot is given in GS coordinates, not pixels, and replaces the sprite's own centre: 200 -
  // 100 x 0.75 = 125 and 200 - 60 x 0.75 = 155.
  aimed.pivot_valid = 1;
  aimed.pivot_x = static_cast<i32>(X(200));
  aimed.pivot_y = static_cast<i32>(Y(70));
  Rewrite(aimed);
  EXPECT_EQ(XAt(sprite.first), 125);
  EXPECT_EQ(XAt(sprite.second), 155);
}

TEST_F(GifRewrite, ClampsCoordinatesToTheGsRange) {
  packet_.Gif(PackedTag(2, {GifReg::kXyz2}, gs::Prim{.type = gs::PrimType::kSprite}));
  const u32 first = packet_.cursor().address;
  packet_.Position(0x1000, 0x7900, 0);
  packet_.Position(0xF000, 0x8000, 0);
  // Doubling about 0x8000 sends 0x1000 to -0x6000 and 0xF000 to 0x16000. Cut to 16 bits these
  // would wrap to 0xA000 and 0x6000, back inside the range, so they have to stop at its ends
  // instead.
  Rewrite(MakeDrawScope(DrawScope::kAnchored, 0x100, 0x200, "MC"), {2.0f, 1.0f, true});
  EXPECT_EQ(Word(first) & 0xFFFF, 0u);
  EXPECT_EQ(Word(first + 16) & 0xFFFF, 0xFFFFu);
}

TEST_F(GifRewrite, KeepsTheTitleScreensHiddenPartsOutOfView) {
  // Rows below the picture stay out of it in a tall picture; the others move to the middle.
  const Sprite below = AddSprite(0, 230, 100, 260);
  const Sprite inside = AddSprite(0, 100, 100, 124);
  // Plain scaling about row 112 would lift row 230 to 200.5, inside the 224 visible rows. Both
  // ends of the lower sprite therefore go to 240, which leaves it without height, while row 100
  // moves to 112 - 12 x 0.75 = 103.
  Rewrite(MakeDrawScope(DrawScope::kAnchored, 0x001A9AE8, 0x001A9AE8, "MC"), kSquare);
  EXPECT_EQ(YAt(below.first), 240);
  EXPECT_EQ(YAt(below.second), 240);
  EXPECT_EQ(YAt(inside.first), 103);
  EXPECT_EQ(YAt(inside.second), 121);
}

TEST_F(GifRewrite, FixesWrapAndHeaderTextAtAnyAspect) {
  packet_.Registers({{Reg::kClamp_1, gs::Clamp{}}, {Reg::kScissor_1, gs::Scissor{.scax1 = 100}}});
  // A register packet is one tag quadword followed by one quadword per register, so the first
  // value is 16 bytes in. The second packet starts at 48 and its value is at 64.
  const u32 clamp = kPacket + 16;
  packet_.Registers({{Reg::kClamp_1, gs::Clamp{.minu = 3}}});
  const u32 kept = kPacket + 4 * 16;
  // Header text: two sprites of (UV, RGBAQ, XYZ2); only the first overhangs by a texel.
  packet_.Gif(PackedTag(4, {GifReg::kUv, GifReg::kRgbaq, GifReg::kXyz2}));
  const u32 uvs = packet_.cursor().address;
  // UV counts sixteenths of a texel. The first pair spans 33, a little over two texels, and loses
  // one, 16, to end at 17; the second spans exactly 16 and stays.
  const u32 u[] = {0x100, 0x100 + 33, 0x200, 0x200 + 16};
  for (const u32 value : u) {
    packet_.Uv(value | 0x4000, 0);  // a bit above U's field stays
    packet_.Rgba(0, 0, 0, 0);
    packet_.Position(X(10), Y(10), 0);
  }
  // The scale is inactive here: the wrap and text fixes depend on their own two flags and not on
  // the aspect.
  Rewrite(DrawScope{}, {1.0f, 1.0f, false}, true, true);
  // 5 sets both wrap modes, S and T, to clamp. The register that already held a value is passed
  // through unchanged.
  EXPECT_EQ(Word(clamp), 5u);
  EXPECT_EQ(Word(kept), gs::Clamp{.minu = 3}.Encode() & 0xFFFFFFFF);
  EXPECT_EQ(Word(kPacket + 32), 100u << 16) << "no scaling, so the scissor stays";
  EXPECT_EQ(Word(uvs + 48), (0x100 + 17) | 0x4000);
  EXPECT_EQ(Word(uvs + 3 * 48), (0x200 + 16) | 0x4000);
}

TEST_F(GifRewrite, RewritesRegisterListsOffsetsAndScissors) {
  packet_.Registers({{Reg::kXyOffset_1, gs::XyOffset{.ofx = 0x7000, .ofy = 0x7000}},
                     {Reg::kScissor_1, gs::Scissor{.scax0 = 600, .scax1 = 639, .scay1 = 223}}});
  const u32 scissor = kPacket + 32;
  // A REGLIST sprite: PRIM, then two XYZ2 values with Y in their high halves.
  packet_.Gif({.nloop = 1,
               .eop = true,
               .flg = gs::GifFormat::kRegList,
               .nreg = 3,
               .regs = gs::GifRegs({GifReg::kPrim, GifReg::kXyz2, GifReg::kXyz2})});
  const u32 values = packet_.cursor().address;
  packet_.Doubleword(gs::Prim{.type = gs::PrimType::kSprite}.Encode());
  packet_.Doubleword(u64{0x7000 + 600 * 16} | u64{0x7000 + 10 * 16} << 16);
  packet_.Doubleword(u64{0x7000 + 640 * 16} | u64{0x7000 + 30 * 16} << 16);
  // Three doublewords fill one and a half quadwords; this one pads the data to a whole quadword.
  packet_.Doubleword(0);
  Rewrite(MakeDrawScope(DrawScope::kAnchored, kMissionHud, kRadar, "TR"));

  // The scissor's last column is inclusive, so its right end is scaled as 640 and written back as
  // 639, while 600 becomes 640 - 40 x 0.75 = 610.
  EXPECT_EQ(Word(scissor), 610u | 639u << 16);
  EXPECT_EQ(Word(scissor + 4), 223u << 16);
  // Right-anchored about 0x9400 whatever the offset: x 0x9580 -> 0x9520, 0x9800 -> 0x9700.
  EXPECT_EQ(Word(values + 8), 0x9520u | (0x7000u + 160) << 16);
  EXPECT_EQ(Word(values + 16), 0x9700u | (0x7000u + 480) << 16);
}

TEST_F(GifRewrite, AnchorsWhatCameBeforeATagThatRunsPastTheEnd) {
  const Sprite sprite = AddSprite(600, 10, 630, 40);
  packet_.Gif(PackedTag(8, {GifReg::kXyz2}));
  packet_.Position(X(600), Y(10), 0);  // one of the eight
  // The last tag promises eight vertices but the buffer ends after one, so walking it would read
  // past the end. What was complete before it is still anchored.
  Rewrite(MakeDrawScope(DrawScope::kAnchored, kMissionHud, kRadar, "TR"));
  EXPECT_EQ(XAt(sprite.second), 632.5);
  // The second position, the next tag and then this vertex follow one another, 16 bytes each,
  // hence 32.
  EXPECT_EQ(XAt(sprite.second + 32), 600) << "the cut-off tag is not walked";
}

TEST_F(GifRewrite, SplitsAMenuWindowBetweenTheEdges) {
  MenuFrameCapture& capture = VifMenuFrameCapture();
  // The two splits divide the window at 200 and 440. A vertex left of the first is scaled from the
  // left edge, 100 x 0.75 = 75, and one right of the second from the right edge, 640 - 100 x 0.75
  // = 565, so the window widens towards both sides.
  capture.ranges.push_back({.begin = 0x100000,
                            .end = 0x100400,
                            .kind = PacketRange::kSplitWindow,
                            .split_left = static_cast<i32>(X(200)),
                            .split_right = static_cast<i32>(X(440))});
  // Unlike RewriteGifPacket, the function under test is handed no scale, so the aspect has to come
  // from the settings.
  ps2host::Settings::SetUnsaved("aspect", "16:9");
  const Sprite sprite = AddSprite(100, 50, 540, 60);
  const u32 words = packet_.Quadwords() * 4;
  auto* host = reinterpret_cast<u32*>(ps2host::GetBus().Translate(kPacket, words * 4));
  MenuDirectDataRewrite(host, words, 0x100010);
  EXPECT_EQ(XAt(sprite.first), 75) << "to the left edge";
  EXPECT_EQ(XAt(sprite.second), 565) << "to the right edge";

  // Outside every range, at 4:3, the data pass as they are.
  ps2host::Settings::SetUnsaved("aspect", "4:3");
  // The buffer still holds the result of the first call; another scaling would turn 75 into 56.25.
  MenuDirectDataRewrite(host, words, 0x100010);
  EXPECT_EQ(XAt(sprite.first), 75);
}

TEST_F(GifRewrite, RemapsScissorsAboutTheirAnchor) {
  struct Case {
    gs::Scissor in;
    AspectScale scale;
    i32 anchor;
    gs::Scissor out;
  };
  const AspectScale half{0.5f, 1.0f, true};
  // Last columns and rows are inclusive, so 99 is scaled as 100 and stored less one: 100 x 0.5 - 1
  // = 49. A scissor over the full width stays whole, since narrowing it would cut off the sides.
  // In the last row only the height is scaled: 112 - 100 x 0.5 = 62, and 111 stays because its
  // edge is the middle row itself.
  const Case cases[] = {
      {{0, 639, 0, 223}, half, kAnchorCentre, {0, 639, 0, 223}},
      {{600, 639, 0, 223}, half, kAnchorRight, {620, 639, 0, 223}},
      {{10, 99, 0, 223}, half, kAnchorLeft, {5, 49, 0, 223}},
      {{300, 339, 0, 223}, half, kAnchorCentre, {310, 329, 0, 223}},
      {{300, 339, 0, 223}, half, kAnchorStretch, {300, 339, 0, 223}},
      {{300, 339, 0, 223}, {0.5f, 1.0f, false}, kAnchorCentre, {300, 339, 0, 223}},
      {{0, 639, 12, 111}, {1.0f, 0.5f, true}, kAnchorCentre, {0, 639, 62, 111}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gs::Scissor::Decode(RemapScissor(c.in.Encode(), c.scale, c.anchor)).Encode(),
              c.out.Encode())
        << c.in.scax0 << ".." << c.in.scax1 << " " << c.in.scay0 << ".." << c.in.scay1;
  }
}

TEST_F(GifRewrite, LooksUpAnchorsFromSettingsAndTheCornerLayout) {
  const HudElementKey radar = MakeHudElementKey(kMissionHud, kRadar, "TR");
  const HudElementKey split_radar = MakeHudElementKey(0x001167F8, kRadar, "TR");
  EXPECT_EQ(HudAnchorKey(radar), "hud.116628.1173F8.TR");
  EXPECT_EQ(HudAnchorFor(radar).anchor, kAnchorRight);
  // The corner layout matches the owner as well as the site: the same radar site under another
  // owner has no entry.
  EXPECT_EQ(HudAnchorFor(split_radar).chosen, 0) << "no corner row for the split-screen driver";

  struct Case {
    const char* value;
    i32 anchor;
  };
  // Only the exact lower-case spellings count. Any other value here, the empty one included, falls
  // back to the corner layout's answer, which is right for the radar.
  for (const Case c :
       {Case{"left", kAnchorLeft}, Case{"centre", kAnchorCentre}, Case{"stretch", kAnchorStretch},
        Case{"center", kAnchorRight}, Case{"Left", kAnchorRight}, Case{"", kAnchorRight}}) {
    ps2host::Settings::SetUnsaved(HudAnchorKey(radar), c.value);
    ClearHudAnchorCache();
    EXPECT_EQ(HudAnchorFor(radar).anchor, c.anchor) << '"' << c.value << '"';
  }

  RefreshHudLayoutProvider(false);  // "centered": only settings move elements
  ps2host::Settings::SetUnsaved(HudAnchorKey(radar), "");
  // The same lookup gave right before the layout changed, and no ClearHudAnchorCache call stands
  // between the two, so an answer cached under the old layout must not survive the switch.
  EXPECT_EQ(HudAnchorFor(radar).anchor, kAnchorCentre);
  EXPECT_EQ(HudAnchorFor(MakeHudElementKey(kMissionHud, 0, "TR")).chosen, 0);
}

TEST_F(GifRewrite, NamesElementsForTheEditor) {
  EXPECT_EQ(ScreenContextName(MakeHudElementKey(kMissionHud, kRadar, "TR")), "RADAR");
  EXPECT_EQ(ScreenContextName(MakeHudElementKey(0x00272731, 0, "??")), "MENU");
  EXPECT_EQ(ScreenContextName(MakeHudElementKey(0x00103ED8, 0x001045B8, "MC")), "PAUSE");
  // An owner and site that are not known give an empty name, not a placeholder.
  EXPECT_EQ(ScreenContextName(MakeHudElementKey(0x00100000, 0x00100004, "MC")), "");
}

}  // namespace
}  // namespace gv2
