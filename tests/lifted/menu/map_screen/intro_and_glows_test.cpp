// Screen F's intro model, which appears turning, starts the music at its frame 70, sends the glows
// away at 80 and fades from 81; and the glow models, which grow, hold and fade once sent away.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "lifted/library/math/routines.h"
#include "lifted/library/soft_float/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/menu/frame/routines.h"
#include "lifted/menu/map_screen/records.h"
#include "lifted/menu/map_screen/routines.h"
#include "lifted/menu/widgets/records.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Follows both kinds of model from creation to their finished flag, on constants chosen to give
// round numbers. The intro's age picks what an update does: turn in, hold, play the sound and the
// music, release the glows, then turn out. The two kinds meet in one place, where the intro's
// frame 80 sets the fading flag in the glow records. A glow's own update acts on that flag once
// its scale has reached 1, so the flag may be set earlier but must not be set before the glow is
// created.
class IntroAndGlows : public GameTest {
 protected:
  IntroAndGlows() {
    IntroModelWork = New<IntroModel>();
    for (i32 i = 0; i < kScreenFBuffersD; ++i) GlowModels[i] = New<GlowModel>();
    // The x positions are sums: element 10 + offset 1 + IntroX 4 = 15 for the intro, and 10 + 1 +
    // GlowX 8 = 19 for glow 3.
    element->position->Set(10.0f, 100.0f, 5.0f);
    element->colour->Set(1.0f, 2.0f, 3.0f, 30.0f);
    offset->Set(1.0f, 2.0f, 0.0f);
    IntroX = 4.0f;
    IntroAppearStep = 30.0f;
    IntroAppearFactor = 3.0f;
    IntroFadeStep = 45.0f;
    IntroFadeFactor = 3.0f;
    IntroFadeZScale = 2.0f;
    GlowStartScale = 0.5f;
    GlowScaleStep = 0.25f;
    GlowX = 8.0f;
    GlowDarkZ = -3.0f;
    // Returning the pack's address plus the entry number lets a test read from a model pointer
    // which entry was asked for: 0x600000 + 28 is entry 28.
    Stub(PackEntryAddress, [](Ptr<DataPack> pack, i32 n) { return Ptr<void>(pack.address + n); });
    MenuHeapData3105 = Ptr<void>(0x600000);
    Stub(PlaySoundEffect, [this](i32 sound, i32) {
      sounds.push_back(sound);
      return 0;
    });
    Stub(PlayBgmTrack);
    // The runtime library's doubles, whose tables the test does not hold, done on the host.
    Stub(FloatToDouble, [](F32 x) { return Double(HostFloat(x)); });
    Stub(DoubleToFloat, [](F64 x) { return GuestFloat(Host(x)); });
    Stub(DoubleSine, [](F64 x) { return Double(std::sin(Host(x))); });
    Stub(DoubleCosine, [](F64 x) { return Double(std::cos(Host(x))); });
    Stub(DoubleAdd, [](F64 a, F64 b) { return Double(Host(a) + Host(b)); });
    StubAllBut(CreateIntroModel, UpdateIntroModel, StartGlowModelsFadeOut, CreateGlowModel,
               UpdateGlowModel, FindFreeMenuSlot, MemoryFill, CopyMatrix);
  }
  // The guest's doubles travel as raw 64-bit words, so the bits are reinterpreted and not
  // converted.
  static F64 Double(double x) { return F64::FromBits(std::bit_cast<u64>(x)); }
  static double Host(F64 x) { return std::bit_cast<double>(x.bits); }
  Ptr<SpotScreenObject> element = New<SpotScreenObject>();
  Ptr<Vec4> offset = New<Vec4>();
  std::vector<i32> sounds;
};

