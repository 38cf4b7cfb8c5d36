// The core of the driver's client: the call, the start and stop, the upload and the releases.
#include "driver_fixture.h"
#include "lifted/sdk/file_io/routines.h"

namespace lifted {
namespace {

using testing::Each;
using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr u32 kBuffer = 0x1D4DA00;

// Addresses are kept as plain numbers so that a whole call can be compared with one expected
// value. The defaulted equality covers all seven fields, so a wrong size or end parameter fails as
// surely as a wrong procedure.
struct RpcSent {
  u32 procedure;
  i32 mode;
  u32 send;
  i32 send_size;
  u32 receive;
  i32 receive_size;
  u32 end_parameter;
  bool operator==(const RpcSent&) const = default;
};

class DriverCallTest : public GameTest {
 protected:
  DriverCallTest() {
    Stub(sceSifCallRpc,
         [this](Ptr<SifRpcClient> client, u32 procedure, i32 mode, Ptr<void> send, i32 send_size,
                Ptr<void> receive, i32 receive_size, RpcEndFunction, Ptr<void> end_parameter) {
           EXPECT_EQ(client.address, 0x1D4E010u);
           sent.push_back({procedure, mode, send.address, send_size, receive.address, receive_size,
                           end_parameter.address});
           // Nine words are copied here, before the reply is written, because in the plain form
           // the receive address is this same buffer and the reply would replace word 0. A call
           // that does not wait gets no reply from the stub, so the buffer keeps the request.
           words = HostBytes(&SoundRpcBuffer[0], 36);
           if (mode == kRpcWait) *receive.As<i32>() = reply;
           return 0;
         });
  }

