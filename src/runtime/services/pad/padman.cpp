/*
 * Answers the pad library's commands and, once a frame, writes the state of each open pad into
 * guest memory. Call maintains the table of open pads: opening stores the area's address taken
 * from the request, closing removes the entry. Update walks that table, composes a report where a
 * pad is attached and writes it, with a rising counter, to the area's two halves in turn.
 */
#include "runtime/services/pad/padman.h"

#include <cstddef>

#include "base/log.h"
#include "base/notes.h"
#include "base/switches.h"
#include "base/text.h"
#include "runtime/services/guest_records.h"
#include "runtime/services/pad/pad_composer.h"

namespace ps2host {
namespace {

enum Command : u32 {
  kOpen = 1,
  kSetMainMode = 6,
  kSetActuators = 7,
  kSetActuatorAlignment = 8,
  kSetButtonInfo = 10,
  kClose = 14,
  kEnd = 15,
  kInitialise = 16,
  kGetVersion = 18,
};

constexpr size_t kReplySize = 128;
constexpr size_t kResultOffset = 12;
constexpr u32 kDone = 1;
constexpr u32 kModuleVersion = 0x400;

// The library reads the half whose counter is larger. All zeros is "no pad".
struct PadAreaHalf {
  u8 status;
  u8 id;
  u16 released;
  PadSticks sticks;
  u8 unused08[72];
  u16 mode_table[4];
  u32 counter;
  u32 unused5C;
  u32 data_size;
  u8 mode_configuration;
  u8 mode_id;
  u8 unused66[2];
  u8 mode_count;
  u8 mode_index;
  u8 actuator_count;
  u8 unused6B[5];
  u8 state;
  u8 request_state;
  u8 is_valid;
  u8 unused73[13];
};
static_assert(sizeof(PadAreaHalf) == 128 && offsetof(PadAreaHalf, counter) == 88);

// An analog pad in its analog mode, which carries no pressures.
PadAreaHalf AttachedHalf(const PadReport& report) {
  // Members not named here are zero. mode_index 1 selects kAnalogType from the table, and
  // data_size comes to 8: status, id, the button word and the four stick axes.
  constexpr u8 kDigitalType = 4, kAnalogType = 7, kAnalogId = 0x73;
  constexpr u8 kHasModesAndActuators = 2, kReady = 6;
  return {.id = kAnalogId,
          .released = report.released,
          .sticks = report.sticks,
          .mode_table = {kDigitalType, kAnalogType},
          .data_size = offsetof(PadAreaHalf, unused08),
          .mode_configuration = kHasModesAndActuators,
          .mode_id = kAnalogId,
          .mode_count = 2,
          .mode_index = 1,
          .actuator_count = 2,
          .state = kReady,
          .is_valid = 1};
}

bool IsAttached(u32 port, u32 slot) { return port == 0 && slot == 0; }

// Where the console's module would keep the pad's buffer in IOP memory.
u32 IopBufferAddress(u32 port, u32 slot) { return 0x1F0000 + port * 1024 + slot * 256; }

void AnswerDone(u32 command, RpcBytes& reply) {
  NoteOnce(Format("padman %u", command),
           Format("PAD: padman command 0x%X (answered done)", command));
  // These commands have their result further on.
  switch (command) {
    case kSetMainMode:
    case kSetActuators:
    case kSetActuatorAlignment: SetReplyWord(reply, 20, kDone); break;
    case kSetButtonInfo: SetReplyWord(reply, 16, kDone); break;
  }
}

void LogButtons(u32 port, u32 address, u32 counter, const PadReport& report) {
  static const bool enabled = SwitchPresent("PS2HOST_PAD_LOG");
  // A report without a held button is skipped, even if a stick has moved. The word is logged as
  // sent, active low, so cross alone shows as BFFF.
  if (!enabled || report.released == PadReport().released) return;
  Log("[pad] frame %llu port %u area 0x%08X frame# %u buttons %02X%02X",
      static_cast<unsigned long long>(PadFrameCounter), port, address, counter,
      report.released >> 8, report.released & 0xFF);
}

}  // namespace

RpcBytes Padman::Call(const RpcBytes& request) {
  const RpcFields fields(request);
  const u32 command = fields.Word(0), port = fields.Word(4), slot = fields.Word(8);
  RpcBytes reply = EchoReply(request, kReplySize);
  // The default result for every command; the cases below overwrite it or add words further on.
  SetReplyWord(reply, kResultOffset, kDone);
  switch (command) {
    case kOpen: {
      const u32 area = fields.Word(16);
      // Opening a place again replaces its area and starts the counter afresh. Places with nothing
      // plugged in are entered too, so that Update writes "no pad" to them.
      pads_.insert_or_assign({port, slot}, OpenPad{area});
      NoteOnce(Format("padman open %u", port),
               Format("PAD: port %u slot %u open (pad area 0x%08X)%s", port, slot, area,
                      IsAttached(port, slot) ? "" : ": nothing plugged in"));
      SetReplyWord(reply, 20, IopBufferAddress(port, slot));
      break;
    }
    case kClose: pads_.erase({port, slot}); break;
    case kEnd:
    case kInitialise: break;
    case kGetVersion: SetReplyWord(reply, kResultOffset, kModuleVersion); break;
    default: AnswerDone(command, reply);
  }
  return reply;
}

void Padman::Update() {
  for (auto& [place, pad] : pads_) {
    const auto [port, slot] = place;
    // Raised before use: the first write has counter 1 and goes to area + 128, the second has
    // counter 2 and goes to area. The half with the larger counter, which the library is reading,
    // is thus left alone.
    ++pad.counter;
    const u32 address = pad.area + pad.counter % 2 * sizeof(PadAreaHalf);
    PadAreaHalf half{};
    if (IsAttached(port, slot)) {
      PadReport report;
      ComposePadReport(port, report);
      LogButtons(port, address, pad.counter, report);
      half = AttachedHalf(report);
    }
    // Set for an empty place as well, so that the zeroed half becomes the current one.
    half.counter = pad.counter;
    WriteGuestRecord(address, half);
  }
}

}  // namespace ps2host
