// The surface effect pool, the glows' alpha rules and the depth test of their sprite.

#include "lifted/effects/surfaces/routines.h"
#include "lifted/kit/hardware.h"
#include "lifted/library/format/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/tables.h"
#include "lifted/render/objects/routines.h"
#include "lifted/render/primitives/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Covers surface effects from their start to their drawing: records are filled from a source item
// and a kind, walked by their handlers, and drawn as glows whose alpha depends on the battle
// frame. The glow tests replace the sprite routine to catch the alpha, texture word and point it
// is given. The depth tests run that routine itself, with the projection and the depth readback
// replaced by chosen values.
class Surfaces : public GameTest {
 protected:
  Surfaces() {
    TexturePacketTable = kinds;
    kinds[2]->kind = 1;
    kinds[2]->width = 1024;
    kinds[2]->height = 3;
    SurfaceEffectStartTable[1] = SurfaceEffectStart(StartSizedSurfaceEffect.pc);
    mesh->data = NewBytes(0x100).As<u8>();
    PlantFloats(mesh->data.Load().As<void>(0x40), {1, 2, 3, 1});
    // The point is an address in the scratchpad copy of the mesh data, and the start must turn it
    // back into an offset. 0x48 rounds down to the quadword at 0x40, where the floats above were
    // planted.
    item->point = Ptr<Vec4>(0x70000100 + 0x48);  // inside the copy's fifth quadword
    item->words[2] = 5;
    // This word picks the kind, here kinds[2], while the 5 in the word before it becomes a size of
    // 20.
    item->words[3] = 2;
  }

  const Ptr<SurfaceEffectKind> kinds = New<SurfaceEffectKind>(4);
  const Ptr<SurfaceMeshRecord> mesh = NewBytes(0x10).As<SurfaceMeshRecord>();
  const Ptr<SurfaceEffectSource> item = New<SurfaceEffectSource>();
  const Ptr<ObjectRecord> owner = New<ObjectRecord>();
};

TEST_F(Surfaces, AStartFillsTheRecordFromItsItemAndItsKindsStartHandlerSizesIt) {
  const auto& prints = Stub(PrintFormat);
  const Ptr<SurfaceEffect> effect = &SurfaceEffectPool[0];
  StartSurfaceEffect(owner, effect, mesh, item);
  EXPECT_EQ(effect->owner, owner);
  EXPECT_EQ(effect->descriptor, kinds + 2);
  EXPECT_EQ(effect->kind, 1);
  EXPECT_THAT(HostFloats(effect->point), ElementsAre(1, 2, 3, 1));
  EXPECT_EQ(effect->active, 1);
  EXPECT_EQ(effect->size, 20);
  EXPECT_EQ(effect->width_exponent, 10);
  EXPECT_EQ(effect->height_exponent, 1);
  EXPECT_THAT(prints, ElementsAre(FieldsAre(Ptr<char>(0x4C9B20), testing::_)));
  // Sizes below 2 give 0; 2 and 3 give 1, 4 to 7 give 2.
  for (const auto& [size, exponent] :
       std::vector<std::pair<i32, i32>>{{1, 0}, {-4, 0}, {7, 2}, {8, 3}}) {
    kinds[2]->width = size;
    StartSizedSurfaceEffect2(effect, owner, mesh, item);
    EXPECT_EQ(effect->width_exponent, exponent) << size;
  }
}

TEST_F(Surfaces, TheWalkRunsActiveRecordsAndThoseThatHandlersAdd) {
  std::vector<i32> run;
  const Fn<void(Ptr<SurfaceEffect>)> handler(0xF1000);
  Stub(handler, [&](Ptr<SurfaceEffect> effect) {
    run.push_back(effect - &SurfaceEffectPool[0]);
    // The count grows from 3 to 4 during the walk, so record 3 is reached only if the count is
    // read again after each handler.
    if (run.size() == 1) ++SurfaceEffectCount;
  });
  SurfaceEffectHandlerTable[0] = handler;
  SurfaceEffectCount = 3;
  for (i32 i : {0, 2, 3}) SurfaceEffectPool[i]->active = 1;
  RunSurfaceEffectHandlers();
  EXPECT_THAT(run, ElementsAre(0, 2, 3));
  EXPECT_EQ(TickSurfaceEffects(), 0);
  DeactivateSurfaceEffect(&SurfaceEffectPool[2]);
  run.clear();
  RunSurfaceEffectHandlers();
  // The stub raises the count once more on this walk, but record 4 is not active, so nothing else
  // runs. Record 2 leaves a gap that does not stop the walk.
  EXPECT_THAT(run, ElementsAre(0, 3));
}