  std::vector<RpcSent> sent;
  std::vector<u8> words;
  i32 reply = -5;
};

TEST_F(DriverCallTest, TheCommandsBitsChooseWhatIsSentAndWhereTheReplyGoes) {
  const Ptr<u8> block = New<u8>(0xA0);
  const u32 at = block.address;
  // Neither high bit is set in 0x1010, so 0x40 bytes go out from the shared buffer and 0x10 come
  // back into it. Bit 0x40000 sends the caller's block instead, with the reply still in the
  // buffer. Bit 0x80000 sends 0xA0 bytes of the buffer and receives 0xA0 into the caller's block,
  // and it wins when both are set. The end parameter follows the receive address in each form.
  EXPECT_EQ(SoundDriverCall(1, 0x1010, {4, 0x5010, 0x2000, 3, 5, 6, 7, 8}), -5);
  SoundDriverCall(1, 0x40070, {at});
  SoundDriverCall(1, 0x81020, {at});
  SoundDriverCall(1, 0xC0000, {at});  // both bits: the receiving form
  EXPECT_THAT(sent, ElementsAre(RpcSent{0x1010, kRpcWait, kBuffer, 0x40, kBuffer, 0x10, kBuffer},
                                RpcSent{0x40070, kRpcWait, at, 0x40, kBuffer, 0x10, kBuffer},
                                RpcSent{0x81020, kRpcWait, kBuffer, 0xA0, at, 0xA0, at},
                                RpcSent{0xC0000, kRpcWait, kBuffer, 0xA0, at, 0xA0, at}));
}

TEST_F(DriverCallTest, EveryRequestCarriesItsOwnAddressAndEightWords) {
  SoundDriverCall(1, 0x1010, {4, 0x5010, 0x2000, 3, 5, 6, 7, 8});
  const std::vector<u32> expected = {kBuffer, 4, 0x5010, 0x2000, 3, 5, 6, 7, 8};
  std::vector<u8> bytes;
  for (const u32 word : expected) {
    // Each word is spread lowest byte first, to match the little-endian bytes copied from the
    // buffer.
    for (const u32 shift : {0, 8, 16, 24}) bytes.push_back(u8(word >> shift));
  }
  EXPECT_EQ(words, bytes);

  // Without a wait the call returns at once, with whatever the buffer holds.
  EXPECT_EQ(SoundDriverCall(0, 0x1030, {1}), i32(kBuffer));
  EXPECT_EQ(sent.back().mode, kRpcNoWait);
}

class DriverClientTest : public DriverTest {};

TEST_F(DriverClientTest, TheStartBindsAndLaysOutTheStateBlockAfresh) {
  i32 binds = 0;
  Stub(sceSifBindRpc, [&](Ptr<SifRpcClient> client, u32 server, i32) {
    EXPECT_EQ(server, 0x1010u);
    if (++binds == 3) client->server = 0x4000;  // not ready the first two times
    return 0;
  });
  // The replies to two commands become state: the start's is stored as the command area and the
  // transfer buffer's as the upload target. Distinct values show that the two are not swapped.
  answer = [](const DriverCommand& sent) {
    return sent.command == kDriverStart            ? 0x1F8000
           : sent.command == kDriverTransferBuffer ? 0x1F0000
                                                   : 0;
  };
  // The start has to set this pointer itself. The 0x5A fill makes a field that it forgets to write
  // stand out, since a zeroed block would hide the omission.
  SoundDriverStatePtr = nullptr;
  Plant(state(), std::vector<u8>(SizeOf<SoundDriverState>(), 0x5A));
  // Planted to survive the start: 0x120 reappears below as the bytes 0x20, 1 at offset 16 of the
  // slot. The 1 at offset 28 is the stereo flag, and the other bytes of the slot are cleared.
  Bank(3)->header_bytes = 0x120;
  Sequence(2)->bank = 5;
  SoundUpload->busy = 1;

  EXPECT_EQ(SoundDriverInit(), 0);
  EXPECT_EQ(binds, 3);
  EXPECT_THAT(commands,
              ElementsAre(Sends(kDriverStart, {}), Sends(kDriverMasterVolume, {0x3FFF, 0x3FFF}),
                          Sends(kDriverTransferBuffer, {})));
  EXPECT_EQ(SoundDriverStatePtr.Load(), state());
  EXPECT_EQ(state()->command_area, 0x1F8000u);
  EXPECT_EQ(state()->transfer_buffer, 0x1F0000u);
  EXPECT_EQ(state()->voice_commands.Load(), &VoiceCommandBuffer);
  EXPECT_EQ(state()->sample_base, 0x5010u);
  EXPECT_EQ(state()->sample_top, 0x5010u);
  EXPECT_EQ(state()->output_mode, kStereoOutput);
  EXPECT_EQ(state()->running, 0);
  EXPECT_EQ(state()->first_load_address, 0u);
  EXPECT_EQ(SoundUpload->busy, 0);
  // Each slot free and stereo, keeping its header size; each entry keeping its bank.
  EXPECT_THAT(HostBytes(Bank(3), 0x20),
              ElementsAreArray({0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0x20, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(Sequence(2)->bank, 5);
  EXPECT_EQ(Sequence(2)->data, 0u);
  // A voice record takes four bytes, and 0xFF in all of them marks it as unused.
  EXPECT_THAT(HostBytes(&state()->voices[0], kSoundVoices * 4), Each(0xFF));
  for (i32 r = 0; r < kReverbRecords; ++r) {
    EXPECT_EQ(state()->reverbs[r]->core, -1);
    EXPECT_EQ(state()->reverbs[r]->delay, 0);
  }
}

TEST_F(DriverClientTest, TheShutdownPausesClosesBothStreamsAndGivesBackWhatIsHeld) {
  Sequence(1)->data = 0x120000;
  Bank(2)->stereo_header = 0x130000;
  Bank(2)->mono_header = 0x131000;
  SoundDriverShutdown();
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverPause, {}), Sends(kDriverStreamClose, {0}),
                                    Sends(kDriverStreamClose, {1}), Sends(kDriverStopTick, {})));
  // The sequence data goes back first, then the bank's stereo header and its mono header.
  EXPECT_THAT(freed, ElementsAre(0x120000, 0x130000, 0x131000));
  EXPECT_EQ(state()->running, 0);

  // Nothing held, and the driver paused already.
  commands.clear();
  freed.clear();
  SoundDriverShutdown();
  // Only the pause depends on the running flag; the stream closes and the tick stop are sent at
  // every shutdown. Nothing is freed twice, because the first pass cleared the addresses it gave
  // back.
  EXPECT_THAT(CommandNumbers(),
              ElementsAre(kDriverStreamClose, kDriverStreamClose, kDriverStopTick));
  EXPECT_THAT(freed, IsEmpty());
}

TEST_F(DriverClientTest, AnUploadGoesInChunksThroughTheTransferBuffer) {
  // The block is longer than the upload because the last DMA is rounded up to 16 bytes and so
  // reads as far as 0x4010.
  const Ptr<u8> data = New<u8>(0x4010);
  dma_id = 0;  // a refused first chunk is reported, and polled all the same
  EXPECT_EQ(SoundUploadStart(0x150000, data, 0x4001), -1);
  dma_id = 3;
  EXPECT_EQ(SoundUploadPoll(), 0);
  EXPECT_EQ(SoundUploadPoll(), 1);
  EXPECT_EQ(SoundUploadPoll(), 1);  // and nothing more is sent
  // The 0x4001 bytes split into 0x4000 and 1. The DMA of the tail is 16 bytes long, but its place
  // command carries the true length 1 and the target 0x150000 + 0x4000 = 0x154000. Both chunks use
  // the same transfer buffer, so the first must be placed before the second overwrites it.
  EXPECT_THAT(dmas, ElementsAre(DmaRecord{data.address, kTransferBuffer, 0x4000},
                                DmaRecord{data.address + 0x4000, kTransferBuffer, 16}));
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverPlaceTransfer, {0x150000, 0x4000}),
                                    Sends(kDriverPlaceTransfer, {0x154000, 1})));

  // While a chunk's DMA runs the poll waits.
  commands.clear();
  Stub(SifDmaStat, [](i32) { return 0; });
  EXPECT_EQ(SoundUploadStart(0x150000, data, 0), 0);
  EXPECT_EQ(SoundUploadPoll(), 0);
  EXPECT_THAT(commands, IsEmpty());
}

