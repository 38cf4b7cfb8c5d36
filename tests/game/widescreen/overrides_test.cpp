// The 2D overrides around stand-ins for the game's routines: what each routine sees while it runs,
// and what is left once the override returns.
#include "game/widescreen/overrides.h"

#include <gmock/gmock.h>

#include <bit>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "base/clock.h"
#include "base/settings.h"
#include "game/widescreen/draw_scope.h"
#include "game/widescreen/game_routines.h"
#include "game/widescreen/menu_view.h"
#include "game/widescreen/registrar.h"
#include "lifted/kit/packet.h"
#include "runtime/core/bus.h"
#include "runtime/core/function_table.h"
#include "runtime/kernel/gif/path2_hook.h"
#include "support/files/scratch.h"
#include "support/game/game_test.h"
#include "ui/settings/pc_menu/registry.h"
#include "video/mpeg/mpeg_library.h"

namespace gv2 {
namespace {

using lifted::PackedTag;
using lifted::PacketWriter;
using lifted::Ptr;
namespace gs = ps2host::gs;
namespace reg = lifted::reg;

constexpr u32 kKick = 0x0010AF30;
constexpr u32 kScratchpad = 0x70000000;
constexpr u32 kRadar = 0x001173F8;
constexpr u32 kAp = 0x00117830;
constexpr u32 kVsTimer = 0x00123220;
// This guest word holds the address of the HUD packet, not the packet itself.
constexpr u32 kHudPacketPointer = 0x004D9F30;

ps2host::Bus& Bus() { return ps2host::GetBus(); }
u32 Word(u32 address) { return static_cast<u32>(Bus().Read(address, 4)); }
float Float(u32 address) { return std::bit_cast<float>(Word(address)); }
void PutFloats(u32 address, std::initializer_list<float> values) {
  // The comma expression keeps the step to the next float inside the loop body; address is a copy,
  // so the caller's value does not move.
  for (const float value : values) Bus().Write(address, std::bit_cast<u32>(value), 4), address += 4;
}
std::vector<float> Floats(u32 address, u32 count = 4) {
  std::vector<float> values;
  for (u32 i = 0; i < count; ++i) values.push_back(Float(address + 4 * i));
  return values;
}

class Overrides : public lifted::GameTest {
 protected:
  // Scope, editor state and menu capture are shared by the whole process, so each test starts by
  // emptying them. The settings come from a scratch directory and are loaded before the HUD layout
  // is refreshed.
  Overrides() {
    ps2host::Settings::Load(directory_ / "pc_settings.ini");
    RefreshHudLayoutProvider(true);
    CurrentDrawScope() = {};
    GetHudEditorState() = {};
    VifMenuFrameCapture() = {};
  }

  // Changes the aspect without writing the settings file.
  static void Aspect(const char* aspect) { ps2host::Settings::SetUnsaved("aspect", aspect); }

  // The scope the game's routine at `pc` runs in.
  DrawScope ScopeSeenAt(u32 pc, lifted::HostFunction override_fn) {
    DrawScope seen;
    // No test expects -1, so a routine that the override never reached cannot pass for one that
    // ran with no scope.
    seen.mode = -1;
    routines_.Replace(pc, [&](lifted::Context&) { seen = CurrentDrawScope(); });
    override_fn(context);
    return seen;
  }

  // A radar sprite on the scratchpad, and what the kick sends of its second vertex's X.
  u32 KickRadarSprite(i32 quadwords_claimed = -1) {
    // The tag takes bytes 0 to 15, the first vertex 16 to 31 and the second starts at 32, whose
    // low half-word is X. Positions are in sixteenths of a pixel, with 0x6C00 as the picture's
    // left edge.
    PacketWriter packet{Ptr<void>(kScratchpad)};
    packet.Gif(PackedTag(2, {gs::GifReg::kXyz2}, gs::Prim{.type = gs::PrimType::kSprite}));
    packet.Position(0x6C00 + 600 * 16, 0x7900, 0);
    packet.Position(0x6C00 + 630 * 16, 0x7900 + 16, 0);
    context.SetWord(reg::a0, kScratchpad);
    // A negative argument stands for the packet's true length, three quadwords here; zero or more
    // is passed on as it is, so a test can claim a wrong length.
    context.SetWord(reg::a1, quadwords_claimed >= 0 ? u32(quadwords_claimed) : packet.Quadwords());
    // Stays 0 if the kick is never reached, which no expected X equals.
    u32 sent = 0;
    routines_.Replace(kKick, [&](lifted::Context&) { sent = Word(kScratchpad + 32) & 0xFFFF; });
    KickGifScratchpadPacketOverride(context);
    return sent;
  }