class Glows : public Surfaces {
 protected:
  Glows() {
    effect->owner = owner;
    effect->descriptor = kinds + 2;
    effect->size = 12;
    effect->width_exponent = 5;
    effect->height_exponent = 4;
    kinds[2]->texture_format = 1;
    kinds[2]->texture_base = 0x2000;
    kinds[2]->clut_base = 0x3000;
    kinds[2]->width = 128;
    kinds[2]->red = 10, kinds[2]->green = 20, kinds[2]->blue = 30;
    PlantFloats(owner->matrix, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 200, 300, 1});
    PlantFloats(effect->point, {1, 2, 3, 1});
    Stub(DrawDepthTestedSprite, [this](Ptr<Vec4> point, i32, i32, i32, u64 tex0, Ptr<TexCoordPair>,
                                       Ptr<FlatColourWords> colour, i32, i32, i32) {
      alphas.push_back(colour->a);
      last_tex0 = tex0;
      last_point = HostFloats(point);
    });
  }

  // Returns -1 when nothing was drawn, which keeps that apart from a sprite drawn with an alpha of
  // 0.
  i32 AlphaAt(u32 frame, void (*draw)(Ptr<SurfaceEffect>)) {
    BattleFrameCounter = frame;
    alphas.clear();
    draw(effect);
    return alphas.empty() ? -1 : alphas[0];
  }

  const Ptr<SurfaceEffect> effect = &SurfaceEffectPool[5];
  std::vector<i32> alphas;
  u64 last_tex0 = 0;
  std::vector<float> last_point;
};

void Pulse(Ptr<SurfaceEffect> effect) { DrawPulsingSurfaceGlow(effect); }
void Phased(Ptr<SurfaceEffect> effect) { DrawPhasedSurfaceGlow(effect); }
void Flash(Ptr<SurfaceEffect> effect) { DrawFlashingSurfaceGlow(effect); }

TEST_F(Glows, APulseSwingsBetweenItsAlphasAlongTheSine) {
  PlantFloats(&kinds[2]->period, {8, 20, 100, 2});  // period, low, high, phase
  // A turn is 4096 entries and the period 8 frames, so each frame moves on by 512 entries and only
  // those need values.
  for (i32 i = 0; i < 4096; i += 512)
    SineTable[i] = GuestFloat(std::sin(i * 2 * 3.141592653589793 / 4096));
  // Frame 10 is 2 of 8: a quarter turn, the sine's top.
  EXPECT_EQ(AlphaAt(10, Pulse), 20 + 80);
  EXPECT_EQ(AlphaAt(4, Pulse), 20 + 40);   // half a turn: sine 0
  EXPECT_EQ(AlphaAt(6, Pulse), 20);        // three quarters: the bottom
  EXPECT_EQ(AlphaAt(0, Phased), 20 + 80);  // two frames on
  // The owner's matrix has no rotation, so the point (1, 2, 3) is only moved by its translation
  // (100, 200, 300).
  EXPECT_THAT(last_point, ElementsAre(101, 202, 303, 1));
  // The GS texture word holds the buffer width in units of 64 pixels, so 128 becomes 2. The
  // exponents 5 and 4 come from the effect and not from the width of its kind.
  EXPECT_EQ(last_tex0, 0x8000000400000000u | u64{0x13} << 20 | 0x2000u | u64{2} << 14 |
                           u64{5} << 26 | u64{4} << 30 | u64{0x3000} << 37);
  // With a period of less than one frame there is no swing, and the alpha is a fixed 128, outside
  // the range of 20 to 100.
  kinds[2]->period = 0.5f;
  EXPECT_EQ(AlphaAt(3, Pulse), 128);
  owner->flags = ObjectRecord::kFinished;
  EXPECT_EQ(AlphaAt(3, Pulse), -1);
}

TEST_F(Glows, AFlashIsDarkThenRisesToHalfWayAndFalls) {
  PlantFloats(&kinds[2]->period, {10, 4});  // 6 dark frames, 4 lit
  EXPECT_EQ(AlphaAt(5, Flash), 0);
  EXPECT_EQ(AlphaAt(6, Flash), 0);
  EXPECT_EQ(AlphaAt(7, Flash), 64);
  EXPECT_EQ(AlphaAt(8, Flash), 128);
  // Each lit frame adds 256 / 4 = 64. Frame 19 is 9 within the period, three frames after the dark
  // part, and 192 is past the peak of 128, so it is folded back to 64.
  EXPECT_EQ(AlphaAt(19, Flash), 256 - 192);
  // No trap: the counter stands for the remainder, and a negative dark part counts as huge.
  kinds[2]->period = 0.0f;
  // The dark part is 0 - 4, which is huge when unsigned, so frame 1 falls inside it.
  EXPECT_EQ(AlphaAt(1, Flash), 0);
}

