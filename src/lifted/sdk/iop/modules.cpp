// Loading modules, and rebooting the IOP with the modules of an image.
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/kernel/routines.h"
#include "lifted/sdk/kernel/support.h"
#include "lifted/sdk/sif/commands.h"

namespace lifted {

using namespace sdk;

namespace {

constexpr u32 kLoaderServerId = 0x80000006;
constexpr u32 kLoadByPath = 0;
constexpr i32 kNoLoader = -0x10000;

struct LoadRequest : Record {
  SIZE(0x200);
  FIELD(0x000, argument_bytes, i32);
  FIELD(0x008, path, char[252]);
  FIELD(0x104, arguments, u8[252]);
};

struct LoadReply : Record {
  SIZE(8);
  FIELD(0, module_id, i32);
  FIELD(4, start_result, i32);
};

struct ResetPacket : SifPacket {
  SIZE(0x68);
  FIELD(0x10, length, i32);
  FIELD(0x18, argument, char[80]);
};

// The SIF register in which the IOP raises flags and the EE clears them.
constexpr u32 kIopFlags = 4;
constexpr u32 kBootFinished = 0x40000;

}  // namespace

// Returns the module's id. What its entry returned goes to `start_result`, unless that is null.
i32 IopRequestModule::Body(Ptr<char> path, i32 argument_bytes, Ptr<void> arguments,
                           Ptr<i32> start_result) {
  Local<LoadRequest> request;
  CopyText(request->path, request->path.kCount, path);
  const i32 length = arguments ? Min(Max(argument_bytes, 0), request->arguments.kCount) : 0;
  request->argument_bytes = length;
  MoveBlock(request->arguments, arguments, static_cast<u32>(length));

  // Loads are rare, and a fresh binding cannot be from before a reboot.
  Local<SifRpcClient> client;
  Local<LoadReply> reply;
  if (!Connect(client, kLoaderServerId) ||
      !Call<LoadRequest, LoadReply>(client, kLoadByPath, request, reply)) {
    return kNoLoader;
  }
  if (start_result) *start_result = reply->start_result;
  return reply->module_id;
}

i32 IopLoadModule::Body(Ptr<char> path, i32 argument_bytes, Ptr<void> arguments) {
  return IopRequestModule(path, argument_bytes, arguments, nullptr);
}

// Returns whether the request was sent.
i32 IopRequestReboot::Body(Ptr<char> image_path) {
  constexpr std::string_view kUpdater = "rom0:UDNL ";
  Local<ResetPacket> packet;
  i32 length = 0;
  for (const char character : kUpdater) packet->argument[length++] = character;
  length += CopyText(packet->argument + length, packet->argument.kCount - length, image_path);
  packet->length = length;

  KernelCall(kServiceSifSetReg, kIopFlags, kBootFinished);
  return SendCommand(SifCommand::kResetIop, packet, SizeOf<ResetPacket>());
}

i32 IopBootFinished::Body() {
  if ((KernelCall<u32>(kServiceSifGetReg, kIopFlags) & kBootFinished) == 0) return 0;
  KernelCall(kServiceSifSetReg, kIopFlags, kBootFinished);
  SifCommandsReady = 0;
  return 1;
}

}  // namespace lifted
