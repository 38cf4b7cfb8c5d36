// The fire-control display: which reticle routine runs, the clip and smoothing of a reticle's
// place, and a locked target's reticle drawn through GIF path 3 into the software GS.

#include <cmath>

#include "lifted/camera/fire_control/reticles.h"
#include "lifted/camera/fire_control/routines.h"
#include "lifted/collision/queries/routines.h"
#include "lifted/library/math/routines.h"
#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/records/profile.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/registers/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "support/kit/gif_decoder.h"
#include "support/runtime/render_fixture.h"

namespace lifted {
namespace {

// Runs the fire-control drawing routines on planted guest memory and checks what they store, what
// they pass to stubbed callees and, in one test, the pixels themselves. Display sets up player 0's
// lock-on block with one locked entry. Two fixtures build on it: one turns sprite draws into a
// list of offsets, the other swaps the projection for plain arithmetic. Screen places are in
// sixteenths of a pixel. A reticle's place is kept in its entry between calls, so what a draw
// yields depends on the place the draw before it left.
constexpr u32 kRed = 0xFF0000, kGreen = 0x00FF00;

// Player 0's machine with a locked target in its first entry.
class Display : public GsFixture {
 protected:
  Display() {
    fcs->kind = 0;       // style 0
    fcs->sound_row = 2;  // type 2 reticles
    block->fcs = fcs;
    entry->reference = New<ObjectRecord>().address;
    entry->flags = TargetCandidateEntry::kInLimits | TargetCandidateEntry::kLocked;
    entry->lock_count = 1;
    entry->distance = GuestFloat(7.9);
    entry->point->Set(GuestFloat(0), GuestFloat(0), GuestFloat(5), GuestFloat(1));
    // The projection puts the point at pixel (200, 100) of the picture.
    PlantFloats(CameraMatrixOfFrame, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1928, 2036, 0, 1});
    // The projected x is 1928 * 16 = 0x7880. Starting at 0x7780 leaves 0x100 to go, so one draw
    // moves the place by 0x40 to 0x77C0.
    entry->screen_x = 0x7880 - 0x100;  // 16 pixels to the left: a quarter of that is made up
    entry->screen_y = 0x7F40;          // already there
    PlantString(ReticleNumberFormat, "%d");
    sight_lines = &Stub(CastSegmentAlt);
  }

  // A 16 x 16 rectangle around the reticle point, and the 8 x 8 digit beside it.
  void PlantSprites() {
    const Ptr<ReticleSpriteDef> reticle = New<ReticleSpriteDef>();
    Texture(reticle, -0x80, -0x80, 0x80, 0x80);
    ReticleSetsOfType2[0]->first = reticle;
    ReticleSetsOfType2[0]->count = 1;
    Texture(ReticleDigitSprite, 0, 0, 0x80, 0x80);
    // Only the glyph of 7 gets the texture, so the digit turns up only if the distance 7.9 is cut
    // to 7 and not rounded to 8.
    ReticleDigitGlyphs[7]->tex0 = kTextureTex0;
    ReticleDigitGlyphs[7]->uv.As<IntVec4>()->Set(0, 0, 16 << 4, 16 << 4);
    // 0x100 is 16 pixels, so a reticle smoothed to pixel 188 has its digit start at pixel 204.
    ReticleLabelOffsets[0]->dx = 0x100;
    // The mark of one lock, in its own colour, below the reticle.
    const Ptr<ReticleSpriteDef> mark = &LockCountMarkSets[12];
    // Around pixel (188, 100) these corners cover x 180 to 187 and y 116 to 123, clear of both the
    // reticle and the digit.
    Texture(mark, -0x80, 0x100, 0, 0x180);
    mark->colour.As<IntVec4>()->Set(0, 0x80, 0, 0x80);
    // The reticle and the digit take this red, so a green mark proves that the mark's own colour
    // was not overwritten.
    SightColourTable[2].As<IntVec4>()->Set(0x80, 0, 0, 0x80);
  }

  static void Texture(Ptr<ReticleSpriteDef> def, i32 x0, i32 y0, i32 x1, i32 y1) {
    def->x0 = x0, def->y0 = y0, def->x1 = x1, def->y1 = y1;
    def->uv[0] = 0;
    // The low word is u and the high word is v, each with four fraction bits: 16 texels are 0x100.
    def->uv[1] = u64{16 << 4} | u64{16 << 4} << 32;
    def->tex0 = kTextureTex0;
  }

