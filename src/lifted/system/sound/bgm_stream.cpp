// The client of the BGM stream server, which plays one clip at a time straight from the disc. Each
// wrapper sends its words to one procedure and passes the server's reply back.
#include "lifted/library/format/routines.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/system/sound/routines.h"

namespace lifted {

GLOBAL(0x1D4F500, BgmStreamClient, SifRpcClient);
GLOBAL(0x1D4F400, BgmStreamBuffer, u8[256]);  // both what is sent and the reply
GLOBAL(0x4D3E50, BgmStreamBindFailedText, char[]);
GLOBAL(0x4D3E68, BgmStreamNotReadyText, char[]);
GLOBAL(0x4D3E80, BgmStreamLoadByNameText, char[]);

namespace {

constexpr u32 kBgmStreamServer = 0x1234;
constexpr i32 kRequestBytes = 16, kNameBytes = 64, kReplyBytes = 16;

enum BgmStreamProcedure : u32 {
  kBgmPlay = 0x8100,
  kBgmPause = 0x8200,
  kBgmStop = 0x8300,
  kBgmStatus = 0x8400,
  kBgmLoadSector = 0x8500,
  kBgmLoadByName = 0x8600,
  kBgmVolume = 0x8800,
  kBgmUnload = 0x8900,
  kBgmResume = 0x8A00,
  kBgmVoice1 = 0x8B00,
  kBgmVoice2 = 0x8C00,
  kBgmBufferAddress = 0x8D00,
  kBgmConfigure = 0x8F00,
  kBgmLoop = 0x9000,
  kBgm9100 = 0x9100,
};

constexpr u32 kLoudest = 0x3FFF;

// A wrapper's argument words; the server reads only those its procedure has.
struct BgmStreamRequest : Record {
  SIZE(0x10);
  FIELD(0x0, words, u32[4]);
};

i32 Send(u32 procedure, std::initializer_list<u32> words) {
  Local<BgmStreamRequest> request;
  i32 i = 0;
  for (const u32 word : words) request->words[i++] = word;
  return BgmStreamCall(procedure, request, kRequestBytes);
}

i32 SetVoice(u32 procedure, u32 core, u32 voice) {
  Local<BgmStreamRequest> request;
  request->words[0] = core;
  request->words[1] = voice;
  if (core > 1 || voice > 23) return -1;
  return BgmStreamCall(procedure, request, kRequestBytes);
}

}  // namespace

// A server that is not up yet is asked again at once, for as long as it takes.
i32 BindBgmStreamServer::Body() {
  SifRpcInit(0);
  for (;;) {
    LoopHead();
    if (sceSifBindRpc(&BgmStreamClient, kBgmStreamServer, 0) < 0) {
      PrintFormat(&BgmStreamBindFailedText[0], {});
      return -1;
    }
    if (BgmStreamClient->server != 0) return 0;
    PrintFormat(&BgmStreamNotReadyText[0], {});
  }
}

// Without a block the buffer, the last reply, is sent again.
i32 BgmStreamCall::Body(u32 procedure, Ptr<void> block, i32 bytes) {
  const Ptr<void> buffer = &BgmStreamBuffer[0];
  if (block) MoveBlock(buffer, block, 256);
  sceSifCallRpc(&BgmStreamClient, procedure, kRpcWait, buffer, bytes, buffer, kReplyBytes, nullptr,
                nullptr);
  return *buffer.As<i32>();
}

i32 BgmStreamInit::Body() { return BindBgmStreamServer() < 0 ? -1 : 0; }

i32 BgmStreamLoadSector::Body(i32 sector, i32 setting1, i32 setting2) {
  return Send(kBgmLoadSector, {u32(sector), 0, u32(setting1), u32(setting2)});
}

i32 BgmStreamLoadByName::Body(Ptr<char> name) {
  PrintFormat(&BgmStreamLoadByNameText[0], {});
  return BgmStreamCall(kBgmLoadByName, name, kNameBytes);
}

i32 BgmStreamPlay::Body(i32 loop) { return Send(kBgmPlay, {u32(loop)}); }
i32 BgmStreamStop::Body() { return BgmStreamCall(kBgmStop, nullptr, kRequestBytes); }
i32 BgmStreamUnload::Body() { return BgmStreamCall(kBgmUnload, nullptr, kRequestBytes); }
i32 BgmStreamGetStatus::Body() { return BgmStreamCall(kBgmStatus, nullptr, kRequestBytes); }

i32 BgmStreamSetVolume::Body(u64 volume) {
  return Send(kBgmVolume, {volume >= 0x4000 ? kLoudest : u32(volume)});
}

i32 BgmStreamSetVoice1::Body(u32 core, u32 voice) { return SetVoice(kBgmVoice1, core, voice); }
i32 BgmStreamSetVoice2::Body(u32 core, u32 voice) { return SetVoice(kBgmVoice2, core, voice); }

i32 BgmStreamSetBufferAddress::Body(u32 address) { return Send(kBgmBufferAddress, {address}); }
i32 BgmStreamResume::Body() { return BgmStreamCall(kBgmResume, nullptr, kRequestBytes); }

i32 BgmStreamConfigure::Body(i32 a, i32 b, i32 c, i32 d) {
  return Send(kBgmConfigure, {u32(a), u32(b), u32(c), u32(d)});
}

i32 BgmStreamPause::Body() { return BgmStreamCall(kBgmPause, nullptr, kRequestBytes); }
i32 BgmStreamSetLoop::Body(i32 loop) { return Send(kBgmLoop, {u32(loop)}); }

// No caller; the server ignores it.
i32 BgmStreamCommand9100::Body(i32 value) { return Send(kBgm9100, {u32(value)}); }

}  // namespace lifted
