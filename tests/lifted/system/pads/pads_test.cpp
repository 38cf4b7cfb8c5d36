/*
 * Drives the pad layer one poll at a time against a simulated pad library and checks the phase
 * each poll leaves in the record. The stubs answer from a single Controller, so a test changes its
 * fields between polls to press, unplug or swap the pad. A record goes from detection at 0 through
 * a probe and any requests to 253, 254 or 255, which is why tests poll a few times before they
 * press a button.
 */
#include "lifted/records/pad.h"
#include "lifted/sdk/pad/routines.h"
#include "lifted/system/pads/routines.h"
#include "support/game/game_test.h"

namespace lifted {
namespace {

// A controller on port 0, slot 0, as the pad library reports it.
struct Controller {
  i32 connection = kPadStable;
  i32 request = kPadRequestComplete;
  i32 id = 7;
  i32 mode_entries = 2;
  i32 actuators = 0;
  i32 pressure = 0;
  u8 type = 7;
  u16 buttons = 0;  // 1 while pressed
  i32 read_bytes = 32;
};

struct Pads : GameTest {
  Pads() {
    StubPending();
    Stub(PadLibraryInit, [](i32) { return 1; });
    Stub(PadPortOpen, [](i32, i32, Ptr<void>) { return 1; });
    Stub(PadPortState, [&](i32, i32) { return pad.connection; });
    Stub(PadPortRequestState, [&](i32, i32) { return pad.request; });
    Stub(PadPortModeInfo, [&](i32, i32, i32 which, i32 index) {
      // Index -1 asks for the number of entries, so 0 entries stands for a controller without a
      // mode table.
      if (which == kPadModeTable) return index == -1 ? pad.mode_entries : 0;
      return pad.id;
    });
    Stub(PadPortActuatorInfo, [&](i32, i32, i32, i32) { return pad.actuators; });
    Stub(PadPortHasPressure, [&](i32, i32) { return pad.pressure; });
    Stub(PadPortRead, [&](i32, i32, Ptr<void> buffer) {
      // A pressed button is a 0 bit in the library's data, hence the inversion. The reply is a
      // status byte of 0, the type in the upper half of the next byte, then the buttons with the
      // low byte first.
      const u16 word = static_cast<u16>(~pad.buttons);
      Plant(buffer, std::vector<u8>{0, static_cast<u8>(pad.type << 4 | 3), static_cast<u8>(word),
                                    static_cast<u8>(word >> 8)});
      return pad.read_bytes;
    });
    for (auto routine : {PadPortSetMainMode}) Stub(routine, [](i32, i32, i32, i32) { return 1; });
    Stub(PadPortPressureOn, [](i32, i32) { return 1; });
    Stub(PadPortPressureOff, [](i32, i32) { return 1; });
    Stub(PadPortAlignActuators, [&](i32, i32, Ptr<u8> table) {
      alignments.push_back(HostBytes(table, 6));
      return 1;
    });
    PadSystemInit(0);
    PadOpen(0, 0);
  }

  std::vector<u32> PhasesOver(int polls) {
    std::vector<u32> phases;
    for (int i = 0; i < polls; ++i) {
      PadPoll();
      phases.push_back(record->phase);
    }
    return phases;
  }

