// The checks of a machine's fitted parts over made-up slots and part records, and their notices.
#include <string>
#include <vector>

#include "lifted/menu/loading/routines.h"
#include "lifted/menu/part_rules/routines.h"
#include "lifted/menu/shared_dialogs/records.h"
#include "lifted/menu/shared_dialogs/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "lifted/records/profile.h"
#include "lifted/system/sound/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// What a dialog was opened with.
struct Opened {
  // Tells which of the two stubs recorded the call, "short" or "long".
  std::string dialog;
  std::vector<float> frame;  // outer, inner, heading x and y, text x and y
  // The layout value comes from a differently named field in each dialog: blue in the short one,
  // orange in the long one.
  i32 style = 0, layout = 0;
  std::vector<std::string> texts;
  u32 heading = 0;
};

constexpr i32 kFirstText = 20;  // where the key's records start

// Runs the part checks against planted records while stubs record each dialog, centred line and
// sound. Tests start from an assembly that passes and break one thing at a time, so the line
// number in the notice tells which check failed first.
class PartChecks : public GameTest {
 protected:
  PartChecks() {
    // Every slot holds part 0 and every part adds 1 to each total; the types leave no slot out.
    for (i32 k = 0; k < 14; ++k) {
      // A choice of -1 means an empty slot; 0 is a real part.
      assembly[k] = 0;
      parts[k] = NewBytes(256).As<PartRecord>();
      parts[k].Load()->stat114 = 1;
      parts[k].Load()->stat116 = 1;
    }
    // The totals of these parts are 13, 4 and 13; each limit equals its total, so all pass.
    SetLimits(13, 4, 13);
    for (i32 i = 0; i < 12; ++i) {
      PlantString(MenuTexts3302[kFirstText + i]->text, "line " + std::to_string(i));
    }
    Stub(FindTable3302Record, [](i64 key) { return key == 6 || key == 7 ? kFirstText : 0; });
    // The fixed 300 lets the frame checks tell a centred text x from one set by the panel.
    Stub(CenteredTextX, [this](Ptr<char> text, Ptr<F32> x) {
      centred.push_back(HostString(text));
      *x = GuestFloat(300.0);
      return 0;
    });
    Stub(OpenChoiceDialog, [this](Ptr<ChoiceDialogArgs> args) {
      Opened o{"short", HostFloats(args, 12), args->style, args->blue, {HostString(args->text)}};
      o.heading = args->title.Load().address;
      opened.push_back(o);
    });
    Stub(OpenLongChoiceDialog, [this](Ptr<LongChoiceDialogArgs> args) {
      Opened o{"long", HostFloats(args, 12), args->style, args->orange, {}};
      for (i32 i = 0; i < 3; ++i) {
        // The long dialog has three line pointers; a null one is recorded as "-".
        const Ptr<char> text = args->texts[i];
        o.texts.push_back(text.address == 0 ? "-" : HostString(text));
      }
      EXPECT_EQ(args->first_choice_top.Load().bits, 0u);
      EXPECT_EQ(args->second_choice_top.Load().bits, 0u);
      opened.push_back(o);
    });
    sounds = &Stub(PlaySoundEffect);
    // Starts nonzero, so a test can tell a cleared routine from one left alone.
    MenuDialogRoutine = Fn<void()>(0x123450);
  }

  // Each limit sits in the record of one kind: the first in kind 3, the second in kind 1, the
  // third in kind 6. A null table stands for the fixture's own parts, because a default argument
  // cannot name a non-static member.
  void SetLimits(u16 first, u16 second, u16 third, PartRecords of = PartRecords()) {
    if (of.address == 0) of = parts;
    of[3].Load()->stat138 = first;
    of[1].Load()->stat136 = second;
    of[6].Load()->stat128 = third;
  }

  // The last two arguments come back as the left and right edges of the outer frame.
  i32 CheckA(u32 exemption = 0, i32 first = kFirstText) {
    return Table3302PanelA(assembly, parts, first, exemption, 124.0f, 516.0f);
  }
  i32 CheckB(u32 exemption = 0, i32 first = kFirstText) {
    return Table3302PanelB(assembly, parts, first, exemption, 100.0f, 540.0f);
  }