// The sample-memory top after a release, from where the bodies lie.
TEST_F(DriverClientTest, ReleasingABankGivesBackItsBlocksAndMendsTheSampleTop) {
  // The top is rebuilt by walking the slots in order from 0x5010. In the first case bank 0 alone
  // is left and ends at 0x5010 + 0x1000 = 0x6010. In the second, bank 1 still ends at 0x6810, so
  // the top stays. In the third, bank 0 raises it to 0x6810, and bank 1, starting at 0x5010, is
  // passed over although it ends at 0x7010.
  struct Case {
    u32 first, first_bytes, second, second_bytes;
    i32 released;
    u32 top_before, top;
  };
  // A body that starts below the top reached so far does not count, though it ends above it.
  for (const Case& c : {Case{0x5010, 0x1000, 0x6010, 0x800, 1, 0x6810, 0x6010},
                        Case{0x5010, 0x1000, 0x6010, 0x800, 0, 0x6810, 0x6810},
                        Case{0x6010, 0x800, 0x5010, 0x2000, 2, 0x9000, 0x6810}}) {
    Bank(0)->spu_address = c.first;
    Bank(0)->body_bytes = c.first_bytes;
    Bank(1)->spu_address = c.second;
    Bank(1)->body_bytes = c.second_bytes;
    // The third case releases slot 2, which was given no blocks, so that only the recount of the
    // top is exercised. The addresses of both banks are set anew for each case because a release
    // clears them.
    if (c.released < 2) {
      Bank(c.released)->stereo_header = 0x140000;
      Bank(c.released)->iop_body = 0x141000;
    }
    state()->sample_top = c.top_before;
    EXPECT_EQ(ReleaseSoundBank(c.released), 0);
    EXPECT_EQ(state()->sample_top, c.top) << c.first << " " << c.released;
    EXPECT_EQ(Bank(c.released)->spu_address, 0u);
    EXPECT_EQ(Bank(c.released)->stereo_header, 0u);
  }
  EXPECT_THAT(freed, Each(testing::AnyOf(0x140000u, 0x141000u)));

  // A free that fails keeps that block and those after it.
  Bank(5)->iop_body = 0x150000;
  Bank(5)->stereo_header = 0x151000;
  Bank(5)->mono_header = 0x152000;
  // The blocks go back in the order body, stereo header, mono header, so refusing the middle one
  // shows both halves of the rule: the body's address is already cleared, while the other two stay
  // for a later attempt.
  unfreeable = 0x151000;
  EXPECT_EQ(ReleaseSoundBank(5), -1);
  EXPECT_EQ(Bank(5)->iop_body, 0u);
  EXPECT_EQ(Bank(5)->stereo_header, 0x151000u);
  EXPECT_EQ(Bank(5)->mono_header, 0x152000u);
  EXPECT_EQ(ReleaseSoundBank(16), -1);

  EXPECT_EQ(ReleaseSoundSequenceData(2), -1);  // free
  Sequence(2)->data = 0x160000;
  Sequence(2)->bytes = 0x100;
  Sequence(2)->bank = 3;
  EXPECT_EQ(ReleaseSoundSequenceData(2), 0);
  EXPECT_EQ(Sequence(2)->data, 0u);
  EXPECT_EQ(Sequence(2)->bytes, 0u);
  // The bank number outlives the data, as it does at the driver's start, so a free entry is known
  // by its zero data address and not by its bank.
  EXPECT_EQ(Sequence(2)->bank, 3);
}

