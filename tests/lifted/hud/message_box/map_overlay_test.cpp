/*
 * Checks the map view from its packets up to a whole frame. The first tests decode the register
 * packet, the textured quad and the VIF1 switch from emulated memory. The rest run
 * MapOverlaySetup, which must come first because it sets the state that MapOverlayFrame then works
 * on. Each frame call takes the pad, changes angles or offset, starts or stops the movement sound,
 * and reports -1 when the map closes. Drawing is stubbed there, so those tests look at state and
 * at sound calls.
 */
#include <bit>

#include "lifted/hud/message_box/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/object.h"
#include "lifted/records/screen.h"
#include "lifted/render/chains/routines.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/render/scene/records.h"
#include "lifted/sdk/dma/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/system/debug/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"
#include "support/kit/gif_decoder.h"

namespace lifted {
namespace {

using gs::Reg;

// Views the emulated float's bits as a native float, without rounding.
float Host(F32 value) { return std::bit_cast<float>(value.bits); }

using MapPacketsTest = GameTest;

// Argument 0 gives the map state, 9 quadwords with the tag; 5 gives the normal state, 8 quadwords.
// The result is whatever the path sync returns, here 7.
TEST_F(MapPacketsTest, TheMapStateAndTheNormalStateGoAsOnePacketEach) {
  const auto& sends = Stub(SendGifPacket);
  Stub(sceGsSyncPath, [](i32, i32) { return 7; });
  EXPECT_EQ(SetMapOverlayGsState(0), 7);
  EXPECT_THAT(DecodeGif(MapGsPacket, 9),
              ElementsAre(Writes(Reg::kPrim, 0), Writes(Reg::kPabe, 0),
                          Writes(Reg::kAlpha_1, u64{0x1400000064}), Writes(Reg::kPabe, 0),
                          Writes(Reg::kAlpha_2, 0x44), Writes(Reg::kTest_1, 0x31001),
                          Writes(Reg::kTest_2, 0x10FF1), Writes(Reg::kPrModeCont, 0),
                          Writes(Reg::kPrMode, 0x40)));
  SetMapOverlayGsState(5);
  EXPECT_THAT(
      DecodeGif(MapGsPacket, 8),
      ElementsAre(Writes(Reg::kPrim, 0), Writes(Reg::kPabe, 0), Writes(Reg::kAlpha_1, 0x48),
                  Writes(Reg::kPabe, 0), Writes(Reg::kAlpha_2, 0x44), Writes(Reg::kTest_1, 0x71001),
                  Writes(Reg::kTest_2, 0x70FF5), Writes(Reg::kPrModeCont, 1)));
  // Quadword 8 of the shared buffer is not rewritten by the shorter packet. Only the size of 8
  // passed to the send keeps that old write from taking effect.
  EXPECT_EQ(MapGsPacket.As<u64>()[2 * 8 + 1], 0x1Bu);  // the map state's last entry stays behind
  EXPECT_THAT(sends,
              ElementsAre(FieldsAre(Ptr<void>(0x1CB5B10), 9), FieldsAre(Ptr<void>(0x1CB5B10), 8)));
}

// The packet is 18 quadwords: a tag with four register writes, then a tag with four vertices of
// three quadwords each.
TEST_F(MapPacketsTest, TheTurningQuadIsAStripOfFourFreeCorners) {
  Packet2dBuffers[0] = Ptr<void>(0x70001000), Packet2dBuffers[1] = Ptr<void>(0x70002000);
  Packet2dBufferIndex = 0;
  const auto& kicks = Stub(KickGifScratchpadPacket);
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  colour->Set({1, 2, 3}, 4);
  const Ptr<IntVec4> corners = New<IntVec4>(4);
  const i32 points[4][2] = {{10, 20}, {30, 22}, {8, 40}, {28, 44}};
  // The 99s must not turn up in the packet, since depth and fog are fixed by the routine.
  for (i32 i = 0; i < 4; ++i) corners[i]->Set(points[i][0], points[i][1], 99, 99);
  const Ptr<TexCoordPair> st = New<TexCoordPair>();
  PlantFloats(st, {0.25, 0.5, 0.75, 1.0});

  DrawMapTexturedQuad(colour, corners, 0x1234, st);
  EXPECT_THAT(kicks, ElementsAre(FieldsAre(Ptr<void>(0x70001000), 18)));
  // The index moves on after the kick, so the next packet is built in the other buffer.
  EXPECT_EQ(Packet2dBufferIndex, 1);
  const Ptr<u32> words(0x70001000);
  // The second tag asks for four loops of three registers, a textured, blended triangle strip.
  // 0x412 lists the registers from the low digit up: ST, RGBAQ, XYZF2.
  EXPECT_EQ(std::vector<u32>({words[0], words[1], words[2], words[20], words[21], words[22]}),
            std::vector<u32>({0x8004, 0x10004000, 0xE, 0x8004, 0x302A4000, 0x412}));
  EXPECT_THAT(
      DecodeGif(Ptr<void>(0x70001000), 5),
      ElementsAre(Writes(Reg::kPrim, 0), Writes(Reg::kPrim, 0), Writes(Reg::kTex0_1, 0x1234),
                  Writes(Reg::kTex1_1, 0), Writes(Reg::kClamp_1, 5)));
  // Texture corners follow strip order: left and right along the top, then left and right along
  // the bottom.
  const float s[4] = {0.25f, 0.75f, 0.25f, 0.75f}, t[4] = {0.5f, 0.5f, 1.0f, 1.0f};
  for (i32 m = 0; m < 4; ++m) {
    // Word 24 is the first vertex, after the two tags and four writes, and each vertex takes 12
    // words.
    const Ptr<u32> vertex = words + 24 + 12 * m;
    EXPECT_EQ(std::vector<float>({std::bit_cast<float>(vertex[0].Load()),
                                  std::bit_cast<float>(vertex[1].Load()),
                                  std::bit_cast<float>(vertex[2].Load())}),
              std::vector<float>({s[m], t[m], 1.0f}))
        << m;
    EXPECT_EQ(
        std::vector<u32>({vertex[4], vertex[7], vertex[8], vertex[9], vertex[10], vertex[11]}),
        std::vector<u32>({1, 4, static_cast<u32>(points[m][0] * 16 + 0x6C00),
                          static_cast<u32>(points[m][1] * 16 + 0x7900), 0xFFFFF0, 16}))
        << m;
  }
}

TEST_F(MapPacketsTest, TheVif1SwitchSendsOneOfTwoChainsAndOnlyTheMapsWaitsForTheGs) {
  const Ptr<hw::DmaChannel> channel = NewBytes(0x100).As<hw::DmaChannel>();
  channel->chcr = 0x1;
  Stub(DmaChannelAddress, [&](u32) { return channel; });
  const auto& chains = Stub(DmaStartChain);
  const auto& syncs = Stub(sceGsSyncPath);
  SwitchMapVif1Setup(0);
  // Bit 0x40, which sends the DMA tags along with the data, is added while the bits already in the
  // register stay.
  EXPECT_EQ(channel->chcr, 0x41u);
  EXPECT_EQ(syncs.size(), 1u);
  SwitchMapVif1Setup(3);
  // Argument 0 starts the map's chain and 3 the other one. The sync count stays at 1 after both
  // calls.
  EXPECT_THAT(chains, ElementsAre(FieldsAre(channel, Ptr<void>(0x4C7840)),
                                  FieldsAre(channel, Ptr<void>(0x4C68F0))));
  EXPECT_EQ(syncs.size(), 1u);
}

// ---- The set-up and the frame

class MapOverlayTest : public GameTest {
 protected:
  // Planted steps and limits are simple numbers, mostly exact in binary, so expected angles can be
  // worked out by hand. BuildMapObjectChain and the 2D layer are stubbed because their own tests
  // cover them.
  MapOverlayTest() {
    for (i32 i = 0; i < 4; ++i) {
      IdentityMatrix->rows[i]->lanes[i] = 1.0f;
      ProjectionMatrix->rows[i]->lanes[i] = 1.0f;
    }
    PlantFloats(MachineObjects[0]->position, {10, 20, 30, 1});
    PlantFloats(&MachineObjects[0]->angles->y, {0.5});
    PlantFloats(&MapHeadingBase, {2.0});
    PlantFloats(MapAngleSteps, {0.125, 0.25, 0.375, 0.5});
    PlantFloats(MapAngleLimits, {3.0, 6.0, -3.0, 6.5, 7.0, 7.5});
    Stub(BuildMapObjectChain);
    // The 6 returned here is kept in the state as sound_request and is what closing the map later
    // frees.
    Stub(AllocReverbRecord, [](i32, i32, i32, i32, i32, i32, i32, i32) { return 6; });
    Stub(SendReverbRecord);
    Stub(SetMapOverlayGsState);
    Stub(sceGsSyncPath);
    Stub(KickVif1Chain);
    Stub(ReducedSoundTick);
    Stub(DrawMapOverlay2D);
  }