  // Member initialisers run before the constructor body, so both tables exist when it fills them.
  const PartChoices assembly = New<i32>(15);
  const PartRecords parts = New<Ptr<PartRecord>>(15);
  std::vector<std::string> centred;
  std::vector<Opened> opened;
  const Calls<i32, i32>* sounds = nullptr;
};

// The inner box is the outer one drawn in by 8 on each side: 124 + 8 = 132 and 516 - 8 = 508. The
// 300 is the x from the centring stub.
const std::vector<float> kNoticeFrame = {124, 180, 516, 268, 132, 188,
                                         508, 260, 140, 192, 300, 220};

TEST_F(PartChecks, TheFirstFailureOpensTheNoticeWithItsRecordsText) {
  struct Case {
    const char* what;
    i32 empty_slot;  // -1 for none
    u16 first, second, third;
    const char* text;
  };
  const Case cases[] = {
      {"an empty required slot", 2, 13, 4, 13, "line 0"},
      {"the empty slot before a limit", 0, 0, 0, 0, "line 0"},
      {"the first limit one below its total", -1, 12, 4, 13, "line 1"},
      {"the second limit", -1, 13, 3, 13, "line 2"},
      {"the third limit", -1, 13, 4, 12, "line 3"},
      {"two limits: only the first", -1, 13, 3, 12, "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (i32 k = 0; k < 14; ++k) assembly[k] = k == c.empty_slot ? -1 : 0;
    SetLimits(c.first, c.second, c.third);
    opened.clear();
    centred.clear();
    // The expected call list covers one case, so the calls of the case before must go.
    ForgetStubCalls();
    MenuDialogRoutine = Fn<void()>(0x123450);

    EXPECT_EQ(CheckA(), -1);
    EXPECT_THAT(StubCallNames(),
                ElementsAre("CenteredTextX", "OpenChoiceDialog", "PlaySoundEffect"));
    EXPECT_THAT(centred, ElementsAre(c.text));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].frame, kNoticeFrame);
    EXPECT_EQ(opened[0].style, 0);
    EXPECT_EQ(opened[0].layout, 0);
    EXPECT_THAT(opened[0].texts, ElementsAre(c.text));
    EXPECT_EQ(opened[0].heading, 0x4D9960u);
    EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
  }
  EXPECT_THAT(*sounds, testing::Each(FieldsAre(1017, 127)));
}

TEST_F(PartChecks, PassingPartsOrANegativeTextIndexShowNothing) {
  EXPECT_EQ(CheckA(), 1);  // every limit equal to its total
  SetLimits(0, 0, 0);
  // A negative first index turns the answer into 1 even though the limits, and then a slot, would
  // fail; this panel does not even centre a line.
  EXPECT_EQ(CheckA(0, -1), 1);
  assembly[5] = -1;
  EXPECT_EQ(CheckA(0, -1), 1);
  EXPECT_THAT(stub_calls(), IsEmpty());
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0x123450u);
}

// The sums are stubbed at 1000, far above the limits, so an exempt call can pass only by skipping
// them. The empty stub records confirm that no sum was even asked for.
TEST_F(PartChecks, TheExemptionSkipsTheLimitsButNotTheEmptySlot) {
  const auto& first = Stub(SumPartStat114B, [](PartChoices, PartRecords, i64) { return 1000; });
  const auto& second = Stub(SumPartStat114, [](PartChoices, PartRecords) { return 1000; });
  const auto& third = Stub(SumPartStat116, [](PartChoices, PartRecords) { return 1000; });
  EXPECT_EQ(CheckA(1), 1);
  EXPECT_EQ(CheckA(0xFF), 1);
  EXPECT_TRUE(first.empty() && second.empty() && third.empty());

  EXPECT_EQ(CheckA(0x100), -1);  // only the low byte counts
  EXPECT_THAT(centred, ElementsAre("line 1"));

  assembly[1] = -1;
  EXPECT_EQ(CheckA(1), -1);
  EXPECT_THAT(centred, ElementsAre("line 1", "line 0"));
}

