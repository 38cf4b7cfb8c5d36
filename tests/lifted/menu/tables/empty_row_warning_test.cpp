// The empty-row test and its warning.
#include <vector>

#include "lifted/menu/loading/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// Drives Table3302PanelD with its sound, lookup, centring and dialog calls stubbed. The tested
// words other than a 64-bit -1 give 1 and call nothing. For -1 the answer is 0, and a nonzero low
// byte in the second argument also opens the warning. The dialog stub copies its arguments into
// the fixture's fields, which the test compares once the routine has returned.
class EmptyRowWarning : public GameTest {
 protected:
  EmptyRowWarning() {
    sounds = &Stub(PlaySoundEffect);
    Stub(FindTable3302Record, [](i64 key) { return key == 8 ? 3 : 0; });
    Stub(CenteredTextX, [](Ptr<char>, Ptr<F32> x) {
      *x = GuestFloat(308.0);
      return 0;
    });
    // The fields are copied out during the call, so the checks do not depend on the argument block
    // outliving it.
    Stub(OpenChoiceDialog, [this](Ptr<ChoiceDialogArgs> args) {
      const Ptr<ChoiceDialogLayout> layout = args.As<ChoiceDialogLayout>();
      std::vector<float> values;
      for (i32 i = 0; i < 17; ++i) values.push_back(HostFloat(layout.As<F32>()[i]));
      floats = values;
      text = layout->text.Load().address;
      style = layout->style.Load().address;
      bytes = {layout->unk44, static_cast<u32>(layout->unk48), layout->unk4C, layout->unk58};
    });
  }
  const Calls<i32, i32>* sounds = nullptr;
  std::vector<float> floats;
  std::vector<u32> bytes;
  u32 text = 0, style = 0;
};

TEST_F(EmptyRowWarning, ARowWithAMachineOrWithoutTheWarnFlagOnlyAnswers) {
  // As an i64, 0xFFFFFFFF is 4294967295, so a compare of the low 32 bits would mistake it for -1.
  for (const i64 word : {i64{0}, i64{5}, i64{0x7FFFFFFF}, i64{0xFFFFFFFF}}) {
    EXPECT_EQ(Table3302PanelD(word, 1), 1) << word;
  }
  EXPECT_EQ(Table3302PanelD(-1, 0), 0);
  // The low byte of 0x100 is zero, which counts as no flag.
  EXPECT_EQ(Table3302PanelD(-1, 0x100), 0);
  EXPECT_TRUE(stub_calls().empty());
}

TEST_F(EmptyRowWarning, AnEmptyRowWarnsWithTheTextOfItsKey) {
  Ptr<u8>(0x46863C)[0] = 9;
  // A nonzero start makes the clearing visible at the end.
  MenuDialogRoutine = Fn<void()>(0x123450);
  EXPECT_EQ(Table3302PanelD(-1, 0xFF), 0);
  EXPECT_THAT(StubCallNames(), ElementsAre("PlaySoundEffect", "FindTable3302Record",
                                           "CenteredTextX", "OpenChoiceDialog"));
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1017, 127)));
  EXPECT_THAT(floats, ElementsAre(124, 180, 516, 268, 132, 188, 508, 260, 140, 192, 308, 220, 220,
                                  244, 340, 244, 104));
  // The stubbed lookup gives record 3 for key 8, and records lie 76 bytes apart: 0x474954 + 228 =
  // 0x474A38.
  EXPECT_EQ(text, 0x474954u + 76 * 3);
  EXPECT_EQ(style, 0x4D9A08u);
  EXPECT_THAT(bytes, ElementsAre(0, 100, 1, 2));
  EXPECT_EQ(Ptr<u8>(0x46863C)[0], 0);
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
}

}  // namespace
}  // namespace lifted