  Ptr<MapOverlayState> State() { return MapOverlayStatePtr; }

  // 84 becomes the held sound, so a later stop must name it.
  const Calls<i32, i32>& held = Stub(PlaySoundEffectHeld, [](i32, i32) { return 84; });
  const Calls<i32, i32>& stops = Stub(StopSoundSlot);
  const Calls<i32>& releases = Stub(FreeReverbRecord);
};

// The pivot is the machine's position negated, and the heading is the base less the machine's
// angle, 2.0 - 0.5 = 1.5.
TEST_F(MapOverlayTest, TheSetUpLooksDownOnTheFirstMachineAlongItsHeading) {
  const auto& chains = Stub(BuildMapObjectChain);
  MapOverlaySetup();
  EXPECT_EQ(MapOverlayStatePtr.Load(), Ptr<MapOverlayState>(0x1CB5CA0));
  const Ptr<MapOverlayState> state = State();
  EXPECT_EQ(std::vector<float>({Host(state->pivot->x), Host(state->pivot->y), Host(state->pivot->z),
                                Host(state->pivot->w)}),
            std::vector<float>({-10, -20, -30, 1}));
  EXPECT_EQ(
      std::vector<float>({Host(state->offset->x), Host(state->offset->y), Host(state->offset->z)}),
      std::vector<float>({0, 100, 0}));  // no tilt
  EXPECT_EQ(Host(state->angle_y), 1.5f);
  EXPECT_EQ(std::vector<i32>({state->held_sound, state->frame_count, state->sound_request}),
            std::vector<i32>({-1, 0, 6}));
  // Black with alpha 0x80 in the low word; the upper word holds Q as the raw value 1.
  EXPECT_EQ(DisplayBuffers[1]->packets[0]->clear->rgbaq->value.Load(), 0x180000000u);
  EXPECT_EQ(DisplayBuffers[0]->packets[1]->clear->rgbaq->value.Load(), 0x180000000u);
  EXPECT_THAT(chains, ElementsAre(FieldsAre(0)));
}

// The second argument is the complement of the previous frame's buttons, so a press is new only if
// its bit is set in both arguments.
TEST_F(MapOverlayTest, ThePadTurnsOrPansTheViewWithItsSoundAndANewCirclePressClosesIt) {
  MapOverlaySetup();
  // A turn: right and down.
  EXPECT_EQ(MapOverlayFrame(0x0030, 0), 0);
  EXPECT_EQ(std::vector<float>({Host(State()->angle_x), Host(State()->angle_y)}),
            std::vector<float>({0.375f, 1.625f}));
  EXPECT_THAT(held, ElementsAre(FieldsAre(42, 50)));
  // Still turning: the error code stands for the sound, and no new attempt is made.
  MapOverlayFrame(0x0030, ~0x0030u);
  // A new sound starts only while held_sound is -1. Otherwise one would be started on each frame
  // the button stays down.
  EXPECT_EQ(held.size(), 1u);
  EXPECT_EQ(Host(State()->angle_y), 1.75f);
  // A still frame stops it.
  MapOverlayFrame(0, ~0x0030u);
  EXPECT_THAT(stops, ElementsAre(FieldsAre(84, 0)));
  EXPECT_EQ(State()->held_sound, -1);

  // A pan at distance 400 moves six units a step; zooming in and out at once leaves it there.
  PlantFloats(State()->offset, {0, 0, 400, 0});
  // With 0x2000 held the direction buttons move the offset and no longer turn the view.
  MapOverlayFrame(0x2000 | 0x0020 | 0x0010 | 0x0400 | 0x0800, ~0u);
  EXPECT_EQ(std::vector<float>(
                {Host(State()->offset->x), Host(State()->offset->y), Host(State()->offset->z)}),
            std::vector<float>({6, -6, 400}));
  EXPECT_EQ(held.size(), 2u);

  // The distance stays within 20 and 1800.
  PlantFloats(&State()->offset->z, {1800});
  MapOverlayFrame(0x0400, ~0u);
  EXPECT_EQ(Host(State()->offset->z), 1800.0f);
  // Starts less than one step from the limit, so the result must be clamped to 20 and not merely
  // left unchanged.
  PlantFloats(&State()->offset->z, {20.2});
  MapOverlayFrame(0x0800, ~0u);
  EXPECT_EQ(Host(State()->offset->z), 20.0f);

  // Circle held from the frame before does nothing; a new press closes and frees the request.
  EXPECT_EQ(MapOverlayFrame(0x0001 | 0x0800, ~0x0001u), 0);
  const std::vector<i32> frames_before = {State()->frame_count};
  // Zooming in the same frame keeps the movement sound in play, which is why this close also frees
  // the request.
  EXPECT_EQ(MapOverlayFrame(0x0001 | 0x0800, ~0u), -1);
  EXPECT_THAT(releases, ElementsAre(FieldsAre(6)));
  EXPECT_EQ(State()->frame_count, frames_before[0] + 1);  // the frame is still drawn
  // The projection of the frame is the map's.
  for (i32 i = 0; i < 16; ++i) {
    // Compared as words, so the copy must match bit for bit.
    EXPECT_EQ(CameraMatrixOfFrame.As<u32>()[i].Load(), State()->screen_matrix.As<u32>()[i].Load());
  }
}

// The planted limits are read in pairs by axis: above 3.0, x loses 6.0 and y loses 7.0; below
// -3.0, x gains 6.5 and y gains 7.5.
TEST_F(MapOverlayTest, AnAngleBeyondALimitWrapsOnceAndAStillCloseMakesNoSoundCall) {
  MapOverlaySetup();
  PlantFloats(&State()->angle_x, {2.9, 2.9});  // x and y
  MapOverlayFrame(0x0010 | 0x0020, 0);         // +0.375 and +0.125
  // x past the upper limit only; y so far past it that it then falls below the lower limit too.
  EXPECT_EQ(Host(State()->angle_x), Host(F32(2.9f) + F32(0.375f) - F32(6.0f)));
  // The upper check runs before the lower one: 3.025 - 7.0 = -3.975 falls below -3.0 and becomes
  // 3.525. That is over the upper limit again but stays, as each check runs once.
  EXPECT_EQ(Host(State()->angle_y), Host(F32(2.9f) + F32(0.125f) - F32(7.0f) + F32(7.5f)));
  PlantFloats(&State()->angle_x, {-2.9});
  MapOverlayFrame(0x0040, ~0u);  // -0.5
  // The expected value uses emulated arithmetic in the same order, so that each rounding matches.
  EXPECT_EQ(Host(State()->angle_x), Host(F32(-2.9f) - F32(0.5f) + F32(6.5f)));

  // Without this idle frame the sound from the turns above would still be held, and the close
  // would have something to release.
  MapOverlayFrame(0, ~0u);  // stops the sound
  ForgetStubCalls();
  EXPECT_EQ(MapOverlayFrame(0x0001, ~0u), -1);
  EXPECT_TRUE(releases.empty());
  EXPECT_EQ(StubCallNames().back(), "DrawMapOverlay2D");
}

}  // namespace
}  // namespace lifted
