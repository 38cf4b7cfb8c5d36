#include <gmock/gmock.h>

#include <string>

#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;
using ::testing::IsEmpty;

constexpr u64 kChange = 0x80, kConfirm = 0x20000000, kCancel = 0x40000000;

class ListWindowTest : public GameTest {
 protected:
  ListWindowTest() {
    Stub(ApproachFloat, [](Ptr<F32> value, F32 target, F32 step) {
      const float v = HostFloat(*value), t = HostFloat(target), s = HostFloat(step);
      if (v == t) return -1;
      const float d = t - v;
      const bool lands = d >= 0 ? s >= d : s >= -d;
      *value = GuestFloat(lands ? t : d >= 0 ? v + s : v - s);
      return lands ? 1 : 0;
    });
    const u32 colours[] = {0x28FCA4, 0x28FCC4, 0x28FD00, 0x28FD20, 0x28FCA4, 0x28FCA4};
    const u32 sounds[] = {0x28FD7C, 0x28FD84, 0x28FD7C, 0x28FD7C, 0x28FD7C, 0x28FD7C};
    for (i32 i = 0; i < 6; ++i) {
      ListWindowColourCases[i] = colours[i], ListWindowSoundCases[i] = sounds[i];
    }
    PlantFloats(&ListWindowWidenFactor, {0.25, 2, 32});
    PlantString(title_, "SAVE");
    PlantString(body_, "Save the game?");
  }

  void Init(i64 kind, Ptr<char> body) {
    SubmenuInitListWindow(window_, kind, title_, body, 280.0f, 56.0f, 320.0f, 52.0f, 20.0f, 284.0f,
                          62.0f, 320.0f, 52.0f);
  }

  // The corner, size and alpha after one update with the menu input of that frame.
  std::vector<float> Update(u64 input = 0) {
    MenuInputBlock[0]->all = input;
    SubmenuUpdateListWindow(window_);
    std::vector<float> frame = HostFloats(window_, 4);
    frame.push_back(static_cast<float>(window_->colour->a.Load()));
    EXPECT_EQ(window_->band_colour->a.Load(), window_->colour->a.Load());
    // The shadow keeps its offsets from the target.
    EXPECT_NEAR(HostFloat(window_->shadow->x), HostFloat(window_->x) + 4, 0.001);
    EXPECT_NEAR(HostFloat(window_->shadow->y), HostFloat(window_->y) + 6, 0.001);
    return frame;
  }

  void Open() {
    for (int i = 0; i < 6; ++i) Update();
  }

  static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << i;
  }

  std::vector<i32> Sounds() const {
    std::vector<i32> sounds;
    for (const auto& call : *sounds_) sounds.push_back(std::get<0>(call));
    return sounds;
  }

  const Ptr<ListWindow> window_ = New<ListWindow>();
  const Ptr<char> title_ = NewBytes(64).As<char>(), body_ = NewBytes(512).As<char>();
  const Calls<i32, i32>* sounds_ = &Stub(PlaySoundEffect);
};

TEST_F(ListWindowTest, InitTakesItsKindsColoursAndTextsAndLeavesTheWindowNew) {
  window_->settled = 7;
  Init(1, body_);
  EXPECT_EQ(window_->state.Load(), kSubmenuNew);
  EXPECT_EQ(window_->kind.Load(), 1);
  EXPECT_EQ(window_->input_enabled.Load(), 1);
  EXPECT_EQ(window_->opening_sound.Load(), 1);
  EXPECT_EQ(window_->settled.Load(), 7);
  EXPECT_EQ(HostString(window_->title), "SAVE");
  EXPECT_EQ(HostString(window_->body), "Save the game?");
  EXPECT_EQ(HostFloats(window_->shadow.As<void>(0x10), 4), std::vector<float>({284, 62, 320, 52}));
  EXPECT_EQ(HostFloats(&window_->title_band_height, 2), std::vector<float>({16, 20}));
  const Ptr<i32> c = window_->colour.As<i32>();
  EXPECT_EQ(std::vector<i32>({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}),
            std::vector<i32>({159, 68, 10, 128, 128, 54, 8, 128}));

  // A kind outside the tables keeps the colours; no body is an empty one.
  window_->colour->r = 1;
  Init(-1, nullptr);
  EXPECT_EQ(window_->colour->r.Load(), 1);
  EXPECT_EQ(window_->opening_sound.Load(), 1);
  EXPECT_EQ(window_->kind.Load(), 0xFF);
  EXPECT_EQ(HostString(window_->body), "");
  Init(3, body_);
  EXPECT_EQ(window_->colour->r.Load(), 23);
  EXPECT_EQ(window_->opening_sound.Load(), 0);
}

