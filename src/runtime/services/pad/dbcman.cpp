/*
 * Answers the game's dbcman calls and refreshes its sockets' blocks in guest memory. Call picks
 * the work by procedure number, changes the socket map or the status table's address, and returns
 * a reply that starts as an echo of the request. Update uses that state: for each open socket it
 * writes the status word, if a table is set, and fills one of the two blocks. Only port 0 counts
 * as attached.
 */
#include "runtime/services/pad/dbcman.h"

#include "base/log.h"
#include "base/notes.h"
#include "base/switches.h"
#include "base/text.h"
#include "runtime/services/guest_records.h"
#include "runtime/services/pad/pad_composer.h"

namespace ps2host {
namespace {

enum Procedure : u32 {
  kOpenSocket = 0x80001301,
  kCloseSocket = 0x80001302,
  kQuerySocket = 0x80001303,
  kSetStatusTable = 0x80001304,
  kReceiveData = 0x8000131A,
  kSendData2 = 0x8000131B,
  kGetVersion = 0x80001363,
};

constexpr size_t kReplySize = 48;
constexpr u32 kModuleVersion = 0x300;
constexpr i32 kMostSockets = 16;
constexpr u32 kPorts = 4;
constexpr i32 kNoSocket = -1;

// The three parts of a socket's block that are the host's to write.
struct BlockHeader {
  u8 attached = 1;
  u8 unk1 = 0;
  u8 data_size = sizeof(PadReport);
  u8 profile_size = 5;
  u32 is_ready = 1;
};
// The report's 18 bytes take offsets 28 to 45 and the profile 46 to 50, which keeps both clear of
// the counter at 124.
constexpr u32 kDataOffset = 28;
constexpr std::array<u8, 5> kButtonProfile = {0xFF, 0xFF, 0xFF, 0xFF, 0};  // follows the data
constexpr u32 kCounterOffset = 124;

void WriteAttachedBlock(u32 block, u32 port) {
  PadReport report;
  ComposePadReport(port, report);
  WriteGuestRecord(block, BlockHeader());
  WriteGuestRecord(block + kDataOffset, report);
  WriteGuestRecord(block + kDataOffset + sizeof report, kButtonProfile);
}

// Clears just the two flags; the rest of the block keeps its contents.
void WriteDetachedBlock(u32 block) {
  GetBus().Write(block + offsetof(BlockHeader, attached), 0, 1);
  GetBus().Write(block + offsetof(BlockHeader, is_ready), 0, 4);
}

void AnswerReceiveData(bool attached, RpcBytes& reply) {
  SetReplyWord(reply, 8, attached);  // the size of the data
  reply[12] = attached;
  SetReplyWord(reply, 524, attached ? 0 : -1);
}

}  // namespace

RpcBytes Dbcman::Call(u32 procedure, const RpcBytes& request) {
  const RpcFields fields(request);
  const DbcSocket* socket = FindDbcSocket(fields.Signed(0));
  const bool attached = socket && socket->IsAttached();
  RpcBytes reply = EchoReply(request, kReplySize);
  switch (procedure) {
    case kOpenSocket: SetReplyWord(reply, 36, OpenSocket(fields)); break;
    case kCloseSocket: sockets_.erase(fields.Signed(0)); break;
    case kQuerySocket: SetReplyWord(reply, 4, attached ? 0 : -1); break;
    case kSetStatusTable: status_table_ = fields.Word(4); break;
    case kReceiveData: AnswerReceiveData(attached, reply); break;
    case kSendData2: SendData(fields, socket); break;
    case kGetVersion: SetReplyWord(reply, 0, kModuleVersion); break;
    default:
      NoteOnce(Format("dbcman %u", procedure),
               Format("IOP: dbcman procedure 0x%08X is not implemented (zeros)", procedure));
      // The reply began as an echo, so without this the game would get its own request back.
      std::ranges::fill(reply, 0);
  }
  return reply;
}

void Dbcman::Update() {
  for (auto& [number, socket] : sockets_) {
    if (status_table_ != 0) GetBus().Write(status_table_ + 4 * number, socket.IsAttached(), 4);
    // A new socket has counter 0, so block 1 is written first and stamped 1, then block 0 is
    // stamped 2: the stamp modulo 2 is the block's index.
    const u32 block = socket.blocks[(socket.counter + 1) % 2];
    if (block == 0) continue;
    if (socket.IsAttached()) {
      WriteAttachedBlock(block, socket.port);
    } else {
      WriteDetachedBlock(block);
    }
    // Written last, so that a block gets its new number only after its contents are in place.
    GetBus().Write(block + kCounterOffset, ++socket.counter, 4);
  }
}

const Dbcman::DbcSocket* Dbcman::FindDbcSocket(i32 number) const {
  const auto found = sockets_.find(number);
  return found == sockets_.end() ? nullptr : &found->second;
}

i32 Dbcman::OpenSocket(RpcFields request) {
  const DbcSocket socket{.port = request.Word(8), .blocks = {request.Word(40), request.Word(44)}};
  // Finds the lowest free number: with 0 and 2 open, the next is 1. Ports 1 to 3 can be opened as
  // well, but stay detached.
  i32 number = 0;
  while (sockets_.contains(number)) ++number;

  const char* remark = socket.IsAttached() ? "" : ": nothing plugged in";
  if (socket.port < kPorts && number < kMostSockets) {
    sockets_.emplace(number, socket);
  } else {
    number = kNoSocket;
    remark = ": no such port";
  }
  NoteOnce(Format("dbc socket %u", socket.port),
           Format("DBC: socket %d on port %u (blocks 0x%08X, 0x%08X)%s", number, socket.port,
                  socket.blocks[0], socket.blocks[1], remark));
  return number;
}

// The only data that a pad takes is its motors' word: the small one's switch in bit 0, and the
// large one's strength above it.
void Dbcman::SendData(RpcFields request, const DbcSocket* socket) {
  constexpr u8 kBothMotors = 3;
  constexpr u32 kFullStrength = 255, kTo16Bits = 257;

  const u32 command_length = request.Word(12), data_length = request.Word(16);
  if (command_length != 1 || data_length != 2 || request.Byte(22) != kBothMotors) {
    NoteOnce(Format("dbc send %u %u", command_length, data_length),
             Format("DBC: SendData2 command length %u, data length %u (ignored)", command_length,
                    data_length));
    return;
  }
  const u32 motors = request.Half(20);
  // A motor word of 0x0101 has bit 0 set and 128 above it, so small is 255 and large 128. The cap
  // is needed because 15 bits remain after the shift.
  const u32 large = std::min(motors >> 1, kFullStrength);
  const u32 small = motors & 1 ? kFullStrength : 0;
  if (SwitchPresent("PS2HOST_RUMBLE_LOG")) {
    Log("[pad] motors: large %u small %u (0x%04X)", large, small, motors);
  }
  // 255 times 257 is 65535, the full 16-bit range. A number with no socket still drives the
  // motors; a known socket on another port does not.
  if (!socket || socket->IsAttached()) devices_.Rumble(large * kTo16Bits, small * kTo16Bits);
}

}  // namespace ps2host