// In mode six the waiver is read from the profile picked by VersusLocalPlayer, in mode eleven from
// profile 2. In both, the exemption argument is ignored in either direction.
TEST_F(PartChecks, InMenuModesSixAndElevenTheProfileWaivesInsteadOfTheCaller) {
  SetLimits(0, 0, 0);
  MenuModeIsSix = 1;
  VersusLocalPlayer = 1;
  PlayerProfiles[1]->unk004 = 0x100;  // the whole halfword counts
  EXPECT_EQ(CheckA(0), 1);
  PlayerProfiles[1]->unk004 = 0;
  // Profile 2 is waived here to show that mode six does not look at it.
  PlayerProfiles[2]->unk004 = 1;
  EXPECT_EQ(CheckA(1), -1);  // the caller's byte has no effect here
  EXPECT_THAT(centred, ElementsAre("line 1"));

  MenuModeIsSix = 0;
  MenuModeIsEleven = 1;
  EXPECT_EQ(CheckA(0), 1);  // profile 2, whatever the menu's profile
  PlayerProfiles[2]->unk004 = 0;
  EXPECT_EQ(CheckA(1), -1);
}

TEST_F(PartChecks, TheWarningUsesTheLongDialogForTheThirdLimitOutsideModesSixAndEleven) {
  SetLimits(13, 4, 12);
  EXPECT_EQ(CheckB(), -1);
  EXPECT_THAT(centred, ElementsAre("line 4"));  // only the second line is centred
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].dialog, "long");
  EXPECT_EQ(opened[0].frame,
            (std::vector<float>{100, 164, 540, 284, 108, 172, 532, 276, 116, 176, 300, 204}));
  EXPECT_EQ(opened[0].style, 0);
  EXPECT_EQ(opened[0].layout, 1);
  EXPECT_THAT(opened[0].texts, ElementsAre("line 3", "line 4", "-"));
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);

  MenuModeIsEleven = 1;
  EXPECT_EQ(CheckB(), -1);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].dialog, "short");
  EXPECT_EQ(opened[1].frame,
            (std::vector<float>{100, 180, 540, 268, 108, 188, 532, 260, 116, 192, 300, 220}));
  EXPECT_THAT(opened[1].texts, ElementsAre("line 3"));
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1017, 127), FieldsAre(1017, 127)));
}

// Unlike the notice panel, this one centres its text before it looks at the sign of the index, so
// one centring call is left behind although no dialog opens.
TEST_F(PartChecks, TheWarningCentresItsLineBeforeItRefusesANegativeIndex) {
  EXPECT_EQ(CheckB(), 1);
  assembly[0] = -1;
  EXPECT_EQ(CheckB(1, -1), 1);
  EXPECT_THAT(StubCallNames(), ElementsAre("CenteredTextX"));
  EXPECT_TRUE(opened.empty());

  assembly[0] = 0;
  SetLimits(0, 0, 0);
  EXPECT_EQ(CheckB(1), 1);  // the caller's exemption
  EXPECT_EQ(CheckB(0), -1);
  EXPECT_THAT(opened[0].texts, ElementsAre("line 1"));
}

TEST_F(PartChecks, TheEmptySlotNoticeChecksOnlyTheSlots) {
  // Zero limits would fail the other panels; passing here shows that this one ignores them.
  SetLimits(0, 0, 0);
  EXPECT_EQ(Table3302PanelC(assembly, parts, kFirstText + 5, 124.0f, 516.0f), 1);
  EXPECT_THAT(stub_calls(), IsEmpty());

  assembly[7] = -1;
  EXPECT_EQ(Table3302PanelC(assembly, parts, kFirstText + 5, 124.0f, 516.0f), -1);
  EXPECT_THAT(StubCallNames(), ElementsAre("CenteredTextX", "OpenChoiceDialog"));  // no sound
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].frame, kNoticeFrame);
  EXPECT_EQ(opened[0].layout, 1);
  EXPECT_THAT(opened[0].texts, ElementsAre("line 5"));
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
}

