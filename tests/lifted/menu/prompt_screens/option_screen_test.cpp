// The two-option screen: its frame loop over the real element walk, with pad presses.
#include <map>
#include <vector>

#include "lifted/menu/frame/routines.h"
#include "lifted/menu/image_editor/routines.h"
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "screens_fixture.h"

namespace lifted {
namespace {

// The whole screen loop runs inside one call, so a test body cannot press buttons between frames.
// Instead, script maps a frame number to the button pressed in it, and the input stub plays it
// back.
class OptionScreen : public ScreensTest {
 public:
  OptionScreen() {
    PlantFloats(OptionScreenLayout, {16, 40, 624, 420, 40,  100, 200, 128, 0,   0,
                                     0,  0,  204, 100, 306, 128, 100, 200, 540, 260});
    MenuWorkAreaTable[kMenu2DScreenArea] = work;
    StubFramePasses();
    Stub(Menu2DReadInput, [this] {
      // Counting comes before the lookup, so the first frame is 1. A scripted button is down for
      // that frame alone: its counter goes to 1 and the next unscripted frame sets it back to 0,
      // which makes a later entry a new press.
      ++frame;
      const auto press = script.find(frame);
      if (press == script.end()) {
        Hold({});
      } else {
        Hold({press->second});
      }
    });
  }

  Ptr<u8> work = New<u8>(0x40000);
  i32 frame = 0;
  std::map<i32, i32> script;
};

TEST_F(OptionScreen, ThePlayerFlipsBothOptionsAndLeavesThroughTheQuestion) {
  // The returned reference collects the arguments of each call: index 5 is the text and index 7
  // the mode, which also becomes the item's first variant.
  const auto& items = Stub(CreateLabelledWindow,
                           [](i32, Ptr<Menu2DBoxRect>, i32, i32, i32, Ptr<char>, i32, i32 mode) {
                             const Ptr<Menu2DElement> item = AllocMenu2DElement(0);
                             item->kind = 0;
                             item.As<LabelledWindowElement>()->variant = static_cast<u8>(mode);
                             return item.As<LabelledWindowElement>();
                           });
  // The message, down, a flip of row 1, up, a flip of row 0, circle for the question and its
  // first answer.
  script = {{9, kCross}, {14, kDown},   {16, kRight}, {18, kUp},
            {20, kLeft}, {22, kCircle}, {28, kCross}};
  EXPECT_EQ(Menu2DScreenLoopB(), 0);
  EXPECT_EQ(PlayerProfiles[0]->uses_profile_factor, 1);
  EXPECT_EQ(PlayerProfiles[0]->options->vibration, 1);
  // The four 1001 sounds belong to down, right, up and left; the second 1017 comes with the
  // question and 1002 with its answer.
  EXPECT_THAT(sounds, ElementsAre(1017, 1001, 1001, 1001, 1001, 1017, 1002));
  EXPECT_THAT(prompts, ElementsAre(ElementsAre(-1, -1, 0, 3, -1)));

  // Two rows of a title and two values; row 1 stands 32 lower and its values change columns.
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(std::get<5>(items[0]), Ptr<char>(OptionRow0Title));
  EXPECT_EQ(std::get<7>(items[4]), 2);
  // The screen element can still be read at the head of list 0 after the loop has returned.
  const Ptr<Menu2DOptionScreen> screen = Menu2DListBase[0].Load().As<Menu2DOptionScreen>();
  EXPECT_EQ(screen->exit, 1);
  EXPECT_EQ(screen->remove, 1);
  EXPECT_FALSE(screen->update.Load());
  // As the last editing frame left them: row 0 under the cursor, both options at 1.
  EXPECT_EQ(screen->titles[0].Load()->variant, 1);
  EXPECT_EQ(screen->titles[1].Load()->variant, 0);
  EXPECT_EQ(screen->row0_values[1].Load()->variant, 1);
  EXPECT_EQ(screen->row0_values[0].Load()->variant, 0);
  EXPECT_EQ(screen->row1_values[0].Load()->variant, 2);  // value 1 of row 1
  EXPECT_EQ(screen->titles[0].Load()->close_request, 1);
  EXPECT_EQ(screen->row1_values[1].Load()->close_request, 1);
  EXPECT_EQ(screen->guide.Load()->close_request, 1);
}

TEST_F(OptionScreen, AnOptionOfTwoFlipsToMinusOneAndTheSecondAnswerGoesBackToEditing) {
  PlayerProfiles[0]->uses_profile_factor = 2;
  // Right at 14 flips the option, and the -1 expected below agrees with 1 - 2. Right at 19 moves
  // to the question's second answer; a second flip of that kind would have put 2 back. The crosses
  // at 30 and 40 ask again and leave.
  script = {{9, kCross},  {14, kRight}, {16, kCross}, {19, kRight},
            {21, kCross}, {30, kCross}, {40, kCross}};
  EXPECT_EQ(Menu2DScreenLoopB(), 0);
  EXPECT_EQ(PlayerProfiles[0]->uses_profile_factor, -1);
  EXPECT_THAT(prompts, ElementsAre(ElementsAre(-1, -1, 0, 3, -1), ElementsAre(-1, 10, -1, -1, -1),
                                   ElementsAre(-1, -1, 0, 3, -1)));
}

TEST_F(OptionScreen, WithNoWorkAreaTheScreenDoesNotStart) {
  MenuWorkAreaTable[kMenu2DScreenArea] = nullptr;
  EXPECT_EQ(Menu2DScreenLoopB(), -1);
  EXPECT_EQ(Count("Menu2DReadInput"), 0);
}

class MachineViewSlotPass : public GameTest {};

TEST_F(MachineViewSlotPass, OnlySwitchedOnSlotsWithSomethingToDrawAreDrawnInOrder) {
  const Ptr<u8> record = New<u8>(0x600);
  // Slots 0, 3, 6, 9, 12 and 15 get -1 in the record and slot 4 gets -1 in its word, so either
  // mark alone must drop a slot: 16 - 6 - 1 leaves the nine calls below.
  for (i32 slot = 0; slot < 16; ++slot) {
    *(record + 0x30 + 0x40 * slot).As<i16>() = slot % 3 == 0 ? -1 : 0;
    // Slot 15 is sent to index 0, where it only writes the same 7 again, so no word past index 14
    // is touched.
    MachineViewSlotWords[slot < 15 ? slot : 0] = slot == 4 ? -1 : 7;
  }
  const auto& drawn = Stub(Submenu3DGvProjection);
  EXPECT_EQ(Submenu3DGvDrawAllSlots(record), 0);
  EXPECT_THAT(drawn, ElementsAre(FieldsAre(Ptr<void>(record), 1), FieldsAre(Ptr<void>(record), 2),
                                 FieldsAre(Ptr<void>(record), 5), FieldsAre(Ptr<void>(record), 7),
                                 FieldsAre(Ptr<void>(record), 8), FieldsAre(Ptr<void>(record), 10),
                                 FieldsAre(Ptr<void>(record), 11), FieldsAre(Ptr<void>(record), 13),
                                 FieldsAre(Ptr<void>(record), 14)));
}

}  // namespace
}  // namespace lifted