TEST_F(Glows, TheSteadyGlowTakesItsColourFromTheDefaults) {
  PlantFloats(Ptr<void>(0x4C9B30), {0, 0, 1, 1});
  // The fourth word of the default colour is its alpha.
  Ptr<u32>(0x4C9B40)[3] = 77;
  EXPECT_EQ(AlphaAt(0, [](Ptr<SurfaceEffect> e) { DrawSteadySurfaceGlow(e); }), 77);
}

class DepthTest : public GameTest {
 protected:
  DepthTest() {
    // Screen positions and depths are in sixteenths, hence the factors of 16 in the values below.
    Stub(ProjectToScreen,
         [this](Ptr<Vec4>, Ptr<IntVec4> out) { out->Set(screen[0], screen[1], screen[2], 16); });
    Stub(BuildImageReadbackPacket);
    Stub(RunImageReadback, [this](Ptr<ImageReadbackPacket>, Ptr<void> to) {
      *to.As<u32>() = stored_depth;
      return 0;
    });
    Stub(sceGsSyncPath);
  }

  void Draw(i32 size = 16) {
    DrawDepthTestedSprite(point, size, size, 5, 0x1234, coordinates, colour, 0x800, 0, 0x40000);
  }

  std::array<i32, 3> screen = {2048 * 16, 2048 * 16, 0x50000 * 16};
  u32 stored_depth = 0;
  const Ptr<Vec4> point = NewVector(0, 0, 0);
  const Ptr<TexCoordPair> coordinates = New<TexCoordPair>();
  const Ptr<FlatColourWords> colour = New<FlatColourWords>();
  const Calls<Ptr<IntVec4>, Ptr<FlatColourWords>, Ptr<TexCoordPair>, u64, i32, i32, i64, u32, i32,
              i32>& sprites = Stub(DrawCenteredSpriteAdditive);
};

TEST_F(DepthTest, AVisibleSpriteIsDrawnAtItsDepthAndANearerSurfaceHidesIt) {
  stored_depth = 0xFF000000 | (0x50000 + 0x800);  // within the tolerance; the top byte is not depth
  Draw();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_THAT(sprites[0], FieldsAre(testing::_, colour, coordinates, 0x1234u, 16, 16,
                                    0x50000 * 16 + 5, 0x200000u, 320, 224));
  // Larger depths are nearer. The tolerance of 0x800 still lets a stored 0x50800 pass, and one
  // more hides the sprite, so the count stays at 1.
  stored_depth = 0x50000 + 0x801;
  Draw();
  EXPECT_EQ(sprites.size(), 1u);
}

TEST_F(DepthTest, BehindTheViewerOrOffTheScreenNothingIsReadOrDrawn) {
  // Stubbed again to get the list of its calls, which shows that a rejected sprite does not even
  // cost a readback.
  const auto& reads = Stub(BuildImageReadbackPacket);
  screen[2] = -16;
  Draw();
  screen = {(2048 + 328) * 16, 2048 * 16, 16};  // 320 + 8 away: touching is not enough
  Draw();
  // The sprite is 16 wide, so at 327 from the centre its half width of 8 reaches one pixel inside
  // the edge at 320.
  screen = {(2048 + 327) * 16, 2048 * 16, 0x50000 * 16};
  Draw();
  EXPECT_EQ(reads.size(), 1u);
  EXPECT_EQ(sprites.size(), 1u);
}

TEST_F(DepthTest, BelowTheReferenceDepthTheSpriteShrinks) {
  screen[2] = 0x10000 * 16;
  Draw(16);
  ASSERT_EQ(sprites.size(), 1u);
  // The depth is 0x30000 below the reference of 0x40000. In sixteenths that is 0x300000, and
  // divided by 0x40000 it takes 12 off the size of 16.
  EXPECT_EQ(std::get<4>(sprites[0]), 16 - (0x30000 * 16) / 0x40000);  // 4
  screen[2] = 0;  // at depth 0 it shrinks to nothing
  Draw(16);
  EXPECT_EQ(sprites.size(), 1u);
}

}  // namespace
}  // namespace lifted
