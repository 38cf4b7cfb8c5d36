/*
 * Drives the pause menu and the map through whole runs, pass by pass, and then checks the two
 * routines that draw the pause screen. The FlipFrame stub counts the passes and the UpdatePads
 * stub looks up the buttons for that count, so in each pass the flip has to come before the pad
 * read. The linked modes add stubs for the exchange, whose words take the place of the local
 * buttons. A run is judged by its result, its flips and what it leaves in the shared GameModeFlags
 * and DisplayBuffers.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lifted/flow/match/input_log.h"
#include "lifted/flow/match/routines.h"
#include "lifted/flow/memory/routines.h"
#include "lifted/flow/results/routines.h"
#include "lifted/hud/message_box/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/network/comm/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/mission.h"
#include "lifted/records/pad.h"
#include "lifted/records/screen.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/primitives/records.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/render/scene/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/pads/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::_;
using testing::IsEmpty;
using testing::SizeIs;

// Thrown out of the flip stub to break a menu loop that would otherwise never return. One test
// expects it, as proof that a press was not seen.
struct Ended : std::runtime_error {
  Ended() : std::runtime_error("the case ran out of frames") {}
};

// Buttons of both ports in each pass of a menu's loop, from 0.
struct Buttons {
  u16 port0 = 0, port1 = 0;
};
using Script = std::function<Buttons(i32 pass)>;

// Holds the buttons for a single pass and lets go in the next, so they count as new just once.
Script PressAt(i32 pass, u16 buttons, u16 port1 = 0) {
  return [=](i32 at) { return at == pass ? Buttons{buttons, port1} : Buttons{}; };
}

class MenuScreenTest : public GameTest {
 protected:
  MenuScreenTest() {
    StubAllBut(PauseMenu, MapOverlay);
    Stub(FlipFrame, [this] {
      // The longest run here that is meant to close takes 166 flips, so passing 400 means that
      // nothing closes the menu.
      if (++flips > 400) throw Ended();
    });
    Stub(UpdatePads, [this] {
      // The flip of this pass is already counted, so flips - 1 numbers the passes from 0. Without
      // a script no button is held.
      const Buttons buttons = script ? script(flips - 1) : Buttons{};
      PadBuffers[0]->buttons = buttons.port0;
      PadBuffers[1]->buttons = buttons.port1;
    });
    // What the match showed, with other bits around each frame base.
    for (i32 pair = 0; pair < 2; ++pair) {
      // 0x8C0 / 32 = 0x46. The two displays get different bases, so a run that swapped them on the
      // way out would be noticed.
      DisplayBuffers[pair]->displays[0]->dispfb = 0xABCD000000000000 | 0x8C0 / 32;
      DisplayBuffers[pair]->displays[1]->dispfb = 0xABCD000000000000 | 0;
    }
    // A made-up address: the stubbed kick does not follow it and just records it for comparison.
    GsImageSetChain1 = Ptr<DmaTagRecord>(0x00345670);
  }

  i32 flips = 0;
  Script script;
};

// ---- The pause menu

struct PauseCase {
  const char* name;
  GameMode mode;
  i8 two_players;
  u8 notice_text;  // the byte that chooses the notice's text
  Script buttons;
  // In these cases -1 means that play resumes and -2 that the match or mission is given up.
  i32 result;
  // START in pass 10 closes the menu in pass 14, at the 15th flip; 14 completed passes are even,
  // so one more flip makes 16. SELECT in pass 11 closes it in pass 15, at the 16th flip; 15 is
  // odd, so the count stays at 16.
  i32 flips;                    // in all
  std::vector<i32> notices;     // the texts opened
  std::vector<i32> quit_bytes;  // mission outcome, match state, fade timer, quit code, 0x428
};

class PauseMenuTest : public MenuScreenTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseMenuTest, LeavesAsItsButtonsSay) {
  const PauseCase& menu = GetParam();
  GameModeFlags->mode = menu.mode;
  GameModeFlags->two_players = menu.two_players;
  GameModeFlags->chosen_by_menu_result_2 = menu.notice_text;
  // A value that no quit writes: it is still 77 after a resume and 0 after each of the quits.
  GameModeFlags->fade_timer = 77;
  const auto& notices = Stub(NoticeBoxOpen);
  script = menu.buttons;
  EXPECT_EQ(PauseMenu(0), menu.result);
  EXPECT_EQ(flips, menu.flips);
  std::vector<i32> opened;
  for (const auto& [kind] : notices) opened.push_back(kind);
  EXPECT_EQ(opened, menu.notices);
  EXPECT_EQ((std::vector<i32>{GameModeFlags->mission_outcome, GameModeFlags->match_state,
                              GameModeFlags->fade_timer, GameModeFlags->quit_code,
                              GameModeFlags->unk428}),
            menu.quit_bytes);
}

constexpr u16 kStart = kButtonStart, kSelect = kButtonSelect, kCircle = kButtonCircle,
              kCross = kButtonCross;
// In the order of quit_bytes; the 77 is the fade timer that the test plants before the run.
const std::vector<i32> kNoQuit = {0, 0, 77, 0, 0};

// A choice in pass n closes the menu in pass n + 4; an even number of completed passes earns one
// more flip.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseMenuTest,
    testing::Values(
        PauseCase{"StartResumesFourFramesLater",
                  GameMode::kMission,
                  0,
                  0,
                  PressAt(10, kStart),
                  -1,
                  16,
                  {},
                  kNoQuit},
        PauseCase{"TheFirstTenFramesIgnoreStart",
                  GameMode::kMission,
                  0,
                  0,
                  [](i32 pass) { return pass == 9 || pass == 13 ? Buttons{kStart} : Buttons{}; },
                  -1,
                  18,
                  {},
                  kNoQuit},
        // Held from the pause on, START must be let go and pressed again.
        PauseCase{"AHeldStartIsNotNew",
                  GameMode::kMission,
                  0,
                  0,
                  [](i32 pass) { return pass < 15 || pass == 20 ? Buttons{kStart} : Buttons{}; },
                  -1,
                  26,
                  {},
                  kNoQuit},
        PauseCase{"SelectQuitsAVersusMatch",
                  GameMode::kSplitVersus,
                  0,
                  0,
                  PressAt(11, kSelect),
                  -2,
                  16,
                  {},
                  {0, 3, 0, 3, 0}},
        PauseCase{"EitherPlayerResumesATwoPlayerMatch",
                  GameMode::kSplitVersus,
                  1,
                  0,
                  PressAt(12, 0, kStart),
                  -1,
                  18,
                  {},
                  kNoQuit},
        // The notice restarts the count, and its buttons count from the 144th frame.
        PauseCase{"CrossInTheNoticeGivesUpTheMission",
                  GameMode::kMission,
                  0,
                  0,
                  [](i32 pass) {
                    // SELECT opens the notice in pass 10, so its buttons count from pass 10 + 144
                    // = 154. CROSS in pass 150 and START in pass 120 come too early. CROSS in pass
                    // 160 closes the menu in pass 164, at the 165th flip, and 164 is even, so the
                    // total is 166.
                    if (pass == 10) return Buttons{kSelect};
                    if (pass == 150 || pass == 160) return Buttons{kCross};
                    if (pass == 120) return Buttons{kStart};
                    return Buttons{};
                  },
                  -2,
                  166,
                  {0},
                  {1, 4, 0, 0, 1}},
        PauseCase{"CircleInTheNoticeResumes",
                  GameMode::kMission,
                  0,
                  0,
                  [](i32 pass) {
                    if (pass == 10) return Buttons{kSelect};
                    // Pass 153 is one too early, so the second press is the one that counts. It
                    // closes the menu in pass 159, at the 160th flip, and 159 is odd, so no flip
                    // is added.
                    if (pass == 153 || pass == 155) return Buttons{kCircle};
                    return Buttons{};
                  },
                  -1,
                  160,
                  {0},
                  kNoQuit},
        PauseCase{"CrossWinsOverCircleInTheOtherNotice",
                  GameMode::kMission,
                  0,
                  1,
                  [](i32 pass) {
                    if (pass == 10) return Buttons{kSelect};
                    // Pass 154 is the first in which the notice listens. The menu closes in pass
                    // 158, at the 159th flip, and the even 158 adds one more.
                    if (pass == 154) return Buttons{kCircle | kCross};
                    return Buttons{};
                  },
                  -2,
                  160,
                  {1},
                  {1, 4, 0, 0, 1}},
        PauseCase{"StartWithSelectOpensTheNoticeAndResumes",
                  GameMode::kMission,
                  0,
                  0,
                  PressAt(10, kStart | kSelect),
                  -1,
                  16,
                  {0},
                  kNoQuit}),
    [](const auto& info) { return std::string(info.param.name); });

// The same press resumes the two-player case above. Here two_players is left unset, so the menu
// runs on until the flip limit throws.
TEST_F(MenuScreenTest, TheOtherPortIsNotReadWithOnePlayer) {
  GameModeFlags->mode = GameMode::kSplitVersus;
  script = PressAt(12, 0, kStart);
  EXPECT_THROW(PauseMenu(0), Ended);
}

TEST_F(MenuScreenTest, ThePauseMenuSilencesTheVoicesAndPutsBackWhatItChanged) {
  const auto slot = [](i32 i) -> Ptr<SoundSlot> { return SoundStateBlock->slots[i]; };
  // The slots cover three situations: one that sounds at volume -300, one whose channel class is
  // left alone, and one that is idle when the menu starts.
  slot(0)->active = 1, slot(0)->voice = 5, slot(0)->volume = -300;
  slot(1)->active = 1, slot(1)->voice = 6, slot(1)->channel_class = 1;  // kept playing
  slot(2)->voice = 7;
  const auto& voices = Stub(QueueVoiceCommand);
  // The set-up rewrites the displays too.
  const auto& buffers =
      Stub(GsMakeDoubleBuffer, [](Ptr<DoubleBuffer>, gs::Psm, i32, i32, i32, i32, i32) {
        // The set-up spoils the low nine bits and keeps the rest. The menu therefore has to save
        // the bases before its first set-up and write them back after its last.
        for (i32 pair = 0; pair < 2; ++pair) {
          DisplayBuffers[pair]->displays[0]->dispfb |= 0x1FF;
          DisplayBuffers[pair]->displays[1]->dispfb |= 0x1FF;
        }
      });
  const auto& depths = Stub(SetZBuffer);
  const auto& kicks = Stub(KickVif1Chain);
  Stub(NoticeBoxReset, [&] {
    slot(2)->active = 1;  // one that starts while the menu runs
    return Ptr<MessageBoxState>();
  });
  script = PressAt(10, kStart);
  PauseMenu(0);

  // Voice 5 is silenced on entry and gets its slot's -300 back on exit. Voice 7 was idle at the
  // start and was not silenced, but the exit goes by the slots active at that time, so it gets a
  // command with its own volume too. Voice 6 gets none either way.
  EXPECT_THAT(voices, ElementsAre(FieldsAre(0, 5, 0), FieldsAre(0, 5, -300), FieldsAre(0, 7, 0)));
  // The first call belongs to the menu and the second to the way out; the two SetZBuffer calls
  // below pair up in the same way.
  EXPECT_THAT(buffers, ElementsAre(FieldsAre(_, gs::Psm::kCt32, 640, 224, 0, 0, 1),
                                   FieldsAre(_, gs::Psm::kCt32, 640, 224, 3, 0x31, 1)));
  EXPECT_THAT(depths, ElementsAre(FieldsAre(0x1180, 0x31, 1, 1), FieldsAre(0x1180, 0x31, 0, 1)));
  EXPECT_THAT(kicks, ElementsAre(FieldsAre(Ptr<void>(0x00345670))));
  // The frame bases come back whatever the flips did to them, with the other bits kept.
  for (i32 pair = 0; pair < 2; ++pair) {
    EXPECT_EQ(DisplayBuffers[pair]->displays[0]->dispfb, 0xABCD000000000000 | 0x46);
    EXPECT_EQ(DisplayBuffers[pair]->displays[1]->dispfb, 0xABCD000000000000);
  }
}

// Checks where the pads are read and not just that they are. A recorded stub call carries its
// return address, so moving either call inside its loop would fail here even with the behaviour
// unchanged.
TEST_F(MenuScreenTest, TheMenusReadTheirPadsWhereTheOverridesExpect) {
  GameModeFlags->mode = GameMode::kMission;
  script = PressAt(10, kStart);
  PauseMenu(0);
  std::vector<u32> pauses;
  for (const StubCall& call : stub_calls())
    if (call.name == "PadPoll" || call.name == "UpdatePads") pauses.push_back(call.return_address);
  // The pause loop reads the pads again in each pass, so just the first pair is compared. The map
  // closes in its first pass and leaves exactly one pair.
  EXPECT_THAT(std::vector<u32>(pauses.begin(), pauses.begin() + 2),
              ElementsAre(0x104044, 0x104050));

  // Without this the pause menu's pad reads would stand at the front of the map's list.
  ForgetStubCalls();
  // The map finds the mission, and with it the clear colour, through WorkPool, so both records
  // must exist before it starts.
  WorkPool = New<u8>(0x80).As<WorkPoolRecord>();
  WorkPool.Load()->mission = New<u8>(0x100).As<MissionHeader>();
  Stub(MapOverlayFrame, [](u32, u32) { return -1; });
  MapOverlay(0);
  std::vector<u32> maps;
  for (const StubCall& call : stub_calls())
    if (call.name == "PadPoll" || call.name == "UpdatePads") maps.push_back(call.return_address);
  EXPECT_THAT(maps, ElementsAre(0x103968, 0x103970));
}

// ---- The linked modes

class LinkedPauseTest : public MenuScreenTest {
 protected:
  // The defaults describe a running session that has a packet in each pass: 3 from CommUpdate and
  // a status of 0xC, which includes the packet's bit 0x8. A function left empty falls back to
  // them.
  LinkedPauseTest() {
    GameModeFlags->mode = GameMode::kNetworkVersus;
    Stub(CommUpdate, [this] { return updates ? updates(flips - 1) : 3; });
    Stub(CommFrameStep, [this] { return status ? status(flips - 1) : 0xCu; });
    Stub(CommTakeFrame, [this](Ptr<u16> words) {
      const Buttons buttons = received ? received(flips - 1) : Buttons{};
      words[0] = buttons.port0;
      words[1] = buttons.port1;
      return 1;
    });
  }

  std::function<i32(i32)> updates;
  std::function<u32(i32)> status;
  Script received;
};

TEST_F(LinkedPauseTest, TheButtonsComeFromTheExchangeAndOursAreSent) {
  const auto& sent = Stub(CommQueueFrame, [](Ptr<u16> word) {
    EXPECT_EQ(*word, 0x1234);
    return 1;
  });
  // Our own pad holds these buttons throughout. They show up as the word sent and do not steer the
  // menu.
  script = [](i32) { return Buttons{0x1234}; };
  // The second player's START counts here although two_players is not set, unlike in a local
  // match.
  received = PressAt(12, 0, kStart);
  EXPECT_EQ(PauseMenu(0), -1);
  EXPECT_EQ(flips, 18);
  // One word goes out in each of the passes 0 to 16. The 18th flip comes after the loop and sends
  // nothing.
  EXPECT_THAT(sent, SizeIs(17));
  EXPECT_EQ(std::get<0>(sent[0]), Ptr<u16>(&SentPadWord));
}

TEST_F(LinkedPauseTest, FramesWithoutTheSessionOrItsDataAreNotCounted) {
  // Five frames without a running session and five without a packet: the count starts late.
  updates = [](i32 pass) { return pass < 5 ? 1 : 3; };
  status = [](i32 pass) { return pass < 10 ? 0x4u : 0xCu; };
  // Counting starts in pass 10, so pass 15 still falls in the ten frames that ignore START. Pass
  // 22 does not: the menu closes in pass 26, at the 27th flip, and the even 26 adds one more.
  received = [](i32 pass) { return pass == 15 || pass == 22 ? Buttons{kStart} : Buttons{}; };
  EXPECT_EQ(PauseMenu(0), -1);
  EXPECT_EQ(flips, 28);
}

TEST_F(LinkedPauseTest, AnEndedMatchLeavesAtOnceAndAFailureQuits) {
  GameModeFlags->result_code = 1;
  EXPECT_EQ(PauseMenu(0), 0);
  // The menu leaves in pass 0 with no pass completed. Zero is even, so the single flip becomes
  // two.
  EXPECT_EQ(flips, 2);
  EXPECT_EQ(GameModeFlags->match_state, 0);

  GameModeFlags->result_code = 0;
  // The stubs number the passes by flips, so each new run has to start from 0 again.
  flips = 0;
  updates = [](i32 pass) { return pass == 3 ? -1 : 3; };
  EXPECT_EQ(PauseMenu(0), -2);
  // Quitting in pass 3 leaves three completed passes, an odd number, so the four flips stand. The
  // failure skips the four passes that a button's choice takes.
  EXPECT_EQ(flips, 4);
  EXPECT_EQ(GameModeFlags->connection_failed, 1);
  EXPECT_EQ(GameModeFlags->match_state, 5);
  EXPECT_EQ(GameModeFlags->quit_code, 3);

  // Cleared by hand, so that the flag checked below can come from the status word alone.
  GameModeFlags->connection_failed = 0;
  flips = 0;
  updates = nullptr;
  // This is the usual 0xC with 0x20 added, which ends the run just as the -1 did. It quits in pass
  // 2, at the third flip, and the even two completed passes add the fourth.
  status = [](i32 pass) { return pass == 2 ? 0x2Cu : 0xCu; };
  EXPECT_EQ(PauseMenu(0), -2);
  EXPECT_EQ(flips, 4);
  EXPECT_EQ(GameModeFlags->connection_failed, 1);
}

// ---- The map

TEST_F(MenuScreenTest, TheMapRunsUntilItsStepClosesIt) {
  WorkPool = New<u8>(0x80).As<WorkPoolRecord>();
  const Ptr<MissionHeader> mission = New<u8>(0x100).As<MissionHeader>();
  WorkPool.Load()->mission = mission;
  PlantFloats(mission->clear_colour, {12.0, 34.0, 56.0});
  // This stub has to convert for real, because the clear colour checked below is built from its
  // results.
  Stub(FloatToUInt64, [](F32 value) { return static_cast<u64>(HostFloat(value)); });
  // One answer for each pass. The map stays open on 0, 5 and -3, so being negative is not enough
  // to close it; -2 closes it and becomes the result.
  const std::vector<i32> answers = {0, 5, -3, -2};
  const auto& steps = Stub(MapOverlayFrame, [&](u32, u32) { return answers[flips - 1]; });
  const auto& chains = Stub(SwitchMapVif1Setup);
  // Each pass holds a different bit, so the second argument of a step can be traced to the pass
  // before: the step with 0x20 gets ~0x10.
  script = [](i32 pass) { return Buttons{static_cast<u16>(0x10 << pass), kStart}; };
  // Leftovers from the match. The first step must not see them, and both words must be 0 once the
  // map has closed.
  PadEdgeWords[0]->held = 0x55;
  PadEdgeWords[0]->up_before = 0x66;

  EXPECT_EQ(MapOverlay(0), -2);
  // The second port is never read, and the first frame has nothing from before.
  EXPECT_THAT(steps, ElementsAre(FieldsAre(0x10, 0), FieldsAre(0x20, ~0x10u),
                                 FieldsAre(0x40, ~0x20u), FieldsAre(0x80, ~0x40u)));
  EXPECT_EQ(flips, 4);  // three completed passes: odd, so no flip more
  EXPECT_THAT(chains, ElementsAre(FieldsAre(0), FieldsAre(1)));
  // The mission's three components fill the low three bytes, the first one lowest.
  const u64 colour = 12 | 34 << 8 | 56 << 16 | 0x180000000;
  for (i32 pair = 0; pair < 2; ++pair) {
    EXPECT_EQ(DisplayBuffers[pair]->packets[0]->clear->rgbaq->value, colour);
    EXPECT_EQ(DisplayBuffers[pair]->packets[1]->clear->rgbaq->value, colour);
  }
  EXPECT_EQ(PadEdgeWords[0]->held, 0u);
  EXPECT_EQ(PadEdgeWords[0]->up_before, 0u);
}

// ---- The pause screen's pictures

class PausePicturesTest : public GameTest {
 protected:
  PausePicturesTest() { StubAllBut(DrawPausePanel, DrawPauseMenu); }
};

struct Sprite {
  i32 x, y, width, height;
  float u, v;
  // Exact comparison of the floats works because the expected texture positions are small whole
  // numbers.
  bool operator==(const Sprite&) const = default;
};

TEST_F(PausePicturesTest, ThePanelsLastLineIsTheMissionsOrTheVersusOne) {
  *Ptr<u64>(0x43E720) = 0x1122334455667788;
  std::vector<Sprite> sprites;
  // The sprites share one texture word and one colour, so both are checked in each call, and just
  // the place, size and texture position are kept.
  Stub(DrawUiSprite, [&](i32 x, i32 y, i32 width, i32 height, u64 tex0, Ptr<FlatColourWords> colour,
                         F32 u, F32 v) {
    EXPECT_EQ(tex0, 0x1122334455667788u);
    EXPECT_THAT((std::vector<i32>{colour->r, colour->g, colour->b, colour->a}),
                ElementsAre(0xD0, 0x8F, 0x18, 0x80));
    sprites.push_back({x, y, width, height, HostFloat(u), HostFloat(v)});
  });
  const auto& bands =
      Stub(DrawFlatRect, [](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> band, u32) {
        // Vertex positions are in sixteenths of a pixel: 0x8740 - 0x78C0 = 0xE80 makes the band
        // 232 wide, and 0x80C0 - 0x7EA0 = 0x220 makes it 34 high.
        EXPECT_THAT((std::vector<i32>{colour->r, colour->a, band->first->x, band->first->y,
                                      band->second->x, band->second->y, band->first->z}),
                    ElementsAre(0x40, 0x20, 0x78C0, 0x7EA0, 0x8740, 0x80C0, 0xFFFF28));
      });

  GameModeFlags->mode = GameMode::kMission;
  DrawPausePanel();
  ASSERT_THAT(sprites, SizeIs(9));
  EXPECT_EQ(sprites[0], (Sprite{226, 184, 188, 28, 0, 0}));
  EXPECT_EQ(sprites[5], (Sprite{420, 228, 12, 16, 12, 104}));
  // The mission's label ends at 262 + 112 = 374, and the piece to its right starts 4 further on,
  // at 378, and ends at 420.
  EXPECT_EQ(sprites[6], (Sprite{262, 236, 112, 8, 144, 28}));
  EXPECT_EQ(sprites[8], (Sprite{378, 236, 42, 8, 0, 120}));

  sprites.clear();
  GameModeFlags->mode = GameMode::kComputerDuel;
  DrawPausePanel();
  ASSERT_THAT(sprites, SizeIs(9));
  // The versus label is 4 wider, so its neighbours are cut to fit. The left one ends at 256 and
  // the right one starts at 380, which keeps the gaps of 4 and the right end at 420.
  EXPECT_EQ(sprites[6], (Sprite{260, 236, 116, 8, 0, 36}));
  EXPECT_EQ(sprites[7], (Sprite{220, 236, 36, 8, 0, 120}));
  EXPECT_EQ(sprites[8], (Sprite{380, 236, 40, 8, 0, 120}));
  // This list was not cleared between the panels, so it holds one band from each.
  EXPECT_THAT(bands, SizeIs(2));
  // Subtracted for the band, then added for the sprites, which it leaves.
  EXPECT_THAT(StubCallNames(), testing::Contains("SetAlphaBlend").Times(4));
}

TEST_F(PausePicturesTest, TheFrozenPictureIsOneDimmedSpriteOverTheScreen) {
  // The first float serves as both coordinates of the near texture corner; the other two are the
  // far corner, 640 and 224 further on.
  PlantFloats(Ptr<F32>(0x4D6A84), {0.5, 640.5, 224.5});
  const auto& sprites =
      Stub(DrawTexturedSpriteFiltered, [](Ptr<FlatColourWords> colour, Ptr<FlatVertexPair> corners,
                                          u64, Ptr<TexCoordPair> texture, u32) {
        EXPECT_THAT((std::vector<i32>{colour->r, colour->g, colour->b, colour->a}),
                    ElementsAre(0x20, 0x20, 0x20, 0x80));
        // In sixteenths of a pixel the corners span 0x2800 by 0xE00, which is 640 by 224, the same
        // size as the texture area.
        EXPECT_THAT((std::vector<i32>{corners->first->x, corners->first->y, corners->first->z,
                                      corners->second->x, corners->second->y, corners->second->z}),
                    ElementsAre(0x6C00, 0x7900, 0x10, 0x9400, 0x8700, 0xFFFFFF));
        EXPECT_THAT(HostFloats(texture, 4), ElementsAre(0.5, 0.5, 640.5, 224.5));
        return 0;
      });
  DrawPauseMenu();
  EXPECT_THAT(sprites, ElementsAre(FieldsAre(_, _, 0x8007F40628129180u, _, 0x304B4000u)));
  // The exact list also fixes the order: the sync comes before the sprite is drawn.
  EXPECT_THAT(StubCallNames(), ElementsAre("sceGsSyncPath", "DrawTexturedSpriteFiltered"));
}

}  // namespace
}  // namespace lifted