// Returns the text instead of opening a dialog, and a null pointer when nothing fails. A waiver
// hides the limits, but an empty slot is still named.
TEST_F(PartChecks, TheCheckTextNamesTheFirstFailureOrNothing) {
  const Ptr<Ptr<void>> list = parts.As<Ptr<void>>();
  const auto text = [&] {
    const Ptr<char> t = AssemblyCheckText(assembly, list);
    return t.address == 0 ? std::string("-") : HostString(t);
  };
  EXPECT_EQ(text(), "-");
  SetLimits(13, 3, 13);
  EXPECT_EQ(text(), "line 2");
  Ptr<u8>(0x31A705)[0] = 1;  // the high byte of the first profile's halfword waives too
  EXPECT_EQ(text(), "-");
  assembly[3] = -1;
  EXPECT_EQ(text(), "line 0");
  EXPECT_THAT(*sounds, IsEmpty());
}

// Gives each player a full set of parts, so ShowAssemblyCheckDialog can check both and join their
// lines in one dialog.
class BothPlayersCheck : public PartChecks {
 protected:
  BothPlayersCheck() {
    for (i32 p = 0; p < 2; ++p) {
      const Ptr<PlayerDataRecord> player = PlayerData[p];
      player->class_file_row = 1;
      for (i32 k = 0; k < 14; ++k) {
        player->class_file_rows[1][k] = 0;
        // If the routine read row 0 instead of class_file_row, these empty slots would make the
        // passing test fail.
        player->class_file_rows[0][k] = -1;  // not the current row
        // The entries of other are not set yet at this point; the next loop creates those records
        // and stores their pointers for the second player.
        player->class_text_pointers[k] = p == 0 ? parts[k].Load() : other[k].Load();
      }
    }
    for (i32 k = 0; k < 14; ++k) {
      other[k] = NewBytes(256).As<PartRecord>();
      other[k].Load()->stat114 = 1;
      other[k].Load()->stat116 = 1;
      PlayerData[1]->class_text_pointers[k] = other[k].Load();
    }
    SetLimits(13, 4, 13, other);
  }
  const PartRecords other = New<Ptr<PartRecord>>(15);
};

TEST_F(BothPlayersCheck, BothPassingShowNothing) {
  EXPECT_EQ(ShowAssemblyCheckDialog(), 1);
  EXPECT_THAT(StubCallNames(), ElementsAre("FindTable3302Record", "FindTable3302Record"));
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0x123450u);
}

TEST_F(BothPlayersCheck, OneLinePerFailingPlayerTheFirstPlayersFirst) {
  SetLimits(13, 4, 12, other);  // the second player's third limit
  EXPECT_EQ(ShowAssemblyCheckDialog(), -1);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].frame,
            (std::vector<float>{100, 180, 540, 268, 108, 188, 532, 260, 116, 192, 116, 220}));
  EXPECT_EQ(opened[0].style, 1);
  EXPECT_EQ(opened[0].layout, 1);
  EXPECT_THAT(opened[0].texts, ElementsAre("line 7", "-", "-"));

  PlayerData[0]->class_file_rows[1][0] = -1;  // the first player's empty slot
  EXPECT_EQ(ShowAssemblyCheckDialog(), -1);
  EXPECT_EQ(opened[1].frame,
            (std::vector<float>{100, 164, 540, 284, 108, 172, 532, 276, 116, 176, 116, 204}));
  EXPECT_THAT(opened[1].texts, ElementsAre("line 0", "line 7", "-"));
  EXPECT_THAT(*sounds, ElementsAre(FieldsAre(1017, 127), FieldsAre(1017, 127)));
  EXPECT_EQ(MenuDialogRoutine.Load().pc, 0u);
  EXPECT_THAT(centred, IsEmpty());
}

TEST_F(BothPlayersCheck, OnlyTheLowByteOfEachPlayersProfileWaives) {
  SetLimits(0, 0, 0);
  SetLimits(0, 0, 0, other);
  PlayerProfiles[0]->unk004 = 0x100;  // not waived: the first player fails
  PlayerProfiles[1]->unk004 = 1;      // waived
  EXPECT_EQ(ShowAssemblyCheckDialog(), -1);
  EXPECT_THAT(opened[0].texts, ElementsAre("line 1", "-", "-"));
  PlayerData[1]->class_file_rows[1][2] = -1;  // an empty slot fails whatever the waiver
  EXPECT_EQ(ShowAssemblyCheckDialog(), -1);
  EXPECT_THAT(opened[1].texts, ElementsAre("line 1", "line 4", "-"));
}

}  // namespace
}  // namespace lifted