TEST_F(IntroAndGlows, TheIntroAppearsStartsTheMusicSendsTheGlowsAwayAndFades) {
  const auto& music = Stub(PlayBgmTrack);
  element->blend = 1;
  CreateIntroModel(0, element, offset);
  const Ptr<IntroModel> r = IntroModelWork;
  EXPECT_EQ(MenuSlotTables->updates[140].Load().pc, 0x224E10u);
  EXPECT_EQ(HostFloats(r->position), (std::vector<float>{15.0f, 12.0f, 5.0f, 1.0f}));
  EXPECT_EQ(HostFloat(r->target_alpha), 30.0f);
  EXPECT_EQ(r->blend_selectors, 0x48);
  EXPECT_EQ(r->model.Load().address, 0x600000u + 28);

  UpdateIntroModel(140);  // frame 0: angle 30, u = 3 x 30 / 180 = 0.5
  // The alpha moves by 10 a frame whatever the angle: 10, 20, 30 while appearing, and 20 on the
  // first frame of the fade although the angle is then at half.
  EXPECT_EQ(HostFloat(r->colour->w), 10.0f);
  EXPECT_NEAR(HostFloat(r->x_scale), std::sin(0.5), 1e-6);
  EXPECT_NEAR(HostFloat(r->z_scale), std::cos(0.5) + 1.0, 1e-6);
  UpdateIntroModel(140);
  UpdateIntroModel(140);  // frame 2: the angle reaches 90 and is held
  EXPECT_EQ(HostFloat(r->angle), 90.0f);
  // Exactly 1, where the formula would give sin(3 x 90 / 180) = sin 1.5, about 0.997: at the end
  // of the turn the final values are stored and not computed.
  EXPECT_EQ(HostFloat(r->x_scale), 1.0f);
  EXPECT_EQ(HostFloat(r->colour->w), 30.0f);
  while (r->age != 80) UpdateIntroModel(140);
  EXPECT_EQ(sounds, (std::vector<i32>{1019}));
  EXPECT_EQ(music.size(), 1u);
  // The age already reads 80, but the update that handles frame 80 has not run yet.
  EXPECT_EQ(GlowModels[18].Load()->fading, 0);
  UpdateIntroModel(140);  // frame 80
  EXPECT_EQ(GlowModels[0].Load()->fading, 1);
  EXPECT_EQ(GlowModels[18].Load()->fading, 1);

  UpdateIntroModel(140);  // frame 81: the fade, angle 45
  EXPECT_EQ(HostFloat(r->colour->w), 20.0f);
  // u is 0.75 here, and the functions change places: while appearing x followed the sine and z the
  // cosine, now z follows the sine and x the cosine.
  const double u = 3.0 * 45.0 / 180.0;
  EXPECT_NEAR(HostFloat(r->z_scale), std::sin(u) * 2.0, 1e-6);
  EXPECT_NEAR(HostFloat(r->x_scale), 2.0 * std::cos(u) + 1.0, 1e-6);
  UpdateIntroModel(140);  // angle 0: the end values
  // The formula would give 2 x cos 0 + 1 = 3 at angle 0; the stored end value is 2.
  EXPECT_EQ(HostFloat(r->x_scale), 2.0f);
  EXPECT_EQ(HostFloat(r->z_scale), 0.0f);
  // The finished flag comes one update after the angle reaches 0, so the end values last for a
  // frame before a release is possible.
  EXPECT_EQ(r->finished, 0);
  UpdateIntroModel(140);
  EXPECT_EQ(r->finished, 1);
  EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(IntroAndGlows, ATakenIntroSlotRefusesTheCreation) {
  // A routine in the draw table alone is enough to make the slot count as taken. The 7 is a marker
  // that a creation would overwrite.
  MenuSlotTables->draws[140] = MenuSlotRoutine(0x100000);
  IntroModelWork.Load()->slot = 7;
  CreateIntroModel(0, element, offset);
  EXPECT_EQ(IntroModelWork.Load()->slot, 7);
  EXPECT_FALSE(MenuSlotTables->updates[140].Load());
}

TEST_F(IntroAndGlows, AGlowGrowsHoldsAndFadesOnceSentAway) {
  CreateGlowModel(0, element, 3, offset);
  const Ptr<GlowModel> r = GlowModels[3];
  EXPECT_EQ(r->slot, 113);
  EXPECT_EQ(HostFloats(r->position, 3), (std::vector<float>{19.0f, 12.0f, 5.0f}));
  EXPECT_EQ(HostFloats(r->dark_position, 3), (std::vector<float>{19.0f, 12.0f, -3.0f}));
  EXPECT_EQ(HostFloats(r->dark_colour), (std::vector<float>{40.0f, 80.0f, 80.0f, 24.0f}));
  EXPECT_EQ(r->blend_selectors, 0x48);
  EXPECT_EQ(r->dark_blend_selectors, 0x42);
  EXPECT_EQ(r->dark_model.Load().address, 0x600000u + 25);

  r->fading = 1;  // sent away while still growing: it waits for full size
  // The scale grows by 0.25 per update: 0.5, 0.75, 1.0. The alpha is still 30 when it arrives,
  // although the fading flag was set from the start.
  UpdateGlowModel(113);
  EXPECT_EQ(HostFloat(r->scale), 0.75f);
  UpdateGlowModel(113);
  EXPECT_EQ(HostFloat(r->scale), 1.0f);
  EXPECT_EQ(HostFloat(r->colour->w), 30.0f);
  // Five updates take 5 each from the colour's alpha, 30 to 5, and 1.5 each from the dark copy's,
  // 24 to 16.5. The sixth finishes the glow when the first runs out, well before the dark one
  // could.
  for (i32 f = 0; f < 5; ++f) UpdateGlowModel(113);
  EXPECT_EQ(HostFloat(r->colour->w), 5.0f);
  EXPECT_EQ(HostFloat(r->dark_colour->w), 16.5f);
  EXPECT_EQ(r->finished, 0);
  UpdateGlowModel(113);
  EXPECT_EQ(r->finished, 1);
}

TEST_F(IntroAndGlows, AGlowCreatedAfterTheSendingNeverFades) {
  GlowModels[0].Load()->fading = 1;
  // Above 1 the scale is neither stepped nor clamped. The glow could fade from its first update,
  // so the steady alpha proves that creation cleared the flag.
  GlowStartScale = 1.5f;  // full size at once
  CreateGlowModel(0, element, 0, offset);
  for (i32 f = 0; f < 10; ++f) UpdateGlowModel(110);
  EXPECT_EQ(HostFloat(GlowModels[0].Load()->colour->w), 30.0f);
  EXPECT_EQ(HostFloat(GlowModels[0].Load()->scale), 1.5f);
}

TEST_F(IntroAndGlows, AGlowPastTheTableIsNotCreated) {
  // The valid numbers are 0 to 18, and glow n takes slot 110 + n, so number 19 would have landed
  // in slot 129.
  CreateGlowModel(0, element, 19, offset);
  EXPECT_FALSE(MenuSlotTables->updates[129].Load());
}

}  // namespace
}  // namespace lifted
