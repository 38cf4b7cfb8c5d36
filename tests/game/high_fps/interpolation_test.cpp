#include "game/high_fps/interpolation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/settings.h"
#include "platform/environment.h"
#include "runtime/core/guest_memory.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"

namespace gv2 {
namespace {

using Matrix = std::array<float, 16>;

constexpr u32 kRange = 0x00100000;

void Put(u32 address, const float* values, size_t count) {
  std::memcpy(ps2host::RdramBase + address, values, 4 * count);
}
template <size_t N>
void Put(u32 address, const std::array<float, N>& values) {
  Put(address, values.data(), N);
}
template <size_t N>
std::array<float, N> Get(u32 address) {
  std::array<float, N> values;
  std::memcpy(values.data(), ps2host::RdramBase + address, 4 * N);
  return values;
}

// A rotation by `degrees` about the vertical axis, at (x, y, z).
Matrix Turned(float degrees, float x, float y = 0, float z = 0) {
  const float r = degrees / 57.29578f, c = std::cos(r), s = std::sin(r);
  return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, z, 1};
}

// An engine tracking one scan range that holds a matrix at kRange + 0x40.
void TrackMatrices() {
  ResetHighFpsEngineForTest();
  std::memset(ps2host::RdramBase + kRange, 0, 0x200);
  HighFpsConfig config;
  config.scanRanges = {{kRange, kRange + 0x200}};
  ConfigureHighFpsEngine(config);
}

TEST(HighFpsInterpolation, AMatrixIsBlendedBetweenTwoStepsAndPutBackUnlessTheGameRewroteIt) {
  TrackMatrices();
  const u32 at = kRange + 0x40;
  Put(at, Turned(0, 0));
  CaptureHighFpsStep(1);
  HighFpsInterpolatePass(0.5f);  // One step known: nothing is placed.
  EXPECT_EQ(Get<16>(at), Turned(0, 0));

  Put(at, Turned(90, 10, 2, -4));
  CaptureHighFpsStep(2);
  HighFpsInterpolatePass(0.5f);
  const Matrix drawn = Get<16>(at);
  const Matrix expected = Turned(45, 5, 1, -2);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(drawn[i], expected[i], 1e-5f) << i;

  HighFpsInterpolatePass(1.0f);  // A picture of the step itself only restores.
  EXPECT_EQ(Get<16>(at), Turned(90, 10, 2, -4));

  HighFpsInterpolatePass(0.25f);
  const Matrix game = Turned(30, 7);
  Put(at, game);  // The game writes before the next picture: its value stays.
  HighFpsInterpolatePass(1.0f);
  EXPECT_EQ(Get<16>(at), game);
}

TEST(HighFpsInterpolation, LargeOrSuddenMovesAreNotBlended) {
  struct Case {
    float first, second;  // How far the matrix moves in two steps in a row.
    bool blended;
  };
  const Case cases[] = {
      {0.5f, 3, false},  // 3 > 2 and 3 > 4 x 0.5.
      {1, 3, true},      // 3 is not more than 4 x 1.
      {20, 51, false},   // Beyond the largest move.
      {20, 49, true},
  };
  for (const Case& c : cases) {
    TrackMatrices();
    const u32 at = kRange + 0x40;
    for (const float x : {0.0f, c.first, c.first + c.second}) {
      Put(at, Turned(0, x));
      CaptureHighFpsStep(1);
    }
    HighFpsInterpolatePass(0.5f);
    const float x = Get<16>(at)[12];
    EXPECT_EQ(x != c.first + c.second, c.blended) << c.first << " then " << c.second;
    if (c.blended) EXPECT_FLOAT_EQ(x, c.first + c.second / 2);
  }
}

TEST(HighFpsInterpolation, AMirroredBasisIsLoggedAsAFlipAndPlacedToAgreeWithItsXAxis) {
  test::ScratchDirectory scratch;
  platform::SetEnv("PS2HOST_HIGH_FPS_BLENDS", scratch / "blends.csv");
  TrackMatrices();
  const u32 at = kRange + 0x80;
  Put(at, Turned(0, 0));
  CaptureHighFpsStep(7);
  Matrix mirrored = Turned(0, 2);
  for (int i = 0; i < 3; ++i) mirrored[i] = -mirrored[i];
  Put(at, mirrored);
  CaptureHighFpsStep(8);
  HighFpsInterpolatePass(0.75f);
  const Matrix drawn = Get<16>(at);
  EXPECT_FLOAT_EQ(drawn[12], 1.5f);
  // The blended x axis is (0.25 - 0.75, 0, 0): the placed one is -(y x z).
  EXPECT_FLOAT_EQ(drawn[0], -1);
  ResetHighFpsEngineForTest();  // Closes the log.
  platform::UnsetEnv("PS2HOST_HIGH_FPS_BLENDS");

  const std::string log = test::ReadText(scratch / "blends.csv");
  const size_t header = log.find('\n');
  ASSERT_NE(header, std::string::npos);
  EXPECT_EQ(log.substr(0, header), "ms,frame,step,address,why,moved,before,turn,x,y,z,cut");
  const std::string line = log.substr(header + 1);
  EXPECT_NE(line.find(",8,2,00100080,flip,2.000,-1.000,"), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with(",2.00,0.00,0.00,0\n")) << line;
}

// A region of eight floats: a position at 0, a rotation at 4.
void TrackRegion(bool quaternion) {
  ResetHighFpsEngineForTest();
  HighFpsConfig config;
  config.scanRanges = {{kRange, kRange + 0x100}};
  config.regions = {{kRange + 0x200, 8, 0, 4, static_cast<u8>(quaternion)}};
  ConfigureHighFpsEngine(config);
  std::memset(ps2host::RdramBase + kRange, 0, 0x300);
  Put(kRange, Turned(0, 0));  // Regions are blended only while a matrix is known.
}

TEST(HighFpsInterpolation, RegionsBlendAlongTheShorterArcAndKeepAFlippedDirection) {
  const float h = std::sqrt(0.5f);
  {
    TrackRegion(true);
    Put(kRange + 0x200, std::array<float, 8>{2, 2, 2, 0, 1, 0, 0, 0});
    CaptureHighFpsStep(1);
    Put(kRange + 0x200, std::array<float, 8>{2.5f, 2, 2, 0, -h, 0, 0, -h});  // Other hemisphere.
    CaptureHighFpsStep(2);
    Put(kRange + 0x200, std::array<float, 8>{3, 2, 2, 0, h, h, 0, 0});  // A dot product of -0.5.
    CaptureHighFpsStep(3);
    HighFpsInterpolatePass(0.5f);
    const auto drawn = Get<8>(kRange + 0x200);
    EXPECT_FLOAT_EQ(drawn[0], 2.75f);
    // Halfway from the second step's rotation, taken as (h, 0, 0, h), to (h, h, 0, 0): that is
    // (h, h/2, 0, h/2) at unit length. The long way would give (0, h/2, 0, -h/2).
    const float n = std::sqrt(0.75f);
    const std::array<float, 4> expected = {h / n, h / 2 / n, 0, h / 2 / n};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(drawn[4 + i], expected[i], 1e-5f) << i;
    HighFpsRestoreWrites();
    EXPECT_EQ(Get<8>(kRange + 0x200), (std::array<float, 8>{3, 2, 2, 0, h, h, 0, 0}));
  }
  {
    TrackRegion(false);
    Put(kRange + 0x200, std::array<float, 8>{1, 1, 1, 0, 1, 0.5f, 0.5f, 2});
    CaptureHighFpsStep(1);
    Put(kRange + 0x200, std::array<float, 8>{1, 1, 1, 0, 1, 0.5f, 0.5f, 2});
    CaptureHighFpsStep(2);
    // The direction turns right round while the position stays; the float after it moves.
    Put(kRange + 0x200, std::array<float, 8>{1, 1, 1, 0, -1, -0.5f, -0.5f, 4});
    CaptureHighFpsStep(3);
    HighFpsInterpolatePass(0.5f);
    EXPECT_EQ(Get<8>(kRange + 0x200), (std::array<float, 8>{1, 1, 1, 0, -1, -0.5f, -0.5f, 3}));
  }
}

TEST(HighFpsInterpolation, ATeleportedRegionIsCutAndStopsEveryMatrixForThatPicture) {
  TrackRegion(false);
  const u32 region = kRange + 0x200;
  Put(region, std::array<float, 8>{0, 0, 0, 0, 1, 0, 0, 0});
  CaptureHighFpsStep(1);
  Put(kRange, Turned(0, 4));
  Put(region, std::array<float, 8>{30, 0, 0, 0, 1, 0, 0, 0});  // 30 away: a jump.
  CaptureHighFpsStep(2);
  HighFpsInterpolatePass(0.5f);
  EXPECT_EQ(Get<8>(region)[0], 30);
  EXPECT_EQ(Get<16>(kRange)[12], 4);
}

}  // namespace
}  // namespace gv2
