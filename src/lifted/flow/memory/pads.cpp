// The pads' buffers: what the game's loops read of the two controllers in each frame.
#include "lifted/flow/memory/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/pad.h"
#include "lifted/system/pads/routines.h"

namespace lifted {
namespace {

GLOBAL(0x4D91C8, PadsStarted, i32);
GLOBAL(0x2FCF18, PadSetupState, i32);  // Of the last port read.
GLOBAL(0x2FD2F9, Unk2FD2F9, u8);
GLOBAL(0x2FD2FB, Unk2FD2FB, u8);

constexpr i32 kNoController = 0;  // Found, but not yet in analog mode.
constexpr i32 kDisconnected = 0xFF;
constexpr i32 kAnalogMode = 3;
constexpr u32 kReadingWords = 9;

// Asks a pad for analog mode, or blanks a pad that is gone; either way its stick rests.
void SettlePad(i32 port) {
  const Ptr<PadReading> reading = PadBuffers[port];
  if (PadSetupState == kNoController) {
    PadRequestAnalog(port, 0, kAnalogMode);
    reading->left_x = PadReading::kStickCentre;
    reading->left_y = PadReading::kStickCentre;
  }
  if (PadSetupState == kDisconnected) {
    ClearWords(reading, port == 0 ? 2 * kReadingWords : kReadingWords);
    reading->left_x = PadReading::kStickCentre;
    reading->left_y = PadReading::kStickCentre;
  }
}

}  // namespace

void InitPads::Body() {
  PadSystemInit(0);
  PadOpen(0, 0);
  PadOpen(1, 0);
  PadsStarted = 1;
  ClearWords(PadBuffers, 2 * kReadingWords);
  PadEdgeWords[0]->held = 0;
  PadEdgeWords[0]->up_before = 0;
  PadEdgeWords[1]->held = 0;
  PadEdgeWords[1]->up_before = 0;
}

void UpdatePads::Body() {
  const i32 state = PadGetSetupState(0, 0);
  PadSetupState = state;
  // Both entries: the second takes the bytes that follow port 0's reading, until port 1 is read.
  const Ptr<void> first = PadGetReadBuffer(0, 0);
  const Ptr<PadReading> buffers = PadBuffers[0];
  CopyWords(buffers.As<u32>(), first.As<u32>(), 2 * kReadingWords);
  SettlePad(0);
  Unk2FD2FB = Unk2FD2F9;
  if (GameModeFlags->two_players) {
    const i32 second_state = PadGetSetupState(1, 0);
    PadSetupState = second_state;
    const Ptr<void> second = PadGetReadBuffer(1, 0);
    MoveBlock(PadBuffers[1], second, SizeOf<PadReading>());
    SettlePad(1);
  }
}

void ClearPadInitFlag::Body() { PadsStarted = 0; }

}  // namespace lifted