  Controller pad;
  std::vector<std::vector<u8>> alignments;
  const Ptr<PadRecord> record = PadRecords[0];
  const Calls<i32, i32, Ptr<u8>>& sent = Stub(PadPortSetActuators);
};

TEST_F(Pads, AnAnalogControllerIsFoundProbedAlignedAndThenRead) {
  pad.actuators = 2;
  pad.request = kPadRequestBusy;
  EXPECT_THAT(PhasesOver(5), ElementsAre(70, 254, 200, 201, 201));
  // One table in all: the polls that wait at 201 do not send it again. The two actuators take
  // places 0 and 1, and unused places hold 0xFF.
  EXPECT_THAT(alignments, ElementsAre(std::vector<u8>{0, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(record->capability, kPadCanAnalog | kPadHasActuators);
  EXPECT_EQ(PadGetSetupState(0, 0), 1u);
  EXPECT_EQ(PadGetButtons(0, 0), 0u);  // nothing read yet

  pad.request = kPadRequestComplete;
  pad.buttons = kButtonCross;
  PadSetVibration(0, 0, 0x1C0);
  EXPECT_THAT(PhasesOver(3), ElementsAre(254, 254, 254));  // the reads start at the second
  EXPECT_EQ(PadGetButtons(0, 0), kButtonCross);
  EXPECT_EQ(PadGetPressed(0, 0), 0u);  // only at the first of the two reads
  ASSERT_EQ(sent.size(), 2u);
  // 0x1C0 is sent as its upper byte and then its lower one. The call recorded only the pointer, so
  // the bytes are read as they stand now.
  EXPECT_EQ(HostBytes(std::get<2>(sent[0]), 2), (std::vector<u8>{1, 0xC0}));
}

TEST_F(Pads, OnlyOpenedSlotsArePolled) {
  PadPoll();
  // Each port has four records, so 4 is slot 0 of port 1, and 1 is slot 1 of port 0.
  EXPECT_EQ(PadRecords[4]->mode, kModeNone);
  EXPECT_EQ(PadRecords[4]->phase, kPadDetect);
  EXPECT_EQ(PadRecords[1]->connection, 0);
  EXPECT_EQ(PadGetState(0, 0), kPadStable);
}

TEST_F(Pads, ADigitalControllerIsSwitchedToAnalogWhenAsked) {
  pad.id = 4;
  EXPECT_THAT(PhasesOver(2), ElementsAre(40, 253));
  EXPECT_EQ(PadRequestAnalog(0, 0, 3), 1);
  // An accepted request starts detection over; 110 then sends the mode and 111 waits for the
  // answer. Until that ends the record has no mode.
  EXPECT_THAT(PhasesOver(4), ElementsAre(0, 40, 110, 111));
  EXPECT_EQ(record->mode, kModeNone);
  EXPECT_THAT(PhasesOver(2), ElementsAre(254, 254));
  EXPECT_EQ(record->requested_mode, kModeNone);
  EXPECT_EQ(PadGetSetupState(0, 0), 1u);
}

TEST_F(Pads, WithoutAModeTableADigitalControllerRefusesAnalog) {
  pad.id = 4;
  pad.mode_entries = 0;
  EXPECT_EQ(PadRequestAnalog(0, 0, 3), 0);  // still detecting
  PhasesOver(3);
  EXPECT_EQ(PadRequestAnalog(0, 0, 3), 0);
  EXPECT_EQ(record->requested_mode, kModeNone);
  EXPECT_EQ(PadGetSetupState(0, 0), 0u);
}

TEST_F(Pads, AFailedRequestIsSentAgain) {
  pad.pressure = 1;
  PhasesOver(2);
  EXPECT_EQ(PadRequestPressure(0, 0), 1);
  pad.request = kPadRequestFailed;
  // 120 sends and 121 waits, and a failure leads back to 120. The last of these polls stops there,
  // so the next three go on with 121 and reach 255.
  EXPECT_THAT(PhasesOver(3), ElementsAre(120, 121, 120));
  pad.request = kPadRequestComplete;
  EXPECT_THAT(PhasesOver(3), ElementsAre(121, 255, 255));
  EXPECT_EQ(PadGetSetupState(0, 0), 2u);
}

TEST_F(Pads, UnpluggingKeepsTheWordsOfTheLastRead) {
  PhasesOver(2);
  pad.buttons = kButtonStart;
  PadPoll();
  pad.connection = kPadDisconnected;
  EXPECT_THAT(PhasesOver(1), ElementsAre(0));
  EXPECT_EQ(PadGetButtons(0, 0), kButtonStart);
  // The press word is kept too, so Start still reads as newly pressed; only the phase and the mode
  // show that the pad is gone.
  EXPECT_EQ(PadGetPressed(0, 0), kButtonStart);
  EXPECT_EQ(record->mode, kModeNone);
}

TEST_F(Pads, AnotherTypeOfControllerIsDetectedAgainBeforeItsDataIsTaken) {
  PhasesOver(3);
  pad.type = 4;
  pad.buttons = kButtonCircle;
  // The read that first shows type 4 is dropped, and detection starts over. The id is still 7, so
  // the same path as before leads back to 254.
  EXPECT_THAT(PhasesOver(1), ElementsAre(0));
  EXPECT_EQ(PadGetButtons(0, 0), 0u);
  EXPECT_EQ(PadGetPressed(0, 0), 0u);
  EXPECT_THAT(PhasesOver(3), ElementsAre(70, 254, 254));
  EXPECT_EQ(PadGetButtons(0, 0), kButtonCircle);
}

TEST_F(Pads, AReadWithoutValidDataLeavesTheButtonsAndPressesNothing) {
  PhasesOver(2);
  pad.buttons = kButtonUp;
  PadPoll();
  pad.type = 0xF;  // the status byte stays 0; a new type is seen first
  pad.read_bytes = 0;
  PadPoll();
  // Another good read with Up still held would have cleared the press, since Up would no longer be
  // new.
  EXPECT_EQ(PadGetPressed(0, 0), kButtonUp);  // nothing read, nothing changed
}

TEST_F(Pads, AutoRepeatFiresAtThePressAfterTheDelayAndThenEveryInterval) {
  const struct {
    u8 delay, interval;
    // With delay 3 and interval 2 the press itself fires at 0, the first repeat follows 3 reads
    // later, and the rest are 2 apart.
    std::vector<int> fires;  // the reads, counted from the press, at which Right repeats
  } cases[] = {
      {3, 2, {0, 3, 5, 7, 9}},
      {1, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {0, 4, {0}},  // the countdown wraps: the first repeat is 256 reads away
  };
  for (const auto& c : cases) {
    PadSystemInit(0);
    PadOpen(0, 0);
    pad.buttons = 0;
    // Brings the new record to the point where it reads, so that read 0 below is the one that sees
    // the press.
    PhasesOver(3);
    PadSetRepeat(0, 0, kButtonRight | kButtonLeft, c.delay, c.interval);
    pad.buttons = kButtonRight;
    std::vector<int> fires;
    for (int read = 0; read < 10; ++read) {
      PadPoll();
      if (PadGetRepeated(0, 0) & kButtonRight) fires.push_back(read);
      EXPECT_EQ(PadGetRepeated(0, 0) & kButtonLeft, 0u);
    }
    // A u8 would be printed as a character.
    EXPECT_EQ(fires, c.fires) << int{c.delay} << " " << int{c.interval};
  }
  pad.buttons = 0;
  PadPoll();
  EXPECT_EQ(record->repeats[5]->state, kRepeatIdle);
  PadClearRepeat(0, 0, kButtonRight);
  EXPECT_EQ(record->repeat_mask, kButtonLeft);
}

}  // namespace
}  // namespace lifted