  const test::ScratchDirectory directory_;
  GameRoutines routines_;
};

TEST_F(Overrides, TheKickSendsTheRewrittenPacketAndKeepsTheGames) {
  constexpr u32 kDrawn = 0x6C00 + 630 * 16;
  // Anchored to the right edge, the sprite's distance from it shrinks to three quarters: 640 - 10
  // x 0.75 = 632.5.
  constexpr u32 kAnchored = 0x6C00 + 632 * 16 + 8;  // 632.5 pixels
  Aspect("16:9");
  {
    const ScopedDrawScope radar(MakeDrawScope(DrawScope::kAnchored, 0x00116628, kRadar, "TR"));
    EXPECT_EQ(KickRadarSprite(), kAnchored);
    EXPECT_EQ(Word(kScratchpad + 32) & 0xFFFF, kDrawn) << "the scratchpad has the game's bytes";
    // Lengths of 4097 and 0 switch the rewrite off but not the kick: the game's X still arrives,
    // where a dropped kick would give 0.
    EXPECT_EQ(KickRadarSprite(4097), kDrawn);
    EXPECT_EQ(KickRadarSprite(0), kDrawn);
  }
  EXPECT_EQ(KickRadarSprite(), kDrawn) << "no scope";
  Aspect("4:3");
  // A scope alone moves nothing; in a 4:3 picture the packet goes out as drawn.
  const ScopedDrawScope radar(MakeDrawScope(DrawScope::kAnchored, 0x00116628, kRadar, "TR"));
  EXPECT_EQ(KickRadarSprite(), kDrawn);
}

TEST_F(Overrides, TheKickTurnsRepeatIntoClampWhileAFixAsks) {
  PacketWriter packet{Ptr<void>(kScratchpad)};
  // One register write: the tag comes first, so the CLAMP value is the word at byte 16. The
  // default value is 0, which is REPEAT in both directions.
  packet.Registers({{gs::Reg::kClamp_1, gs::Clamp{}}});
  context.SetWord(reg::a0, kScratchpad);
  context.SetWord(reg::a1, packet.Quadwords());
  // Starts at a value that is neither REPEAT nor clamp, so a kick that never ran would show.
  u32 sent = 99;
  routines_.Replace(kKick, [&](lifted::Context&) { sent = Word(kScratchpad + 16); });
  KickGifScratchpadPacketOverride(context);
  EXPECT_EQ(sent, 0u);
  {
    // The guard holds the depth above zero only for this block, and that is what asks the kick for
    // clamping.
    const DepthGuard clamp(ClampWrapDepth);
    KickGifScratchpadPacketOverride(context);
  }
  // 5 is 1 in the S mode's bits plus 1 in the T mode's bits above them: CLAMP both ways.
  EXPECT_EQ(sent, 5u);
  // The change was there only for the kick; the scratchpad holds REPEAT again.
  EXPECT_EQ(Word(kScratchpad + 16), 0u);
}

TEST_F(Overrides, MenuPacketsAreFoundInTheCurrentHalfAndFixedThere) {
  constexpr u32 kMenuPacketIndex = 0x004DA2D8, kMenuPacketBase = 0x004D9AC0;
  // The index counts words, so 0x200 x 4 gives the 0x800 bytes from the base to this half.
  constexpr u32 kHalf = kScratchpad + 0x800;
  Bus().Write(kMenuPacketBase, kScratchpad, 4);
  Bus().Write(kMenuPacketIndex, 0x200, 4);  // words: the second half starts 0x800 bytes in
  // Header text: a sprite whose right edge overhangs its left by two texels.
  PacketWriter packet{Ptr<void>(kHalf)};
  // Two loops of three registers after a 16-byte tag: the second vertex has its UV at byte 64 and
  // its position at byte 96, which are the offsets read below.
  packet.Gif(PackedTag(2, {gs::GifReg::kUv, gs::GifReg::kRgbaq, gs::GifReg::kXyz2}));
  // UV counts sixteenths of a texel, so 32 is two texels.
  for (const u32 u : {0x100u, 0x100u + 32}) {
    packet.Uv(u, 0);
    packet.Rgba(0, 0, 0, 0);
    packet.Position(0x6C00 + 16 * 600, 0x7900 + 16 * 20, 0);
  }
  // Only the length is passed in a0; the override has to find the packet from the base and the
  // index.
  context.SetWord(reg::a0, packet.Quadwords());
  u32 u = 0, x = 0;
  routines_.Replace(0x00272730, [&](lifted::Context&) {
    u = Word(kHalf + 64);
    x = Word(kHalf + 96) & 0xFFFF;
  });
  routines_.Replace(0x00272C38, [](lifted::Context& ctx) { MenuGifPath3Override(ctx); });

  MenuHeaderTextOverride(context);
  // One of the two texels is taken off: 0x100 + 32 becomes 0x100 + 16.
  EXPECT_EQ(u, 0x100u + 16) << "the header's overhang is trimmed";
  EXPECT_EQ(x, 0x6C00u + 16 * 600) << "not moved at 4:3";
  EXPECT_EQ(Word(kHalf + 64), 0x100u + 32) << "and the game's packet is as it wrote it";

  // At 16:9 a menu packet is drawn three quarters as wide about the centre.
  Aspect("16:9");
  // Called outside the header override, the same packet keeps its full U and only moves: 320 + 280
  // x 0.75 = 530.
  MenuGifPath3Override(context);
  EXPECT_EQ(u, 0x100u + 32);
  EXPECT_EQ(x, 0x6C00u + 16 * 530);
}

TEST_F(Overrides, TheSubmenuKicksOpenAMenuScopeOnlyWhenNothingElseHolds) {
  DrawScope seen = ScopeSeenAt(0x00289638, Submenu2DGifPath3Override);
  EXPECT_EQ(seen.mode, DrawScope::kAnchored);
  // The owner is the address of the routine that the menu's own PATH3 kick ends in.
  EXPECT_EQ(seen.element.owner, 0x00272730u);
  {
    // While the submenu's 3D view is being submitted, its packets must stay without a scope.
    const DepthGuard view(SubmenuViewDepth);
    EXPECT_EQ(ScopeSeenAt(0x00289638, Submenu2DGifPath3Override).mode, DrawScope::kNone);
  }
  const ScopedDrawScope pause(MakeDrawScope(DrawScope::kAnchored, 0x00103ED8, 0x001045B8, "MC"));
  // A scope that is already open wins: the packet keeps the pause menu's owner.
  EXPECT_EQ(ScopeSeenAt(0x00289638, Submenu2DGifPath3Override).element.owner, 0x00103ED8u);
}

TEST_F(Overrides, HudSlotsNameTheirElementByDriverAndWidget) {
  const std::span<const lifted::HostFunction> slots = HudSlotOverrides();
  ASSERT_EQ(slots.size(), HudWidgetTable.size());
  // Slots and table rows run in parallel, so a widget's override is found by its row. An address
  // that is not in the table gives an empty function.
  const auto slot = [&](u32 pc) {
    for (size_t row = 0; row < HudWidgetTable.size(); ++row) {
      if (HudWidgetTable[row].pc == pc) return slots[row];
    }
    return lifted::HostFunction{};
  };

  DrawScope seen = ScopeSeenAt(kRadar, slot(kRadar));
  EXPECT_EQ(seen.mode, DrawScope::kAnchored);
  // The key is made of driver, widget and corner, with the addresses in hex without leading zeros.
  EXPECT_EQ(HudAnchorKey(seen.element), "hud.116628.1173F8.TR");
  // Half of the 640-pixel picture in sixteenths of a pixel: 320 x 16.
  EXPECT_EQ(seen.half_width, 0x1400);
  // This widget names the split-screen driver even when called outside it.
  EXPECT_EQ(HudAnchorKey(ScopeSeenAt(kVsTimer, slot(kVsTimer)).element), "hud.1167F8.123220.TC");

  // Inside the split-screen driver a mission widget belongs to that driver and half the picture.
  routines_.Replace(0x001167F8, [&](lifted::Context& ctx) { slot(kAp)(ctx); });
  routines_.Replace(kAp, [&](lifted::Context&) { seen = CurrentDrawScope(); });
  VsSplitHudOverride(context);
  EXPECT_EQ(HudAnchorKey(seen.element), "hud.1167F8.117830.TL");
  // Each player has half the width, so the half width falls to 160 x 16.
  EXPECT_EQ(seen.half_width, 0xA00);
  // The key still says TL, but the anchor looked up for this driver's copy of the widget is the
  // centre.
  EXPECT_EQ(HudAnchorFor(seen.element).anchor, kAnchorCentre);
  EXPECT_EQ(VsSplitDepth, 0);

  // The scope closes on an exception too.
  routines_.Replace(kAp, [](lifted::Context&) { throw std::runtime_error("stop"); });
  EXPECT_THROW(slot(kAp)(context), std::runtime_error);
  EXPECT_EQ(CurrentDrawScope().mode, DrawScope::kNone);
}

// Makes the draws early in the blink's hidden or shown half, and gives how many of them went
// through. Draws that a busy machine holds back past the half's end show nothing, and are made
// again in a later such half.
int DrawnInBlink(bool hidden, const std::function<void()>& draws, const int& drawn) {
  // The blink's phase comes from the clock: each half lasts 250 ms and the odd ones are hidden. At
  // 300 ms, for instance, the half is number 1, so hidden, and 50 ms old.
  constexpr u64 kHalf = 250'000'000;
  for (;;) {
    const u64 now = ps2host::MonotonicNanoseconds();
    const bool odd = (now / kHalf) % 2 == 1;
    // Starts only in the first 125 ms of a fitting half, to leave the draws time to finish in it.
    if (odd != hidden || now % kHalf >= kHalf / 2) {
      ps2host::PreciseSleepMs(5);
      continue;
    }
    // Taken anew on each try, so draws from a discarded try do not count.
    const int before = drawn;
    draws();
    // The result stands only if the same half is still running; otherwise some draws may have
    // fallen in the next one. The draws can therefore run more than once.
    if (ps2host::MonotonicNanoseconds() / kHalf == now / kHalf) return drawn - before;
  }
}

TEST_F(Overrides, TheEditorMarksElementsAndBlinksTheChosenOne) {
  // Relies on the radar being the first row of the widget table.
  const lifted::HostFunction radar = HudSlotOverrides()[0];
  int drawn = 0;
  routines_.Replace(kRadar, [&](lifted::Context&) { ++drawn; });
  routines_.Replace(0x001A08C0, [&](lifted::Context&) { ++drawn; });
  routines_.Replace(0x001A0BF0, [&](lifted::Context&) {
    ++drawn;
    // The frame routine must see its depth raised while it runs.
    EXPECT_EQ(MessageFrameDepth, 1);
  });
  HudEditorState& editor = GetHudEditorState();
  editor.open = 1;
  const auto draw_radar = [&] { radar(context); };

  Aspect("4:3");
  editor.selected = MakeHudElementKey(0x00116628, kRadar, "TR");
  EXPECT_EQ(DrawnInBlink(true, draw_radar, drawn), 1) << "no blink in a 4:3 picture";
  // With a 4:3 picture the editor records no elements either, although it is open.
  EXPECT_TRUE(editor.last_seen.empty());

  Aspect("16:9");
  EXPECT_EQ(DrawnInBlink(true, draw_radar, drawn), 0);
  // The element is recorded even though its drawing was held back, so a hidden element does not
  // drop out of the editor's list.
  EXPECT_EQ(editor.last_seen.size(), 1u);
  EXPECT_EQ(DrawnInBlink(false, draw_radar, drawn), 1);

  // The message box's text and frame are one element: they vanish together.
  editor.selected = MakeHudElementKey(0x001A16D0, 0x001A0BF0, "BC");
  const auto draw_message_box = [&] {
    MessageBoxTextOverride(context);
    MessageBoxFrameOverride(context);
  };
  EXPECT_EQ(DrawnInBlink(true, draw_message_box, drawn), 0);
  EXPECT_EQ(DrawnInBlink(false, draw_message_box, drawn), 2);
  // The radar and the message box: text and frame share one key and add a single entry.
  EXPECT_EQ(editor.last_seen.size(), 2u);
}

TEST_F(Overrides, AProjectionInAReticleScopeGivesItsPivot) {
  const Ptr<u32> result = New<u32>(4);
  // Stands for the game's projection, which leaves a screen X and Y in the first two words of its
  // result.
  routines_.Replace(0x00125D60, [&](lifted::Context&) {
    result[0] = 0x8123;
    result[1] = 0x7F4F;
  });
  context.SetWord(reg::a1, result.address);
  ReticlePivotOverride(context);
  EXPECT_EQ(CurrentDrawScope().pivot_valid, 0) << "outside a reticle scope";

  DrawScope pivot;
  // The projection runs inside the routine that the reticle override wraps, so a scope is open to
  // take the pivot. The sprites' routine runs after it and must find the pivot there.
  routines_.Replace(0x00163618, [&](lifted::Context& ctx) {
    ReticlePivotOverride(ctx);
    // The sprites' routine runs in the reticle scope that holds the pivot.
    routines_.Replace(0x00165128, [&](lifted::Context&) { pivot = CurrentDrawScope(); });
    LockOnSpritesOverride(ctx);
  });
  LockOnReticles0Override(context);
  EXPECT_EQ(pivot.mode, DrawScope::kReticle);
  EXPECT_EQ(pivot.pivot_valid, 1);
  // The low four bits are dropped, which leaves a whole pixel: 0x8123 becomes 0x8120, and 0x7F4F
  // below becomes 0x7F40.
  EXPECT_EQ(pivot.pivot_x, 0x8120);
  EXPECT_EQ(pivot.pivot_y, 0x7F40);
  EXPECT_EQ(CurrentDrawScope().mode, DrawScope::kNone);

  // 0x10000 does not fit a 16-bit GS coordinate. Y keeps its earlier, usable value, so X alone
  // makes the pivot invalid.
  routines_.Replace(0x00125D60, [&](lifted::Context&) { result[0] = 0x10000; });
  routines_.Replace(0x00164AC8, [&](lifted::Context& ctx) {
    ReticlePivotOverride(ctx);
    pivot = CurrentDrawScope();
  });
  SecondaryLockReticlesOverride(context);
  // The reticle scope opens all the same; only its pivot is missing.
  EXPECT_EQ(pivot.mode, DrawScope::kReticle);
  EXPECT_EQ(pivot.pivot_valid, 0) << "x out of range";
}

TEST_F(Overrides, ScreensOpenTheirElements) {
  struct Case {
    u32 pc;
    lifted::HostFunction override_fn;
    const char* key;
  };
  // An element need not carry its routine's own address: the blips belong to the radar's widget,
  // and the message text to its frame's, so that they move together.
  const Case cases[] = {
      {0x001202B0, RadarBlipsOverride, "hud.116628.1173F8.TR"},
      {0x001A08C0, MessageBoxTextOverride, "hud.1A16D0.1A0BF0.BC"},
      {0x001045B8, PauseMenuOverride, "hud.103ED8.1045B8.MC"},
      {0x001A9AE8, TitleScreenOverride, "hud.1A9AE8.1A9AE8.MC"},
      {0x001A9090, TitleMenuOverride, "hud.1A9AE8.1A9090.BC"},
      {0x001A73D0, SplashScreenOverride, "hud.1A73D0.1A73D0.MC"},
  };
  for (const Case& c : cases) {
    const DrawScope seen = ScopeSeenAt(c.pc, c.override_fn);
    EXPECT_EQ(seen.mode, DrawScope::kAnchored) << c.key;
    EXPECT_EQ(HudAnchorKey(seen.element), c.key);
  }
  // Under the split-screen driver the blips follow the versus radar over half the picture.
  DrawScope blips;
  // The same override picks another widget and half width when the split-screen driver is around
  // it.
  routines_.Replace(0x001202B0, [&](lifted::Context&) { blips = CurrentDrawScope(); });
  routines_.Replace(0x001167F8, [](lifted::Context& ctx) { RadarBlipsOverride(ctx); });
  VsSplitHudOverride(context);
  EXPECT_EQ(HudAnchorKey(blips.element), "hud.1167F8.1211B8.TR");
  EXPECT_EQ(blips.half_width, 0xA00);
}

TEST_F(Overrides, SplashSpritesTakeExactCoordinatesAndGiveTheGamesBack) {
  const Ptr<u32> rect = New<u32>(4);
  std::vector<float> seen;
  i32 clamp = -1;
  // Reads the rectangle while the routine runs, since the override puts the old values back before
  // it returns.
  routines_.Replace(0x0010DB00, [&](lifted::Context&) {
    seen = Floats(rect.address);
    clamp = ClampWrapDepth;
  });
  // The splash's quad routine calls the sprite override from inside, which is how that override
  // knows the sprite as the splash's.
  routines_.Replace(0x001A72D0, [](lifted::Context& ctx) { SpriteNearestStOverride(ctx); });
  context.SetWord(reg::a3, rect.address);

  PutFloats(rect.address, {0, 0, 1, 1});
  SpriteNearestStOverride(context);
  EXPECT_THAT(seen, testing::ElementsAre(0, 0, 1, 1)) << "only for the splash's sprites";
  EXPECT_EQ(clamp, 0);

  // Outside a splash a3 need not hold a rectangle: the game's routine runs all the same.
  constexpr u32 kNowhere = 0x0C000000;
  // Makes sure that nothing is mapped there, so the call below really tests an a3 that cannot be
  // read.
  ASSERT_EQ(Bus().Translate(kNowhere, 16), nullptr);
  context.SetWord(reg::a3, kNowhere);
  // Set back to -1 so that the 0 expected below proves that the routine ran again.
  clamp = -1;
  EXPECT_NO_THROW(SpriteNearestStOverride(context));
  EXPECT_EQ(clamp, 0);
  context.SetWord(reg::a3, rect.address);

  UiQuadStOverride(context);
  // A right and bottom edge of 1 becomes 255/256 = 0.99609375, and clamping is on while the
  // routine runs.
  EXPECT_THAT(seen, testing::ElementsAre(0, 0, 0.99609375f, 0.99609375f));
  EXPECT_EQ(clamp, 1);
  EXPECT_THAT(Floats(rect.address), testing::ElementsAre(0, 0, 1, 1));

  // One edge beyond 1 leaves the whole rectangle alone, the bottom edge of 1 included, and no
  // clamping is asked for.
  PutFloats(rect.address, {0, 0, 1.02f, 1});
  UiQuadStOverride(context);
  EXPECT_THAT(seen, testing::ElementsAre(0, 0, 1.02f, 1));
  EXPECT_EQ(clamp, 0);
}

TEST_F(Overrides, HudSpritesScaleBySheetSize) {
  const Ptr<u32> rect = New<u32>(4);
  std::vector<float> seen;
  i32 clamp = -1;
  routines_.Replace(0x00115A00, [&](lifted::Context&) {
    seen = Floats(rect.address);
    clamp = ClampWrapDepth;
  });
  struct Case {
    // Base-two logarithms of the sheet's sides: 7 and 5 mean 128 by 32 texels, so an edge of 1
    // becomes 127/128 across and 31/32 down. The 2048-texel width of 11 is left as it is and not
    // clamped.
    u32 tw, th;
    float s1, t1;  // of (0, 0, s1, t1) = (0, 0, 1, 1), as the routine gets it
    float given_s1;
    i32 clamp;
  };
  const Case cases[] = {
      {7, 5, 127.0f / 128, 31.0f / 32, 1, 1},
      {8, 8, 255.0f / 256, 255.0f / 256, 1, 1},
      {11, 8, 1, 1, 1, 0},
      {8, 8, 1.5f, 1, 1.5f, 1},  // not a normalised rectangle, yet clamped
  };
  for (const Case& c : cases) {
    PutFloats(rect.address, {0, 0, c.given_s1, 1});
    // TEX0 layout: TW starts at bit 26 and TH at bit 30, so TH crosses into the upper word and the
    // full 64-bit register is needed.
    context.gpr[reg::a2] = u64{c.tw} << 26 | u64{c.th} << 30;
    context.SetWord(reg::a3, rect.address);
    HudSpriteStOverride(context);
    EXPECT_THAT(seen, testing::ElementsAre(0, 0, c.s1, c.t1)) << c.tw << " x " << c.th;
    EXPECT_EQ(clamp, c.clamp) << c.tw << " x " << c.th;
    // The game's rectangle is whole again after the call.
    EXPECT_EQ(Float(rect.address + 8), c.given_s1);
  }
}

TEST_F(Overrides, HudPacketsGetClampAndExactGlyphCoordinates) {
  const Ptr<u8> packet = NewBytes(128).As<u8>();
  // The override finds the packet through this pointer, so it must be set before either HUD
  // routine runs.
  Bus().Write(kHudPacketPointer, packet.address, 4);
  const u64 sheet = u64{8} << 26 | u64{8} << 30;

  // What HudSetTexture appends: TEX1, TEX0 and CLAMP_1 = REPEAT.
  routines_.Replace(0x00115C38, [&](lifted::Context&) {
    Bus().Write(packet.address + 48, 0, 8);
    // Register 0x08 is CLAMP_1, and the 0 written before it means REPEAT.
    Bus().Write(packet.address + 56, 0x08, 8);
  });
  context.gpr[reg::a0] = sheet;
  HudSetTextureOverride(context);
  // REPEAT has become CLAMP in both directions, in the packet itself.
  EXPECT_EQ(Bus().Read(packet.address + 48, 8), 5u);
  context.gpr[reg::a0] = u64{11} << 26 | u64{8} << 30;
  HudSetTextureOverride(context);
  EXPECT_EQ(Bus().Read(packet.address + 48, 8), 0u) << "a 2048-texel sheet";

  // A glyph sprite's ST floats, each on its own.
  routines_.Replace(0x00115D60, [&](lifted::Context&) {
    PutFloats(packet.address + 16, {1.5f, 1});
    PutFloats(packet.address + 64, {0.5f, -0.25f});
  });
  // The glyph routine gets its TEX0 value in t0, not in a0 as the texture routine does.
  context.gpr[reg::t0] = sheet;
  HudGlyphStOverride(context);
  // Values from 0 to 1 are scaled by 255/256: 1 gives 0.99609375 and 0.5 gives 0.498046875. The
  // 1.5 and -0.25 lie outside and stay, without holding back their neighbours.
  EXPECT_THAT(Floats(packet.address + 16, 2), testing::ElementsAre(1.5f, 0.99609375f));
  EXPECT_THAT(Floats(packet.address + 64, 2), testing::ElementsAre(0.498046875f, -0.25f));
}

TEST_F(Overrides, TheMenuTextDecodeStopsAtTheEndForOneCallerOnly) {
  std::vector<u32> ran;
  routines_.Replace(0x001D4658, [&](lifted::Context&) { ran.push_back(0x001D4658); });
  routines_.Replace(0x001D46D8, [&](lifted::Context&) { ran.push_back(0x001D46D8); });
  // The override tells its callers apart by the return address in ra. Only 0x001D1638 leads to the
  // other decoder; a call site eight bytes further on keeps the usual one.
  for (const u32 ra : {0x001D1638u, 0x001D1640u}) {
    context.SetWord(reg::ra, ra);
    MenuGlyphDecodeOverride(context);
  }
  EXPECT_THAT(ran, testing::ElementsAre(0x001D46D8u, 0x001D4658u));
}

TEST_F(Overrides, MoviesPlayAtFourThreeAndTheChoiceComesBack) {
  // Set writes the choice to the file, so there is a saved text to compare with after the movie.
  ps2host::Settings::Set("aspect", "16:9");
  const auto file_text = [&] {
    std::ifstream file(directory_ / "pc_settings.ini");
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string saved = file_text();
  std::string during;
  routines_.Replace(0x002A3A40, [&](lifted::Context&) {
    during = ps2host::Settings::Get("aspect", "");
    ps2host::NativeVideoActive = true;
  });
  MoviePillarboxOverride(context);
  EXPECT_EQ(during, "4:3");
  EXPECT_EQ(ps2host::Settings::Get("aspect", ""), "16:9");
  // Neither the change to 4:3 nor the return to 16:9 may reach the settings file.
  EXPECT_EQ(file_text(), saved);
  EXPECT_FALSE(ps2host::NativeVideoActive);

  // A choice made while the movie played stays.
  routines_.Replace(0x002A3A40,
                    [](lifted::Context&) { ps2host::Settings::SetUnsaved("aspect", "21:9"); });
  MoviePillarboxOverride(context);
  // The old 16:9 is not put back over a value that changed during the movie.
  EXPECT_EQ(ps2host::Settings::Get("aspect", ""), "21:9");
}

TEST_F(Overrides, TheRegistrarPutsEveryOverrideInPlace) {
  // An address whose body the registrar has itself is refused, while one that waits for a body
  // from elsewhere is accepted. The body given here is a mere filler, as only the names are
  // checked.
  EXPECT_FALSE(ProvideWidescreenOverride(0x0010AF30, RadarBlipsOverride)) << "its own";
  EXPECT_TRUE(ProvideWidescreenOverride(0x002C4D80, RadarBlipsOverride));
  // The list is shared by the process; cleared, it holds just what this registration adds.
  ui::MenuItemList().clear();
  RegisterWidescreenOverrides();

  const auto name = [](u32 pc) {
    const ps2host::FunctionEntry* entry = ps2host::FindGuestFunction(pc);
    return entry != nullptr && entry->name != nullptr ? std::string(entry->name) : "";
  };
  EXPECT_EQ(name(0x001173F8), "GV2 widescreen HUD slot");
  EXPECT_EQ(name(0x001237F0), "GV2 widescreen VS HUD slot");
  EXPECT_EQ(name(0x0010AF30), "GV2:BH widescreen HUD/2D GIF PATH3 rewrite");
  EXPECT_EQ(name(0x002C4D80), "GV2:BH arbitrary aspect 3D projection");
  EXPECT_EQ(name(0x001D4658),
            "GV2:BH menu: stop F_001D15C0 text decode at NUL (avoid widescreen '!' overrun)");

  std::vector<std::string> labels;
  for (const ui::MenuItem& item : ui::MenuItemList()) labels.push_back(item.label);
  EXPECT_THAT(labels, testing::ElementsAre("ASPECT RATIO", "HUD LAYOUT", "MENU LAYOUT"));

  Aspect("4:3");
  ASSERT_TRUE(ps2host::Vif1DirectRewriteFilter);
  // At 4:3 the filter says no, so the DIRECT data needs no rewrite.
  EXPECT_FALSE(ps2host::Vif1DirectRewriteFilter());
  Aspect("16:9");
  EXPECT_TRUE(ps2host::Vif1DirectRewriteFilter());
  // The hook is the menu DIRECT rewrite: a sprite from 600 to 630 in the top bar goes right.
  std::vector<u32> sprite;
  for (const gs::Quadword q : {lifted::PackedTag(2, {gs::GifReg::kXyz2}).ToQuadword(),
                               gs::PackedXyz{.x = 0x6C00 + 16 * 600, .y = 0x7900}.Encode(),
                               gs::PackedXyz{.x = 0x6C00 + 16 * 630, .y = 0x7900 + 16}.Encode()}) {
    // Flattened to words, the tag takes 0 to 3, the first X is word 4 and the second X is word 8.
    for (const u32 word : q.Words()) sprite.push_back(word);
  }
  ASSERT_TRUE(ps2host::Vif1DirectRewriteHook);
  ps2host::Vif1DirectRewriteHook(sprite, 0x00100000);
  // Anchored on the right: 640 - 40 x 0.75 = 610, and below 640 - 10 x 0.75 = 632.5.
  EXPECT_EQ(sprite[4], 0x6C00u + 16 * 610);
  EXPECT_EQ(sprite[8], 0x6C00u + 16 * 632 + 8);
  // Hook and filter are process-wide, so they are taken out before another test can run through
  // them.
  ps2host::Vif1DirectRewriteHook = nullptr;
  ps2host::Vif1DirectRewriteFilter = nullptr;
}

TEST_F(Overrides, TheProjectionAndMenuFilesGiveEveryBodyTheRegistrarWaitsFor) {
  // Must come before the registration, which takes the bodies provided so far.
  ProvideMenuOverrides();
  RegisterWidescreenOverrides();
  struct Case {
    u32 pc;
    const char* description;
  };
  const Case kProvided[] = {
      {0x002C4D80, "GV2:BH arbitrary aspect 3D projection"},
      {0x001C73C0, "GV2:BH arbitrary aspect menu 3D projection"},
      {0x001BE1B8, "GV2:BH arbitrary aspect cutscene FOV"},
      {0x0010AD90, "GV2:BH widescreen per-frame sync (alt VSync)"},
      {0x002724E8, "GV2:BH widescreen menu scissor rewrite"},
      {0x00283138, "GV2:BH widescreen submenu 3D GV projection"},
      {0x00283A60, "GV2:BH widescreen submenu 3D GV submit"},
      {0x00207200, "GV2:BH widescreen menu frame start"},
      {0x0020A3F8, "GV2:BH widescreen menu VIF1 kick 1 snapshot"},
      {0x0020A2C0, "GV2:BH widescreen menu VIF1 kick 2 snapshot"},
      {0x001C9048, "GV2:BH widescreen menu 3-slice window"},
      {0x001CA100, "GV2:BH widescreen menu bordered window"},
      {0x001CAA98, "GV2:BH widescreen menu alt window"},
      {0x001CEE68, "GV2:BH widescreen menu string span grouping"},
      {0x0021A8D0, "GV2:BH widescreen menu backdrop vignette"},
      {0x0021AA98, "GV2:BH widescreen menu clipped backdrop vignette"},
      {0x001E75E8, "GV2:BH widescreen garage 3D GV detection"},
      {0x001F87F0, "GV2:BH widescreen alt menu 3D GV detection"},
      {0x001FBD00, "GV2:BH widescreen VS menu 3D GV detection"},
  };
  for (const Case& c : kProvided) {
    const ps2host::FunctionEntry* entry = ps2host::FindGuestFunction(c.pc);
    // Stops at a missing entry, since the next line reads its name.
    ASSERT_NE(entry, nullptr) << std::hex << c.pc;
    EXPECT_STREQ(entry->name, c.description) << std::hex << c.pc;
  }
  ps2host::Vif1DirectRewriteHook = nullptr;
  ps2host::Vif1DirectRewriteFilter = nullptr;
}

}  // namespace
}  // namespace gv2