  // Members are initialised in the order they are declared. The block is reached through the
  // machine and the entry through the block, so this order has to stay.
  const Ptr<MachineRecord> machine = &PlayerRecords[0];
  const Ptr<LockOnBlock> block = &machine->lock_on;
  const Ptr<LockOnTargetEntry> entry = &block->entries[0];
  const Ptr<FcsData> fcs = NewBytes(32).As<FcsData>();
  const Calls<Ptr<Vec4>, Ptr<Vec4>, Ptr<Vec4>>* sight_lines = nullptr;
};

TEST_F(Display, ALockedTargetsReticleNumberAndMarkLandWhereTheyShould) {
  PlantSprites();
  // The texture must be uploaded before the draw, and both the GIF channel and the GS must be
  // finished before the frame is read, or the picture could miss primitives still on their way.
  Run([&] {
    Boot();
    UploadTexture(0x80FFFFFF, 0x80FFFFFF);
    DrawFcsReticles(0);
    hw::GifChannel->WaitUntilIdle();
    sceGsSyncPath(kGsWait, 0);
  });
  const Picture frame = Frame1();
  frame.SavePng(testing::TempDir() + "fcs_reticles.png");
  // The reticle: x 0x77C0 is pixel 188, y pixel 100; 8 pixels either way.
  EXPECT_EQ(entry->screen_x, 0x77C0);
  EXPECT_EQ(entry->screen_y, 0x7F40);
  // A rectangle includes its left and top edges but not its right and bottom ones: 188 - 8 = 180
  // to 195 are red and 196 is not, and likewise rows 92 to 107 but not 108.
  EXPECT_EQ(frame.At(180, 92), kRed);
  EXPECT_EQ(frame.At(195, 107), kRed);
  EXPECT_NE(frame.At(179, 100), kRed);
  EXPECT_NE(frame.At(196, 100), kRed);
  EXPECT_NE(frame.At(188, 108), kRed);
  // The distance 7.9 is the digit 7, 16 pixels to the right of the point.
  EXPECT_EQ(frame.At(204, 100), kRed);
  EXPECT_EQ(frame.At(211, 107), kRed);
  EXPECT_NE(frame.At(212, 104), kRed);
  // The lock's mark keeps its own colour.
  EXPECT_EQ(frame.At(180, 116), kGreen);
  EXPECT_EQ(frame.At(187, 123), kGreen);
  EXPECT_NE(frame.At(188, 120), kGreen);
  // The sight line ran from the target to the sight origin.
  ASSERT_EQ(sight_lines->size(), 1u);
  // This compares addresses, so the cast has to receive the block's own origin and not a copy of
  // it.
  EXPECT_EQ(std::get<1>((*sight_lines)[0]), block->origin);
  EXPECT_EQ(FcsDrawPlayer, 0);
}

TEST_F(Display, NoFireControlDataDrawsNothing) {
  block->fcs = nullptr;
  // Starting from 3 shows that the player number is stored even when the routine then returns
  // without drawing.
  FcsDrawPlayer = 3;
  StubAllBut(DrawFcsReticles);
  DrawFcsReticles(0);
  EXPECT_TRUE(stub_calls().empty());
  EXPECT_EQ(FcsDrawPlayer, 0);
}

// Types 0 and 1 have routines of their own, and type 5 goes to the type 2 routine. Sight tracking
// is on in all three cases, so it is the style that keeps the diamond out of the first two.
TEST_F(Display, TheReticleTypeChoosesTheRoutineAndStyleOneShowsTheDiamond) {
  // OppositeAngle stays real because its result is checked below as an argument of the box
  // routine.
  StubAllBut(DrawFcsReticles, OppositeAngle);
  const auto& boxes = Stub(DrawFcsBoxAndAimDashes);
  block->primary = entry;
  block->state = LockOnBlock::kSightTracking;
  machine->aim->x = GuestFloat(0.25);
  machine->rotation->y = GuestFloat(1);
  // The heading of 1 is above zero, so this value is subtracted from it: 1 - 3 = -2 reaches the
  // box routine.
  OppositeAngleDown = GuestFloat(3);
  struct Case {
    u8 type, style;
    std::vector<std::string> calls;
  };
  for (const Case& c : {Case{0, 0, {"DrawLockReticleType0"}}, Case{1, 2, {"DrawLockReticleType1"}},
                        Case{5, 1, {"DrawLockReticleType2", "DrawAimDiamond"}}}) {
    fcs->sound_row = c.type;
    fcs->kind = c.style;
    ForgetStubCalls();
    DrawFcsReticles(0);
    std::vector<std::string> expected = {"SetAlphaBlend", "SetPixelTest"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    expected.push_back("DrawFcsBoxAndAimDashes");
    EXPECT_EQ(StubCallNames(), expected) << int{c.type};
  }
  const auto& box = boxes.back();
  EXPECT_EQ(HostFloat(std::get<2>(box)), 0.25f);
  EXPECT_EQ(HostFloat(std::get<3>(box)), -2.0f);
  // Without the sight tracking there is no diamond.
  block->state = 0;
  // Type 5 and style 1 are left from the last case, so the state alone removes the diamond. Calls
  // 0 and 1 are the two GS settings, which puts the reticle routine at 2.
  ForgetStubCalls();
  DrawFcsReticles(0);
  EXPECT_EQ(StubCallNames()[2], "DrawLockReticleType2");
  EXPECT_NE(StubCallNames()[3], "DrawAimDiamond");
}

TEST_F(Display, OffScreenPointsAreSkippedAndTheHoldStopsTheSmoothing) {
  Stub(DrawReticleSprites);
  Stub(DrawReticleNumber);
  struct Case {
    i32 x, y, z;
    bool drawn;
  };
  // On both axes 0xFFF1 and negative values are refused, and x is still accepted at 0xFFF0; a
  // depth of 0 passes and -1 does not. The last case has to stay last, because the checks after
  // the loop read the place it leaves.
  for (const Case& c : {Case{0xFFF0, 0, 0, true}, Case{0xFFF1, 5, 5, false}, Case{-1, 5, 5, false},
                        Case{5, -1, 5, false}, Case{5, 0xFFF1, 5, false}, Case{5, 5, -1, false},
                        Case{0x1237, 0x4000, 0, true}}) {
    // The case is captured by copy because the last stub is called again after the loop, when the
    // reference is gone.
    const auto& projections =
        Stub(ProjectToScreen, [c](Ptr<Vec4>, Ptr<IntVec4> s) { s->Set(c.x, c.y, c.z, 0); });
    // No case projects to 0x8000, so a changed x is enough to tell that the entry was drawn.
    entry->screen_x = 0x8000;
    entry->screen_y = 0x8000;
    ForgetStubCalls();
    WorldHoldCount = 0;
    DrawLockReticleType2(entry, 1, 0);
    EXPECT_EQ(projections.size(), 1u);
    EXPECT_EQ(stub_calls()[0].return_address, 0x163340u);
    EXPECT_EQ(entry->screen_x != 0x8000, c.drawn) << c.x << " " << c.y << " " << c.z;
  }
  // 0x1237 is masked to 0x1230 and smoothed from 0x8000; 0x4000 from 0x8000 gives 0x7000.
  EXPECT_EQ(entry->screen_x, 0x8000 + ((0x1230 - 0x8000) >> 2));
  EXPECT_EQ(entry->screen_y, 0x7000);
  // Without the hold, a second draw would take y another quarter of the way, from 0x7000 to
  // 0x6400.
  WorldHoldCount = 1;
  DrawLockReticleType2(entry, 1, 0);
  EXPECT_EQ(entry->screen_y, 0x7000);
  // Neither an empty entry nor one without a drawn flag is projected.
  const auto& projections = Stub(ProjectToScreen);
  // Being in range alone does not get an entry drawn. The count of 12 in the next call also walks
  // the entries behind it, which are empty.
  entry->flags = TargetCandidateEntry::kInRange;
  DrawLockReticleType2(entry, 12, 0);
  EXPECT_TRUE(projections.empty());
}

TEST_F(Display, SmoothingLandsWhenLessThanAQuarterStepIsLeft) {
  struct Case {
    i32 kept, projected, result;
  };
  Stub(DrawReticleSprites);
  Stub(DrawReticleNumber);
  // From 0x3FFD the quarter step is 3 >> 2 = 0, which would never arrive, so the place jumps to
  // the goal. From above, the shift rounds down: -1 >> 2 is -1, and 0x4001 arrives by itself.
  // Larger gaps move by 0x10 >> 2 = 4 and -8 >> 2 = -2.
  for (const Case& c : {Case{0x4001, 0x4000, 0x4000}, Case{0x3FFD, 0x4000, 0x4000},
                        Case{0x3FF0, 0x4000, 0x3FF4}, Case{0x4008, 0x4000, 0x4006}}) {
    Stub(ProjectToScreen, [c](Ptr<Vec4>, Ptr<IntVec4> s) { s->Set(0x100, c.projected, 0, 0); });
    entry->screen_y = c.kept;
    DrawLockReticleType2(entry, 1, 0);
    EXPECT_EQ(entry->screen_y, c.result) << c.kept;
  }
}

TEST_F(Display, SpritesAlternateBuffersAndLeaveTheUnsentWords) {
  const auto& kicks = Stub(KickGifScratchpadPacket);
  const Ptr<ReticleSpriteDef> defs = New<ReticleSpriteDef>(3);
  for (i32 i = 0; i < 3; ++i) Texture(defs + i, -16 * i, 0, 16, 16);
  *Ptr<u32>(0x70001060) = 0xABCD;  // corner 0's colour quadword: not written
  // The stubbed kick leaves the packets in the scratchpad. Three sprites use the buffers in the
  // order first, second, first, so afterwards the first buffer holds the third sprite and the
  // second buffer the second.
  DrawReticleSprites(0x1000, 0x2000, defs, 3);
  ASSERT_EQ(kicks.size(), 3u);
  EXPECT_THAT(kicks[0], FieldsAre(Ptr<void>(0x70001000), 11));
  EXPECT_THAT(kicks[1], FieldsAre(Ptr<void>(0x70002000), 11));
  EXPECT_EQ(Packet2dBufferIndex, 1);
  // The marker outlived two packets built around it in this buffer, so the builder skips that
  // quadword instead of clearing it.
  EXPECT_EQ(*Ptr<u32>(0x70001060), 0xABCDu);
  const std::vector<DecodedWrite> writes = DecodeGif(Ptr<void>(0x70002000), 11);
  // The next check copies the first five writes, so a shorter packet has to stop the test here.
  ASSERT_GE(writes.size(), 5u);
  EXPECT_THAT(std::vector<DecodedWrite>(writes.begin(), writes.begin() + 5),
              ElementsAre(Writes(gs::Reg::kPrim, 0), Writes(gs::Reg::kTex1_1, 0x60),
                          Writes(gs::Reg::kTex0_1, kTextureTex0), Writes(gs::Reg::kClamp_1, 0),
                          Writes(gs::Reg::kPrim, 0x1D6)));
  // The third sprite's corners: x less 32, and the largest depth.
  EXPECT_THAT(HostBytes(Ptr<void>(0x70001070), 16),
              ElementsAre(0xE0, 0x0F, 0, 0, 0, 0x20, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// The brackets of types 0 and 1: which definitions are drawn where, by the lock progress.
class Brackets : public Display {
 protected:
  Brackets() {
    // Each set points at the same eight definitions, so a drawn piece can be named by its index
    // from d, whichever set it came from.
    for (const auto& sets : {&ReticleSetsOfType0, &ReticleSetsOfType1}) {
      for (i32 k = 0; k < 3; ++k) {
        (*sets)[k]->first = d;
        (*sets)[k]->count = 8;
      }
    }
    // The projection returns the place already kept in the entry. Smoothing then moves nothing,
    // and an offset from 0x4000 is the bracket's own.
    Stub(ProjectToScreen, [](Ptr<Vec4>, Ptr<IntVec4> s) { s->Set(0x4000, 0x4000, 0, 0); });
    entry->screen_x = 0x4000;
    entry->screen_y = 0x4000;
    entry->flags = TargetCandidateEntry::kInLimits;
    Stub(DrawReticleSprites, [this](i32 x, i32 y, Ptr<ReticleSpriteDef> first, i32 count) {
      draws.push_back({x - 0x4000, y - 0x4000, static_cast<i32>(first - d), count});
    });
    Stub(DrawReticleNumber);
  }

  struct Draw {
    i32 dx, dy, first, count;
    friend bool operator==(const Draw&, const Draw&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Draw& w) {
      return out << "(" << w.dx << "," << w.dy << " D" << w.first << " x" << w.count << ")";
    }
  };

  // The style picks the counter that drives the brackets: held frames for 0, lockable frames for
  // 1, cone frames for 2. Passing all three shows that the others are ignored.
  std::vector<Draw> Drawn(i32 type, i32 style, i16 held, i32 lockable, i16 cone) {
    entry->held_frames = held;
    entry->lockable_frames = lockable;
    entry->cone_frames = cone;
    draws.clear();
    if (type == 0) DrawLockReticleType0(entry, 1, style);
    if (type == 1) DrawLockReticleType1(entry, 1, style);
    return draws;
  }

  const Ptr<ReticleSpriteDef> d = New<ReticleSpriteDef>(8);
  std::vector<Draw> draws;
};

TEST_F(Brackets, ThePiecesCloseInWithTheLockProgress) {
  using V = std::vector<Draw>;
  // The two halves stand (15 - frames) * 256 away from the centre: 256 at 14 frames, 3840 at 0,
  // and closed at 15.
  EXPECT_EQ(Drawn(0, 0, 14, 0, 0), (V{{-256, 0, 0, 1}, {256, 0, 1, 1}}));
  EXPECT_EQ(Drawn(0, 0, 0, 0, 0), (V{{-3840, 0, 0, 1}, {3840, 0, 1, 1}}));
  EXPECT_EQ(Drawn(0, 0, 15, 0, 0), (V{{0, 0, 0, 2}, {0, 0, 2, 2}}));
  EXPECT_EQ(Drawn(0, 0, 25, 0, 0), (V{{0, 0, 0, 2}, {0, 0, 2, 2}, {0, 0, 4, 2}, {0, 0, 6, 1}}));
  // Style 1 uses four corner pieces. With one frame left they are 512 away in x but only 256 in y.
  EXPECT_EQ(Drawn(0, 1, 0, 14, 0),
            (V{{512, -256, 0, 1}, {512, 256, 1, 1}, {-512, -256, 2, 1}, {-512, 256, 3, 1}}));
  EXPECT_EQ(Drawn(0, 1, 0, 17, 0),
            (V{{0, 0, 0, 4}, {0, 0, 0, 4}, {0, 0, 0, 4}, {0, 0, 0, 4}, {0, 0, 4, 2}}));
  // Ten cone frames do not narrow the gap: they would leave 5 * 256 = 1280, while 3840 is the gap
  // of a count of 0.
  EXPECT_EQ(Drawn(0, 2, 0, 0, 10), (V{{-3840, 0, 0, 1}, {3840, 0, 1, 1}}));  // spread from +0x08
  EXPECT_EQ(Drawn(0, 3, 25, 25, 25), V{});
  // Type 1 keeps four pieces in place and moves the side pieces by 32 a frame, so the gap is 32 at
  // 14 frames and 15 * 32 = 480 at 0.
  EXPECT_EQ(Drawn(1, 0, 14, 0, 0), (V{{0, 0, 0, 4}, {32, 0, 4, 1}, {-32, 0, 5, 1}}));
  EXPECT_EQ(Drawn(1, 0, 20, 0, 0), (V{{0, 0, 0, 6}, {0, 0, 6, 1}}));
  EXPECT_EQ(Drawn(1, 1, 0, 0, 0).size(), 8u);
  EXPECT_EQ(Drawn(1, 1, 0, 0, 0)[4], (Draw{-480, 0, 4, 1}));
  EXPECT_EQ(Drawn(1, 2, 0, 0, 15), (V{{0, 0, 0, 4}, {0, 0, 0, 4}, {0, 0, 0, 4}, {0, 0, 0, 4}}));
}

TEST_F(Brackets, TheSightLineIsTestedOnlyOnceTheLockHasGrown) {
  const auto& tests = Stub(TestTargetSightLine, [](i32, Ptr<LockOnTargetEntry>) { return 3; });
  entry->flags = TargetCandidateEntry::kInLimits | TargetCandidateEntry::kLocked;
  entry->lock_count = 2;
  // One frame short of 25 the pieces take colour 1 without a sight test, even though the entry is
  // locked.
  Drawn(0, 0, 24, 0, 0);
  EXPECT_TRUE(tests.empty());
  EXPECT_EQ(HostBytes(d->colour, 16), HostBytes(&SightColourTable[1], 16));
  // At 25 the test runs; the blocked line colours the pieces and draws two marks of its set.
  SightColourTable[3].As<IntVec4>()->Set(1, 2, 3, 4);
  const std::vector<Draw> drawn = Drawn(0, 0, 25, 0, 0);
  EXPECT_EQ(tests.size(), 1u);
  EXPECT_EQ(HostBytes(d->colour, 16), HostBytes(&SightColourTable[3], 16));
  EXPECT_EQ(drawn.back().count, 2);
  // The mark set lies outside d, so its index is measured from d in the same way as the recording
  // stub does it.
  EXPECT_EQ(drawn.back().first, static_cast<i32>(Ptr<ReticleSpriteDef>(LockCountMarkSets) - d));
}

}  // namespace
}  // namespace lifted

namespace lifted {
namespace {

// The box and dashes through a projection that keeps x and y and puts every point in front.
class FcsBox : public Display {
 protected:
  FcsBox() {
    projections =
        &Stub(ProjectPointByMatrix, [this](Ptr<IntVec4> s, Ptr<Matrix4>, Ptr<Vec4> p, i32) {
          const i32 x = static_cast<i32>(HostFloat(p->x)) * 16 + 0x8000;
          s->Set(x, static_cast<i32>(HostFloat(p->y)) * 16 + 0x8000, 0x100, 0);
          // The count runs on across calls, so setting clip_at to projected + n spoils the nth
          // point of the next draw. 0x10011 is one past the largest x accepted, and a clip_at of 0
          // never matches because the count is raised first.
          if (++projected == clip_at) s->x = 0x10011;
        });
    lines = &Stub(DrawFlatRectVec);
    Stub(FloatSine, [](F32 x) { return GuestFloat(std::sin(HostFloat(x))); });
  }

  const Calls<Ptr<IntVec4>, Ptr<Matrix4>, Ptr<Vec4>, i32>* projections = nullptr;
  const Calls<Ptr<FlatColourWords>, Ptr<FlatVertexPair>, u32>* lines = nullptr;
  i32 projected = 0, clip_at = 0;
  const Ptr<Vec4> position = NewVector(0, 0, 0);
};

TEST_F(FcsBox, TheBoxIsDrawnWholeOrNotAtAll) {
  fcs->box_bits = 0x01;
  block->primary = entry;  // locked: the clear-sight colour
  DrawFcsBoxAndAimDashes(block, position, GuestFloat(0), GuestFloat(0));
  ASSERT_EQ(lines->size(), 8u);
  EXPECT_EQ(std::get<0>((*lines)[0]).address, (&SightColourTable[2]).address);
  EXPECT_EQ(std::get<2>((*lines)[0]), 0x2060C000u);
  // Half angles of 0: the first point is (-25, 0), the last closes the outline.
  EXPECT_EQ(FcsOutlineBuffer->screen[0]->x, 0x8000 - 25 * 16);
  EXPECT_EQ(FcsOutlineBuffer->screen[0]->z, -1);
  EXPECT_EQ(FcsOutlineBuffer->screen[8]->x, FcsOutlineBuffer->screen[0]->x);
  EXPECT_EQ(HostFloat(FcsOutlineBuffer->points[3]->w), 1.0f);

  // The fourth of the eight new points fails, yet all eight are projected before the outline is
  // dropped. The stub writes a depth of 0x100, so the -1 in point 7 was stored during this second
  // run.
  clip_at = projected + 4;  // one point off the screen
  DrawFcsBoxAndAimDashes(block, position, GuestFloat(0), GuestFloat(0));
  EXPECT_EQ(lines->size(), 8u);
  EXPECT_EQ(projections->size(), 16u);
  EXPECT_EQ(FcsOutlineBuffer->screen[7]->z, -1);
}

TEST_F(FcsBox, TheDashesStepOutEveryThreeFrames) {
  fcs->box_bits = 0x02;
  // A step lasts three frames, so 4 / 3 = 1 selects the second one.
  BattleFrameCounter = 4;  // the second of four steps
  DrawFcsBoxAndAimDashes(block, position, GuestFloat(0), GuestFloat(0));
  ASSERT_EQ(lines->size(), 3u);
  // Straight ahead: 2 * 410 / 4 + 103 = 308, then 205 further for each dash.
  EXPECT_THAT(HostFloats(&FcsOutlineBuffer->points[0]), ElementsAre(-15, 0, 308 + 3 * 205, 1));
  EXPECT_THAT(HostFloats(&FcsOutlineBuffer->points[1]), ElementsAre(15, 0, 308 + 3 * 205, 1));
  // A dash with a clipped end is skipped; the others are still drawn.
  clip_at = projected + 3;
  // The third projected point is the first end of the second dash, so two of the three dashes are
  // added: 3 + 2 = 5 lines.
  DrawFcsBoxAndAimDashes(block, position, GuestFloat(0), GuestFloat(0));
  EXPECT_EQ(lines->size(), 5u);
  block->fcs = nullptr;
  DrawFcsBoxAndAimDashes(block, position, GuestFloat(0), GuestFloat(0));
  EXPECT_EQ(lines->size(), 5u);
}

TEST_F(FcsBox, ScreenPointsOutsideTheGsRangeAreClipped) {
  const Ptr<IntVec4> p = New<IntVec4>();
  struct Case {
    i32 x, y, z, clipped;
  };
  // Both limits are inclusive: 0x10010 and 16770000 pass, one more is clipped, and so are negative
  // values.
  for (const Case& c : {Case{0x10010, 0x10010, 16770000, 0}, Case{0x10011, 0, 0, 1},
                        Case{0, 0, 16770001, 1}, Case{-1, 0, 0, 1}, Case{0, 0, -1, 1}}) {
    p->Set(c.x, c.y, c.z, 0);
    EXPECT_EQ(IsScreenPointClipped(p), c.clipped) << c.x << " " << c.z;
  }
}

TEST_F(FcsBox, TheDiamondSurroundsWhereTheSightPointsAtTheTargetsDistance) {
  Stub(YawPitchToDirection, [](Ptr<Vec4> d, F32, F32) {
    d->Set(GuestFloat(0), GuestFloat(0), GuestFloat(1), GuestFloat(1));
  });
  const auto& projected_points =
      Stub(ProjectToScreen, [](Ptr<Vec4>, Ptr<IntVec4> s) { s->Set(0x5000, 0x6000, 7, 0); });
  block->primary = entry;
  block->origin->Set(GuestFloat(0), GuestFloat(0), GuestFloat(0), GuestFloat(1));
  // The target lies off the sight's axis at distance sqrt(9 + 16) = 5, so the projected centre is
  // (0, 0, 5) along the sight and not the target's own point.
  entry->point->Set(GuestFloat(3), GuestFloat(0), GuestFloat(4), GuestFloat(1));
  AimDiamondVertices[0]->w = 0x1234;
  DrawAimDiamond(block);
  ASSERT_EQ(projected_points.size(), 1u);
  EXPECT_EQ(stub_calls().back().return_address, 0x164C54u);
  EXPECT_EQ(lines->size(), 4u);
  EXPECT_THAT(HostFloats(std::get<0>(projected_points[0])), ElementsAre(0, 0, 5, 1));
  EXPECT_EQ(AimDiamondVertices[0]->x, 0x5000 - 0xF0);
  EXPECT_EQ(AimDiamondVertices[1]->y, 0x6000 + 0x78);
  EXPECT_EQ(AimDiamondVertices[3]->y, 0x6000 - 0x78);
  EXPECT_EQ(AimDiamondVertices[4]->x, 0x5000 - 0xF0);
  // The fifth vertex closes the diamond as a copy of the first, and the planted w shows that the
  // whole vertex is copied.
  EXPECT_EQ(AimDiamondVertices[4]->w, 0x1234);
}

}  // namespace
}  // namespace lifted