TEST_F(ListWindowTest, TextsLongerThanTheirFieldsAreCut) {
  PlantString(title_, std::string(30, 'T'));
  PlantString(body_, std::string(300, 'b'));
  Init(0, body_);
  EXPECT_EQ(HostString(window_->title), std::string(17, 'T'));
  EXPECT_EQ(window_->pulse.Load(), 0);  // the byte behind the title
  EXPECT_EQ(HostString(window_->body), std::string(215, 'b'));
  EXPECT_EQ(window_->closing_frames.Load(), 0);  // the word behind the body
}

TEST_F(ListWindowTest, AWindowDropsInWithItsSoundAndGlidesToAMovedTarget) {
  Init(1, body_);
  ExpectNear(Update(), {440 - 26.67f, 6, 53.33f, 152, 25});
  EXPECT_EQ(Sounds(), std::vector<i32>({1017}));
  ExpectNear(Update(), {440 - 53.33f, 31, 106.67f, 102, 50});
  ExpectNear(Update(), {360, 39.33f, 160, 85.33f, 75});
  ExpectNear(Update(), {440 - 106.67f, 43.5f, 213.33f, 77, 100});
  ExpectNear(Update(), {440 - 133.33f, 46, 266.67f, 72, 125});
  EXPECT_EQ(window_->settled.Load(), 0);
  ExpectNear(Update(), {280, 56, 320, 52, 128});
  EXPECT_EQ(window_->settled.Load(), 1);
  EXPECT_EQ(Sounds().size(), 1u);

  window_->target_x = 290.0f;
  window_->shadow->target_x = 294.0f;
  MenuInputBlock[0]->all = 0;
  SubmenuUpdateListWindow(window_);
  EXPECT_EQ(HostFloat(window_->x), 284.0f);
  EXPECT_EQ(window_->settled.Load(), 2);
}

TEST_F(ListWindowTest, AChoiceMovesConfirmsAndCancelsWithItsSounds) {
  Init(1, body_);
  Update(kConfirm);  // no input while opening
  EXPECT_EQ(window_->answer.Load(), kNoAnswer);
  for (int i = 0; i < 5; ++i) Update();
  EXPECT_EQ(window_->pulse.Load(), 1);  // the settling frame counts the pulse
  Update(kChange);
  EXPECT_EQ(window_->choice.Load(), 1);
  EXPECT_EQ(window_->pulse.Load(), 50);
  Update(kChange | kConfirm);  // the change comes first
  EXPECT_EQ(window_->choice.Load(), 0);
  EXPECT_EQ(window_->answer.Load(), kFirstAnswer);
  EXPECT_EQ(window_->state.Load(), kSubmenuClosing);
  EXPECT_EQ(window_->settled.Load(), 0);
  EXPECT_EQ(Sounds(), std::vector<i32>({1017, 1001, 1001, 1002}));
  Update();
  EXPECT_EQ(window_->answer.Load(), kNoAnswer);  // for one update only

  Init(1, body_);
  Open();
  Update(kConfirm | kCancel);
  EXPECT_EQ(window_->answer.Load(), kSecondAnswer);
  EXPECT_EQ(Sounds().back(), 1003);
  std::vector<u32> returns;
  for (const StubCall& call : stub_calls()) {
    if (call.name == "PlaySoundEffect") returns.push_back(call.return_address);
  }
  EXPECT_EQ(returns, std::vector<u32>(
                         {0x28FEF0, 0x290180, 0x290180, 0x2901C4, 0x28FEF0, 0x2901C4, 0x29020C}));
}

TEST_F(ListWindowTest, AQuestionAnswersSilentlyAndOtherKindsTakeNoInput) {
  Init(4, body_);
  Open();
  Update(kCancel);
  EXPECT_EQ(window_->answer.Load(), kSecondAnswer);
  Init(4, body_);
  Open();
  Update(kConfirm);
  EXPECT_EQ(window_->answer.Load(), kFirstAnswer);
  EXPECT_EQ(Sounds().size(), 0u);  // kind 4 opens without its sound

  Init(2, body_);
  Open();
  Update(kConfirm | kCancel | kChange);
  EXPECT_EQ(window_->state.Load(), kSubmenuOpening);
  window_->input_enabled = 0, window_->kind = 3;
  Update(kConfirm);
  EXPECT_EQ(window_->answer.Load(), kNoAnswer);
}

TEST_F(ListWindowTest, AnAnsweredWindowFoldsAwayAndItsShadowWithIt) {
  Init(3, body_);
  Open();
  Update(kConfirm);
  ExpectNear(Update(), {279, 58, 322, 48, 96});
  ExpectNear(Update(), {275.75f, 62, 328.5f, 40, 64});
  ExpectNear(Update(), {268.5f, 68, 343, 28, 32});
  ExpectNear(Update(), {255, 76, 370, 0, 0});
  EXPECT_EQ(window_->settled.Load(), 1);
  EXPECT_EQ(stub_calls().back().return_address, 0x2904A0u);
}

}  // namespace
}  // namespace lifted
