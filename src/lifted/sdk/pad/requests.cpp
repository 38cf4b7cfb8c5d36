// The commands to the IOP's pad manager, which answers each with the request and a result in it.
#include "lifted/sdk/pad/state.h"
#include "lifted/sdk/sif/commands.h"

namespace lifted {

using namespace sdk;

namespace {

constexpr u32 kServerId = 0x80000100, kSecondServerId = 0x80000101;
constexpr u32 kActuatorBytes = 6;
constexpr u32 kPressureButtons = 0xFFF;

enum Command : u32 {
  kOpen = 1,
  kSetMainMode = 6,
  kAlignActuators = 8,
  kGetButtonMask = 9,
  kSetButtonMask = 10,
  kInitialise = 16,
};

struct Message : Record {
  SIZE(0x80);
  FIELD(0x00, command, Command);
  FIELD(0x04, port, i32);
  FIELD(0x08, slot, i32);
  FIELD(0x0C, words, u32[3]);  // the arguments, and behind them the result
};

// The manager takes these from its buffer without being called.
struct ActuatorUpdate : Record {
  SIZE(0x20);
  FIELD(0x0, number, u32);
  FIELD(0x4, command, u32);
  FIELD(0x8, size, u32);
  FIELD(0xC, values, u8[kActuatorBytes]);
};

bool Exchange(Ptr<Message> message, Command command, i32 port = 0, i32 slot = 0) {
  constexpr u32 kOnlyProcedure = 1;
  message->command = command;
  message->port = port;
  message->slot = slot;
  return Connect(kPadState->client, kServerId) &&
         Call(kPadState->client, kOnlyProcedure, message, message);
}

// A request that the controller carries out over the next frames.
i32 StartRequest(Ptr<Message> message, Command command, i32 port, i32 slot, i32 result_word) {
  if (!LatestPadReport(port, slot) || !Exchange(message, command, port, slot)) return 0;
  if (message->words[result_word] != 1) return 0;
  LatestPadReport(port, slot)->request_state = kPadRequestBusy;
  return 1;
}

i32 SetButtonMask(i32 port, i32 slot, u32 mask) {
  Local<Message> message;
  message->words[0] = mask;
  return StartRequest(message, kSetButtonMask, port, slot, 1);
}

}  // namespace

i32 PadLibraryInit::Body(i32) {
  FillBlock(kPadState, 0, SizeOf<PadState>());
  Local<Message> message;
  if (!Exchange(message, kInitialise) || !Connect(kPadState->second_client, kSecondServerId)) {
    return 0;
  }
  return static_cast<i32>(message->words[0]);
}

i32 PadPortOpen::Body(i32 port, i32 slot, Ptr<void> area) {
  const Ptr<PadPort> open = FindPadPort(port, slot);
  if (!open) return 0;
  FillBlock(area, 0, kPadAreaBytes);

  Local<Message> message;
  message->words[1] = area.address;
  if (!Exchange(message, kOpen, port, slot) || message->words[0] == 0) return 0;
  open->halves = area.As<PadReportHalf>();
  open->iop_buffer = message->words[2];
  return 1;
}

i32 PadPortSetMainMode::Body(i32 port, i32 slot, i32 mode, i32 lock) {
  Local<Message> message;
  message->words[0] = static_cast<u32>(mode);
  message->words[1] = static_cast<u32>(lock);
  return StartRequest(message, kSetMainMode, port, slot, 2);
}

i32 PadPortAlignActuators::Body(i32 port, i32 slot, Ptr<u8> table) {
  Local<Message> message;
  MoveBlock(message->words, table, kActuatorBytes);
  return StartRequest(message, kAlignActuators, port, slot, 2);
}

// The game calls this in every frame, so it waits for no answer.
i32 PadPortSetActuators::Body(i32 port, i32 slot, Ptr<u8> values) {
  constexpr u32 kSetValues = 1;
  if (!LatestPadReport(port, slot)) return 0;
  const Ptr<PadPort> open = FindPadPort(port, slot);
  const u32 number = ++open->actuator_updates;

  Local<ActuatorUpdate> update;
  update->number = number;
  update->command = kSetValues;
  update->size = kActuatorBytes;
  MoveBlock(update->values, values, kActuatorBytes);
  constexpr u32 kSize = SizeOf<ActuatorUpdate>();
  return SendToIop({update, open->iop_buffer + number % 2 * kSize, kSize});
}

// The mask has a bit for each byte that the controller can send: six, and twelve pressures.
i32 PadPortHasPressure::Body(i32 port, i32 slot) {
  constexpr u32 kAllBytes = 0x3FFFF;
  Local<Message> message;
  return LatestPadReport(port, slot) && Exchange(message, kGetButtonMask, port, slot) &&
         message->words[0] == kAllBytes;
}

i32 PadPortPressureOn::Body(i32 port, i32 slot) {
  return SetButtonMask(port, slot, kPressureButtons);
}

i32 PadPortPressureOff::Body(i32 port, i32 slot) { return SetButtonMask(port, slot, 0); }

}  // namespace lifted
