// The script's sound points and heights: the volume and pan that their slots' voices are sent.

#include "lifted/records/camera.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/machine.h"
#include "lifted/render/objects/routines.h"
#include "lifted/script/sounds/routines.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

class AmbientSounds : public GameTest {
 public:
  // The voice of slot n is 100 + n. The factor is 2, so a heading difference of d gives 2d degrees.
  AmbientSounds() {
    for (i32 n = 0; n < kSoundSlots; ++n) SoundStateBlock->slots[n]->voice = i16(100 + n);
    PointHeadingToDegrees = 2.0f;
    CurrentPlayer = 1;
    PlantFloats(CameraRecords[1]->position, {0, 0, 0, 1});
    CameraRecords[1]->yaw = 5.0f;
  }

  void AddPoint(std::vector<double> position, i32 slot, double radius) {
    const Ptr<SoundPoint> point = &SoundPointTable[SoundPointCount];
    PlantFloats(point->position, position);
    point->slot = slot;
    point->radius = GuestFloat(radius);
    SoundPointCount = SoundPointCount + 1;
  }
  void AddHeight(double height, i32 slot, double range) {
    const Ptr<SoundHeight> level = &SoundHeightTable[SoundHeightCount];
    level->height = GuestFloat(height);
    level->slot = slot;
    level->range = GuestFloat(range);
    SoundHeightCount = SoundHeightCount + 1;
  }

  // Each point heard at `degrees` from the camera's heading, in turn.
  const Calls<Ptr<Vec4>, Ptr<Vec4>>& HeardAt(std::vector<double> degrees) {
    const auto next = std::make_shared<size_t>(0);
    return Stub(HeadingTo,
                [=](Ptr<Vec4>, Ptr<Vec4>) { return GuestFloat(5.0 + degrees.at((*next)++) / 2); });
  }

  const Calls<i32, i32, i32>& commands = Stub(QueueVoiceCommand);
};

TEST_F(AmbientSounds, AnEmptyTableSendsNothingButPointsOutOfHearingStillSendSilence) {
  UpdateSoundPoints();
  EXPECT_THAT(commands, IsEmpty());

  HeardAt({});
  AddPoint({0, 0, 3, 1}, 4, 2);
  AddPoint({3, 0, 0, 1}, 7, 3);  // exactly on its radius: not heard
  UpdateSoundPoints();
  EXPECT_THAT(commands, ElementsAre(FieldsAre(0, 107, 0), FieldsAre(1, 107, 63)));
}

TEST_F(AmbientSounds, APointsPanFollowsItsBearingAndStaysWithin20And108) {
  // Bearing in degrees (before the one wrap each way) and the pan it gives.
  const std::pair<double, i32> cases[] = {{0, 63},   {180, 63},  {90, 20},  {270, 108}, {45, 31},
                                          {315, 97}, {-90, 108}, {400, 35}, {225, 94}};
  for (const auto& [degrees, pan] : cases) {
    ForgetStubCalls();
    SoundPointCount = 0;
    const auto& headings = HeardAt({degrees});
    AddPoint({0, 0, 0, 1}, 2, 4);  // the listener stands on it: full volume
    const Calls<i32, i32, i32>& sent = Stub(QueueVoiceCommand);
    UpdateSoundPoints();
    EXPECT_THAT(sent, ElementsAre(FieldsAre(0, 102, 127), FieldsAre(1, 102, pan))) << degrees;
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(std::get<1>(headings[0]).address, Ptr<void>(&SoundPointTable[0]).address);
  }
}

TEST_F(AmbientSounds, PointsAddUpIntoOneVolumeAndAWeightedPanForTheLastPointsSlot) {
  HeardAt({0, 90});
  AddPoint({0, 0, 0, 1}, 3, 2);  // 127 at pan 63
  AddPoint({1, 1, 0, 1}, 9, 2);  // half of the radius squared away: 63.5 at pan 20
  UpdateSoundPoints();
  // 190.5 is sent as 127; the pan is (127 * 63 + 63.5 * 20) / 190.5.
  EXPECT_THAT(commands, ElementsAre(FieldsAre(0, 109, 127), FieldsAre(1, 109, 48)));

  ForgetStubCalls();
  SoundPointCount = 0;
  const Calls<i32, i32, i32>& sent = Stub(QueueVoiceCommand);
  HeardAt({0});
  AddPoint({0, 0, 1.5, 1}, 3, 2);  // (4 - 2.25) * 127 / 4
  UpdateSoundPoints();
  EXPECT_THAT(sent, ElementsAre(FieldsAre(0, 103, 55), FieldsAre(1, 103, 63)));
}

TEST_F(AmbientSounds, OutsideTheMissionViewsTheReplayCameraListens) {
  HeardAt({0, 0});
  PlantFloats(CameraRecords[1]->position, {10, 0, 0, 1});
  PlantFloats(CameraRecords[kReplayCamera]->position, {-10, 0, 0, 1});
  AddPoint({10, 0, 0, 1}, 1, 1);
  GameModeFlags->view = 1;
  UpdateSoundPoints();
  GameModeFlags->view = 2;
  UpdateSoundPoints();
  EXPECT_THAT(commands, ElementsAre(FieldsAre(0, 101, 127), FieldsAre(1, 101, 63),
                                    FieldsAre(0, 101, 0), FieldsAre(1, 101, 63)));
}

TEST_F(AmbientSounds, EachHeightSetsItsOwnSlotsVolumeFromTheVerticalDistance) {
  PlantFloats(CameraRecords[1]->position, {0, 5, 0, 1});
  // Height, range and the volume sent.
  const std::tuple<double, double, i32> cases[] = {
      {5, 10, 127}, {15, 10, 0}, {20, 10, 0}, {0, 10, 63}, {9, 8, 63}, {5, 0, 127}, {6, 0, 0}};
  for (const auto& [height, range, volume] : cases) AddHeight(height, SoundHeightCount, range);
  UpdateSoundHeights();
  ASSERT_EQ(commands.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_THAT(commands[i], FieldsAre(0, 100 + i32(i), std::get<2>(cases[i]))) << i;
  }

  ForgetStubCalls();
  SoundHeightCount = -1;
  UpdateSoundHeights();
  EXPECT_THAT(stub_calls(), IsEmpty());
}

TEST_F(AmbientSounds, ClearingStopsEachNamedSlotAndEmptiesTheTables) {
  const auto& stops = Stub(StopSoundSlot);
  AddPoint({0, 0, 0, 1}, 4, 1);
  AddPoint({0, 0, 0, 1}, 6, 1);
  AddHeight(0, 11, 1);
  ClearSoundPoints();
  ClearSoundHeights();
  EXPECT_THAT(stops, ElementsAre(FieldsAre(4, 0), FieldsAre(6, 0), FieldsAre(11, 0)));
  EXPECT_EQ(SoundPointCount, 0);
  EXPECT_EQ(SoundHeightCount, 0);
  EXPECT_EQ(SoundPointTable[1]->slot, 6);  // the records themselves stay
}

}  // namespace
}  // namespace lifted