TEST_F(DriverClientTest, FileSizesComeInWholeBlocksOf64) {
  i32 size = 0;
  Stub(FileIoOpen, [](Ptr<char>, i32) { return 3; });
  Stub(FileIoSeek, [&](i32 file, i32 offset, i32 origin) {
    // Origin 2 counts from the end of the file, so a seek to offset 0 there returns the length.
    // The result is rounded up to a multiple of 64: 65 becomes 128, while 0 and 64 stay as they
    // are.
    EXPECT_THAT(std::tuple(file, offset, origin), FieldsAre(3, 0, 2));
    return size;
  });
  const Ptr<char> path = NewString("host0:BANK.BIN");
  for (const auto& [bytes, padded] : {std::pair{0, 0}, {64, 64}, {65, 128}}) {
    size = bytes;
    EXPECT_EQ(GetPaddedFileSize(path), padded);
  }

  // The disc does not change: a file that it lacks ends the run rather than hang it.
  Stub(FileIoOpen, [](Ptr<char>, i32) { return -2; });
  EXPECT_THAT(StopTextOf([&] { GetPaddedFileSize(path); }), testing::HasSubstr("disc lacks"));
}

TEST_F(DriverClientTest, OnlyTheFirstLoadAfterTheStartIsRemembered) {
  const auto& loads = Stub(IopHeapLoadFile, [](Ptr<char>, u32) { return 0; });
  const Ptr<char> path = NewString("cdrom0:\\SOUND\\A.BD;1");
  // Zero stands for no load so far. The first load replaces it with 0x170000; the second finds it
  // set and leaves it, though its file is loaded all the same.
  state()->first_load_address = 0;
  EXPECT_EQ(LoadFileToIop(path, 0x170000), 0);
  EXPECT_EQ(LoadFileToIop(path, 0x180000), 0);
  EXPECT_EQ(state()->first_load_address, 0x170000u);
  EXPECT_THAT(loads, ElementsAre(FieldsAre(path, 0x170000), FieldsAre(path, 0x180000)));
}

}  // namespace
}  // namespace lifted
