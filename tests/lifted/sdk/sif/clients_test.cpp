// Each RPC client against the host's real server, over the real SIF.
#include "lifted/sdk/card/routines.h"
#include "lifted/sdk/cd/routines.h"
#include "lifted/sdk/file_io/routines.h"
#include "lifted/sdk/gs/routines.h"
#include "lifted/sdk/iop/routines.h"
#include "lifted/sdk/pad/routines.h"
#include "lifted/sdk/sif/routines.h"
#include "lifted/sdk/sound/routines.h"
#include "runtime/iop/modules/loader.h"
#include "runtime/iop/sif/loadfile.h"
#include "runtime/iop/sif/rpc_registry.h"
#include "runtime/services/rpc_message.h"
#include "support/iop/modules.h"
#include "support/runtime/runtime_test.h"

namespace lifted {
namespace {

// Adding i / 253 moves the sequence on by one every 253 bytes, so it does not repeat every 256.
// Byte 0 is 0 but byte 2048 is 2048 + 8, which is 8 as a byte, so a sector copied to the wrong
// place compares unequal.
std::vector<u8> Pattern(u32 size) {
  std::vector<u8> bytes(size);
  for (u32 i = 0; i < size; ++i) bytes[i] = static_cast<u8>(i + i / 253);
  return bytes;
}

using Clients = RuntimeTest;

TEST_F(Clients, TheDriveFindsAFileAndReadsItInTheBackground) {
  const std::vector<u8> data = Pattern(40 * 2048);
  InsertDisc(test::IsoBuilder().Add("DATA/A.BIN", data));
  const Ptr<CdFileRecord> file = New<CdFileRecord>();
  const Ptr<CdReadMode> mode = New<CdReadMode>();
  const Ptr<void> buffer = NewBytes(data.size());
  // An ASSERT in this lambda leaves only the lambda, so the comparison after Run is still made and
  // fails as well.
  Run([&] {
    ASSERT_NE(CdInitDrive(0), 0);
    EXPECT_EQ(CdSetMediaMode(kCdMediaDvd), 1);
    EXPECT_EQ(CdSearchFile(file, NewString("\\DATA\\B.BIN;1")), 0);
    ASSERT_NE(CdSearchFile(file, NewString("\\DATA\\A.BIN;1")), 0);
    EXPECT_EQ(file->size, data.size());

    // Forty sectors of 2048 bytes are the file's whole 81920 bytes. The call only starts the read,
    // so the buffer must not be looked at before CdSync reports 0.
    ASSERT_NE(CdReadSectors(file->sector, 40, buffer, mode), 0);
    EXPECT_NE(CdSync(kCdPoll), 0);
    // While the first read is under way the drive refuses both a read and a seek with 0. These
    // calls have to come before the waiting CdSync, or they would be accepted.
    EXPECT_EQ(CdReadSectors(0, 1, buffer, mode), 0);
    EXPECT_EQ(CdSeekSector(0), 0);
    EXPECT_EQ(CdSync(kCdWait), 0);
    EXPECT_EQ(CdGetError(), 0);
    // The same seek is accepted now that the drive is idle, and the polling loop lets it finish
    // before the test ends.
    EXPECT_NE(CdSeekSector(0), 0);
    while (CdSync(kCdPoll)) continue;
  });
  EXPECT_EQ(HostBytes(buffer, data.size()), data);
}

TEST_F(Clients, FilesAreReadByDescriptor) {
  options.virtual_time = false;
  InsertDisc(test::IsoBuilder().AddText("A.TXT", "0123456789"));
  const Ptr<char> path = NewString("cdrom0:\\A.TXT;1"), text = New<char>(16);
  Run([&] {
    EXPECT_EQ(FileIoClose(-1), -1);
    // A first path without a device must not confuse the server about the layout of requests.
    EXPECT_LT(FileIoOpen(NewString("nowhere"), kOpenRead), 0);
    // A descriptor that is not open gives -9 from a seek or a read, but -1 from a close.
    EXPECT_EQ(FileIoSeek(-1, 0, kSeekFromEnd), -9);

    const i32 file = FileIoOpen(path, kOpenRead);
    ASSERT_EQ(file, 0);
    // Seven back from the end of ten bytes is offset 3. The next read therefore gets 7 bytes
    // although 15 were asked for, and the one after it gets 0 at the end of the file.
    EXPECT_EQ(FileIoSeek(file, -7, kSeekFromEnd), 3);
    EXPECT_EQ(FileIoRead(file, text, 15), 7);
    EXPECT_EQ(FileIoRead(file, text, 15), 0);
    EXPECT_LT(FileIoWrite(file, text, 1), 0);
    EXPECT_EQ(FileIoClose(file), 0);
    EXPECT_EQ(FileIoRead(file, text, 1), -9);

    // The descriptor closed above is free again, so numbers are handed out from 0. Sixteen files
    // can be open at once and the seventeenth open fails, until FileIoReset frees them all.
    for (i32 i = 0; i < 16; ++i) EXPECT_EQ(FileIoOpen(path, kOpenRead), i);
    EXPECT_LT(FileIoOpen(path, kOpenRead), 0);
    FileIoReset();
    EXPECT_EQ(FileIoOpen(path, kOpenRead), 0);
  });
  // Only seven bytes were ever read into the buffer, so this counts on the eighth being zero
  // already.
  EXPECT_EQ(HostString(text), "3456789");
}

TEST_F(Clients, AfterARebootAModuleIsLoadedAndServesCalls) {
  constexpr u32 kModuleServer = 0x4321, kSumAfterAWhile = 10;
  // The digits that follow "loadfile" in this image are what LoadfileVersion has to report after
  // the reboot.
  InsertDisc(test::IsoBuilder()
                 .AddText("IOPRP.IMG", "...loadfile2345...")
                 .Add("SERVER.IRX", test::ServerModule()));
  ps2host::iop::AddModuleToRun("server.irx");
  const Ptr<SifRpcClient> client = New<SifRpcClient>();
  const Ptr<u32> request = New<u32>(3), reply = New<u32>(2);
  request[0] = 1, request[1] = 2, request[2] = 3;
  std::vector<u32> ended;
  // The routine is handed the last argument of sceSifCallRpc, here 77, and collects it in a vector
  // that has to outlive Run.
  const auto on_end =
      NewRoutine<void(Ptr<void>)>([&](auto word) { ended.push_back(word.address); });

  Run([&] {
    SifRpcInit(0);
    ASSERT_NE(IopRequestReboot(NewString("cdrom0:\\IOPRP.IMG;1")), 0);
    ASSERT_EQ(IopBootFinished(), 1);
    // The reboot is followed by a second SifRpcInit before the first module is loaded or a client
    // is bound.
    SifRpcInit(0);
    // Module numbers count from 1 after the reboot. PADMAN.IRX is not on this disc and loads all
    // the same. The argument length 3 for SERVER.IRX includes the zero that ends "-a".
    EXPECT_EQ(IopLoadModule(NewString("cdrom0:\\PADMAN.IRX;1"), 0, nullptr), 1);
    EXPECT_EQ(IopLoadModule(NewString("cdrom0:\\SERVER.IRX;1"), 3, NewString("-a")), 2);

    // A client must be bound before it can call, so this call fails. The sizes are in bytes: 12
    // for the three request words and 8 for the two reply words.
    EXPECT_LT(sceSifCallRpc(client, 0, kRpcWait, request, 12, reply, 8, nullptr, nullptr), 0);
    ASSERT_EQ(sceSifBindRpc(client, kModuleServer, kRpcWait), 0);
    // Without waiting, 0 means only that the call was sent. The reply may be read once SifRpcBusy
    // is 0, and then holds (1 + 2 + 3) * 10 = 60.
    EXPECT_EQ(sceSifCallRpc(client, kSumAfterAWhile, kRpcNoWait, request, 12, reply, 8, on_end,
                            Ptr<void>(77)),
              0);
    EXPECT_EQ(SifRpcBusy(client), 1);
    while (SifRpcBusy(client)) continue;
    EXPECT_EQ(reply[0], 60u);

    request[0] = 5;
    // With the first word now 5 the reply is (5 + 2 + 3) * 10 = 100. No end routine is passed, so
    // 77 is collected just once.
    sceSifCallRpc(client, kSumAfterAWhile, kRpcWait, request, 12, reply, 8, nullptr, nullptr);
    EXPECT_EQ(reply[0], 100u);
  });
  EXPECT_THAT(ended, ElementsAre(77));
  EXPECT_THAT(ps2host::LoadfileVersion(), ElementsAre('2', '3', '4', '5'));
}

TEST_F(Clients, AFileIsLoadedIntoABlockOfTheIopsHeap) {
  const std::vector<u8> data = Pattern(3000);
  InsertDisc(test::IsoBuilder().Add("BANK.BD", data));
  Run([&] {
    EXPECT_EQ(IopHeapInit(), 0);
    // Four megabytes are more than the IOP's whole memory, and the refusal is address 0.
    EXPECT_EQ(IopHeapAlloc(0x400000), 0u);
    const u32 block = IopHeapAlloc(3000);
    ASSERT_NE(block, 0u);
    // A load that fails must leave the block allocated and usable for the next one.
    EXPECT_LT(IopHeapLoadFile(NewString("cdrom0:\\NONE.BD;1"), block), 0);
    EXPECT_EQ(IopHeapLoadFile(NewString("cdrom0:\\BANK.BD;1"), block), 0);
    // The heap gives addresses as the IOP sees them, so the base of its memory is added to read
    // the block from this side.
    EXPECT_EQ(HostBytes(Ptr<void>(ps2host::kIopRam.base + block), 3000), data);
    EXPECT_EQ(IopHeapFree(block), 0);
  });
}

TEST_F(Clients, ACardFileIsWrittenListedAndReadBack) {
  const std::vector<u8> save = Pattern(1500);
  // Starting 3 and 5 bytes into their allocations keeps both buffers off word boundaries, so
  // transfers are tried on unaligned data.
  const Ptr<u8> data = New<u8>(1600) + 3, copy = New<u8>(1600) + 5;
  Plant(data, save);
  const Ptr<i32> result = New<i32>(), info = New<i32>(3);
  const Ptr<McDirectoryEntry> entries = New<McDirectoryEntry>(4);
  // A card call only starts its work and returns 0 if it was accepted. This checks that, polls
  // until the work is no longer running, and returns the result McSync stored.
  const auto outcome = [&](i32 refusal) {
    EXPECT_EQ(refusal, 0);
    while (McSync(kMcPoll, nullptr, result) == kMcRunning) continue;
    return result[0].Load();
  };

  Run([&] {
    EXPECT_NE(McClose(0), 0);
    ASSERT_EQ(McInit(), 0);
    EXPECT_EQ(McSync(kMcPoll, nullptr, result), kMcIdle);
    EXPECT_LT(outcome(McGetInfo(1, 0, nullptr, nullptr, nullptr)), -1);
    // The -1 still comes with all three values filled in, so a negative result does not by itself
    // mean that there is no card. Port 1 gives a lower number.
    EXPECT_EQ(outcome(McGetInfo(0, 0, info, info + 1, info + 2)), -1);
    EXPECT_EQ(info[0], 2);
    EXPECT_GT(info[1], 7000);
    EXPECT_EQ(info[2], 1);

    EXPECT_EQ(outcome(McMkdir(0, 0, NewString("/SAVE"))), 0);
    EXPECT_EQ(outcome(McChdir(0, 0, NewString("/SAVE"), nullptr)), 0);
    i32 file = outcome(McOpen(0, 0, NewString("slot1"), kOpenWrite | kOpenCreate));
    // The card takes one operation at a time: a close during the write is refused, and succeeds
    // once the write has been waited for.
    const i32 started = McWrite(file, data, 1500);
    EXPECT_NE(McClose(file), 0);
    EXPECT_EQ(outcome(started), 1500);
    EXPECT_EQ(outcome(McClose(file)), 0);

    EXPECT_EQ(outcome(McGetDir(0, 0, NewString("/SAVE/s*"), 0, 4, entries)), 1);
    EXPECT_EQ(HostString(entries->name), "slot1");
    EXPECT_EQ(entries->size, 1500u);

    file = outcome(McOpen(0, 0, NewString("/SAVE/slot1"), kOpenRead));
    // A thousand back from 1500 is offset 500, so the read of 1500 bytes gets the last 1000.
    EXPECT_EQ(outcome(McSeek(file, -1000, kSeekFromEnd)), 500);
    EXPECT_EQ(outcome(McRead(file, copy, 1500)), 1000);
    // The format reports success but leaves the files alone, as slot1 is compared on the host
    // afterwards.
    EXPECT_EQ(outcome(McFormat(0, 0)), 0);
  });
  EXPECT_EQ(test::ReadBytes(card / "SAVE/slot1"), save);
  EXPECT_EQ(HostBytes(copy, 1000), std::vector<u8>(save.begin() + 500, save.end()));
}

TEST_F(Clients, APadIsFoundConfiguredAndRead) {
  options.presses.push_back({.button = "cross", .from = 4, .to = 5});
  const Ptr<u8> data = New<u8>(kPadDataBytes);
  std::vector<u16> buttons;
  Run([&] {
    ASSERT_EQ(PadLibraryInit(0), 1);
    for (i32 port = 0; port < 2; ++port) EXPECT_EQ(PadPortOpen(port, 0, NewBytes(256)), 1);
    EXPECT_EQ(PadPortOpen(2, 0, NewBytes(256)), 0);
    EXPECT_EQ(PadPortState(0, 0), kPadDisconnected);

    // A pad shows up only at a vertical blank, so port 0 is still disconnected just after it is
    // opened.
    GsWaitVerticalBlank(0);
    EXPECT_EQ(PadPortState(0, 0), kPadStable);
    EXPECT_EQ(PadPortState(1, 0), kPadDisconnected);
    EXPECT_EQ(PadPortRead(1, 0, data), 0);
    EXPECT_EQ(PadPortModeInfo(0, 0, kPadCurrentId, 0), 7);
    EXPECT_EQ(PadPortModeInfo(0, 0, kPadExtendedId, 0), 7);
    // An index of -1 asks for the number of entries, here and for the actuators.
    EXPECT_EQ(PadPortModeInfo(0, 0, kPadModeTable, -1), 2);
    EXPECT_EQ(PadPortActuatorInfo(0, 0, -1, 0), 2);
    EXPECT_EQ(PadPortHasPressure(0, 0), 0);

    EXPECT_EQ(PadPortPressureOff(0, 0), 1);
    EXPECT_EQ(PadPortAlignActuators(0, 0, data), 1);
    EXPECT_EQ(PadPortSetActuators(0, 0, data), 1);
    EXPECT_EQ(PadPortSetMainMode(0, 0, 1, 3), 1);
    // The requests stay busy until the next vertical blank, which is why the loop waits before it
    // expects them complete.
    EXPECT_EQ(PadPortRequestState(0, 0), kPadRequestBusy);
    while (Frame() < 6) {
      GsWaitVerticalBlank(0);
      EXPECT_EQ(PadPortRequestState(0, 0), kPadRequestComplete);
      EXPECT_EQ(PadPortRead(0, 0, data), 8);
      // A pressed button is a 0 bit in the pad's data, hence the complement. The five reads fall
      // on frames 2 to 6, with the button down on 4 and 5.
      buttons.push_back(~data.As<u16>()[1]);
    }
  });
  EXPECT_THAT(buttons, ElementsAre(0, 0, 0x4000, 0x4000, 0));
}

TEST_F(Clients, ASoundCommandCarriesItsArgumentsFromTheSecondWord) {
  std::vector<u32> seen;
  ps2host::RegisterRpcServer(0x80000701, [&](u32 procedure, const std::vector<u8>& request) {
    const ps2host::RpcFields fields(request);
    // The vector is replaced at each call, so only the last one counts. Reading starts at byte 4,
    // past the request's first word.
    seen = {procedure, fields.Word(4), fields.Word(8), fields.Word(12), fields.Word(16)};
    return ps2host::ReplyWord(0x1234);
  });
  Run([&] {
    EXPECT_EQ(SoundRemoteInit(), 1);
    EXPECT_EQ(SoundRemoteCall(kSoundRemoteWait, kSoundBlockTransfer, {1, 0x10, 0x5000, 0x6000}),
              0x1234);
  });
  EXPECT_THAT(seen, ElementsAre(0x80E0, 1, 0x10, 0x5000, 0x6000));
}

}  // namespace
}  // namespace lifted
