// PadPoll and the steps it takes for each controller.
#include "lifted/sdk/pad/routines.h"
#include "lifted/system/pads/routines.h"

namespace lifted {

namespace {

// Runs a small state machine for each opened controller. PadPoll takes one step for each per call,
// chosen by the record's phase: find the controller, learn what it can do, switch modes if asked,
// align the motors, then read the buttons. Requests to the pad library finish later, so a send
// phase hands over to a wait phase for a following poll, and a send that is not accepted is tried
// again. PadSystemInit must run before PadOpen, because it clears the slot masks that PadOpen
// sets.
enum PadModeInfoIndex : i32 { kFirstEntry = 0, kEntryCount = -1 };
enum : i32 { kActuatorCount = -1 };
enum : i32 { kDigitalController = 4, kAnalogController = 7 };

bool IsReady(i32 connection) { return connection == kPadPlainReady || connection == kPadStable; }

// The phases that end in a read return true.
bool Detect(Ptr<PadRecord> record, i32 port, i32 slot, i32 connection) {
  record->mode = kModeNone;
  if (connection == kPadDisconnected) return false;
  i32 id = PadPortModeInfo(port, slot, kPadCurrentId, kFirstEntry);
  // Without an ID, or with one that is neither digital nor analog, the phase stays at detection
  // and the next poll asks again.
  if (id == 0) return false;
  const i32 extended = PadPortModeInfo(port, slot, kPadExtendedId, kFirstEntry);
  record->capability = 0;
  record->aligned = 0;
  if (extended > 0) id = extended;
  if (id == kDigitalController) {
    record->phase = kPadFoundDigital;
  } else if (id == kAnalogController) {
    record->phase = kPadFoundAnalog;
  }
  return false;
}

void Probe(Ptr<PadRecord> record, i32 port, i32 slot, u8 phase) {
  if (phase == kPadFoundDigital) {
    // A controller found in digital mode counts as able to go analog only if it lists modes; one
    // found in analog mode has already shown it.
    if (PadPortModeInfo(port, slot, kPadModeTable, kEntryCount) != 0)
      record->capability |= kPadCanAnalog;
  } else {
    record->capability |= kPadCanAnalog;
  }
  const i32 actuators = PadPortActuatorInfo(port, slot, kActuatorCount, 0);
  record->actuator_count = actuators;
  if (actuators != 0) record->capability |= kPadHasActuators;
  if (PadPortHasPressure(port, slot) == 1) record->capability |= kPadHasPressure;
  const u8 requested = record->requested_mode;
  // Pressure mode is reached through analog mode, so both requests start with the same switch;
  // HandleRequest goes on to pressure from kPadReadyAnalog.
  if ((record->capability & kPadCanAnalog) &&
      (requested == kModeAnalog || requested == kModePressure)) {
    record->phase = kPadSendAnalog;
  } else if (requested == kModeDigital) {
    record->phase = kPadSendDigital;
  } else {
    record->phase = phase == kPadFoundDigital ? kPadReadyDigital : kPadReadyAnalog;
  }
}

void SendAlignment(Ptr<PadRecord> record, i32 port, i32 slot, Ptr<u8> table) {
  for (u32 i = 0; i < kPadActuatorBytes; ++i) {
    table[i] = 0xFF;
    record->actuators[i] = 0;
  }
  // The table has room for six motors; a larger count would run over the stack.
  for (i32 k = 0; k < record->actuator_count && k < i32{kPadActuatorBytes}; ++k) {
    // Motor k takes byte k of the actuator data, and 0xFF marks a byte without a motor: two motors
    // give 0, 1 and four times 0xFF.
    table[k] = static_cast<u8>(k);
  }
  if (PadPortAlignActuators(port, slot, table) == 1) record->phase += 1;
}

void Wait(Ptr<PadRecord> record, i32 port, i32 slot, u8 phase, i32 request, i32 connection) {
  // Stepping back by one repeats the request, which works only while each wait phase is numbered
  // right after its send phase.
  if (request == kPadRequestFailed) record->phase = static_cast<u8>(phase - 1);
  if (record->request_state != kPadRequestComplete) return;
  switch (phase) {
    case kPadWaitDigital:
      if (IsReady(connection)) {
        record->phase = kPadReadyDigital;
        // A change of main mode needs a new motor alignment, which Read starts when it finds this
        // cleared.
        record->aligned = 0;
      }
      break;
    case kPadWaitAnalog:
      if (IsReady(connection)) {
        record->aligned = 0;
        // Asked again because Probe took its answer before the switch to analog.
        if (PadPortHasPressure(port, slot) == 1) record->capability |= kPadHasPressure;
        record->phase = kPadReadyAnalog;
      }
      break;
    case kPadWaitPressureOn:
      if (IsReady(connection)) record->phase = kPadReadyPressure;
      break;
    case kPadWaitPressureOff:
      if (IsReady(connection)) record->phase = kPadReadyAnalog;
      break;
    default:  // the alignment, which does not look at the connection
      record->aligned = 1;
      record->phase = record->phase_after_alignment;
      break;
  }
}

// Grants or carries out the requested mode. True when the controller is read in this poll.
bool HandleRequest(Ptr<PadRecord> record, u8 phase) {
  const u8 requested = record->requested_mode;
  // During a switch the record shows no mode, and the request stays set for the later phases to
  // see. Pressure to digital, for example, goes through pressure off, ready analog, detection and
  // then the digital switch.
  const auto restart = [&](u8 next) {
    record->phase = next;
    record->mode = kModeNone;
    return false;
  };
  switch (phase) {
    case kPadReadyDigital:
      if (requested == kModeDigital)
        record->requested_mode = kModeNone;
      else if (requested == kModeAnalog || requested == kModePressure)
        return restart(kPadDetect);
      record->mode = kModeDigital;
      return true;
    case kPadReadyAnalog:
      if (requested == kModeAnalog)
        record->requested_mode = kModeNone;
      else if (requested == kModePressure)
        return restart(kPadSendPressureOn);
      else if (requested == kModeDigital)
        return restart(kPadDetect);
      record->mode = kModeAnalog;
      return true;
    default:
      if (requested == kModePressure)
        record->requested_mode = kModeNone;
      else if (requested == kModeDigital || requested == kModeAnalog)
        return restart(kPadSendPressureOff);
      record->mode = kModePressure;
      return true;
  }
}

void Read(Ptr<PadRecord> record, i32 port, i32 slot, u8 phase) {
  if (record->aligned == 0 && (record->capability & kPadHasActuators)) {
    record->phase_after_alignment = phase;
    record->phase = kPadSendAlignment;
    return;
  }
  // Kept before the read overwrites it: held going from 0x0001 to 0x4001 gives pressed 0x4000.
  const u16 previous = record->held;
  const i32 result = PadReadRecord(record, port, slot);
  if (result == 0) return;
  // After a change of controller the held word is the one before, so nothing is newly pressed.
  if (result == -1) record->phase = kPadDetect;
  record->pressed = record->held & ~previous;
  PadUpdateRepeat(record);
  if ((record->capability & kPadHasActuators) && record->connection == kPadStable) {
    PadPortSetActuators(port, slot, record->actuators);
  }
}

void PollSlot(Ptr<PadRecord> record, i32 port, i32 slot, Ptr<u8> table) {
  const i32 connection = PadPortState(port, slot);
  record->connection = connection;
  // Done before the phase is read below, so a lost controller drops any unfinished step and is
  // back in detection within this same poll.
  if (connection == kPadDisconnected) record->phase = kPadDetect;
  const i32 request = PadPortRequestState(port, slot);
  record->request_state = request;

  const u8 phase = record->phase;
  switch (phase) {
    case kPadDetect: Detect(record, port, slot, connection); break;
    case kPadFoundDigital:
    case kPadFoundAnalog: Probe(record, port, slot, phase); break;
    case kPadSendDigital:
    case kPadSendAnalog:
      if (PadPortSetMainMode(port, slot, phase == kPadSendAnalog ? 1 : 0, record->lock) == 1) {
        record->phase = static_cast<u8>(phase + 1);
      }
      break;
    case kPadSendPressureOn:
      if (PadPortPressureOn(port, slot) == 1) record->phase = kPadWaitPressureOn;
      break;
    case kPadSendPressureOff:
      if (PadPortPressureOff(port, slot) == 1) record->phase = kPadWaitPressureOff;
      break;
    case kPadSendAlignment: SendAlignment(record, port, slot, table); break;
    case kPadWaitDigital:
    case kPadWaitAnalog:
    case kPadWaitPressureOn:
    case kPadWaitPressureOff:
    case kPadWaitAlignment: Wait(record, port, slot, phase, request, connection); break;
    case kPadReadyDigital:
    case kPadReadyAnalog:
    case kPadReadyPressure:
      if (HandleRequest(record, phase)) Read(record, port, slot, phase);
      break;
    default: break;
  }
}

}  // namespace

i32 PadReadRecord::Body(Ptr<PadRecord> record, i32 port, i32 slot) {
  const Local<u8[kPadDataBytes]> buffer;
  const u8 old = record->type;
  if (PadPortRead(port, slot, buffer) == 0) return 0;
  // The held word stays as it was, so Read finds nothing newly pressed while the repeats go on
  // counting.
  if (buffer[0] != 0) return 1;
  const u8 type = buffer[1] >> 4;
  record->type = type;
  // The new type is already stored, so a change is reported once and the next read compares
  // against it. The 0 left by PadSystemInit does not count as a change.
  if (old != 0 && old != type) return -1;
  MoveBlock(record->data, buffer, kPadDataBytes);
  // The controller sends 0 for a button that is down; inverting the word just copied makes that 1,
  // so 0xFFFE becomes 0x0001.
  record->held = static_cast<u16>(~record->held);
  return 1;
}

void PadUpdateRepeat::Body(Ptr<PadRecord> record) {
  record->repeated = 0;
  for (i32 b = 0; b < kPadButtons; ++b) {
    const u32 bit = 1u << b;
    if (!(record->repeat_mask & bit)) continue;
    const Ptr<PadRepeat> entry = record->repeats[b];
    if (!(record->held & bit)) {
      entry->state = kRepeatIdle;
    } else if (record->pressed & bit) {
      record->repeated |= bit;
      entry->state = kRepeatFirst;
      // With a delay of 20 and an interval of 5, a button held from poll 0 is reported at polls 0,
      // 20, 25, 30 and so on.
      entry->countdown = entry->delay;
    } else if ((entry->countdown -= 1) == 0) {  // 0 wraps to 255 first
      record->repeated |= bit;
      entry->state = kRepeating;
      entry->countdown = entry->interval;
    }
  }
}

i32 PadSystemInit::Body(i32 mode) {
  PadSlotMask[0] = 0;
  PadSlotMask[1] = 0;
  for (i32 i = 0; i < kPadPortCount * kPadSlotCount; ++i) {
    const Ptr<PadRecord> record = PadRecords[i];
    record->pressed = 0;
    record->repeated = 0;
    record->repeat_mask = 0;
    record->phase = kPadDetect;
    record->type = 0;
    record->mode = kModeNone;
    record->requested_mode = kModeNone;
    record->lock = 0;
  }
  return PadLibraryInit(mode);
}

i32 PadOpen::Body(i32 port, i32 slot) {
  // The bit and the record index must be worked out as in PadPoll, which skips slots whose bit is
  // clear.
  PadSlotMask[port] |= 1u << slot;
  return PadPortOpen(port, slot, PadRecords[port * kPadSlotCount + slot]);
}

i32 PadPoll::Body() {
  // One scratch table can serve all slots because SendAlignment fills it anew before each use.
  const Local<u8[kPadActuatorBytes]> table;
  for (i32 port = 0; port < kPadPortCount; ++port) {
    for (i32 slot = 0; slot < kPadSlotCount; ++slot) {
      if (!(PadSlotMask[port] & (1u << slot))) continue;
      PollSlot(PadRecords[port * kPadSlotCount + slot], port, slot, table);
    }
  }
  return 0;
}

}  // namespace lifted
