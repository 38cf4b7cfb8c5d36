// The bank and sequence loaders, and the commands on a registered bank.
#include "driver_fixture.h"

namespace lifted {
namespace {

using testing::IsEmpty;

// Adds stubs of the sound upload to the driver fixture and records the target and size of the
// uploads. A test then compares three traces, the uploads, the DMA transfers and the driver
// commands, with the fields of the bank and sequence slots.
class BanksTest : public DriverTest {
 protected:
  BanksTest() {
    Stub(SoundUploadStart, [this](u32 destination, Ptr<void>, u64 bytes) {
      uploads.push_back({destination, bytes});
      return 0;
    });
    Stub(SoundUploadPoll, [] { return 1; });
  }

  // Takes every slot from the first on.
  void FillBanks(i32 from) {
    // A stereo header address other than 0 marks a slot as taken.
    for (i32 i = from; i < kSoundBankSlots; ++i) Bank(i)->stereo_header = 0x1000;
  }

  std::vector<std::pair<u32, u64>> uploads;
  const Ptr<u8> header = New<u8>(0x200);
  const Ptr<u8> body = New<u8>(0x400);
};

TEST_F(BanksTest, ABanksHeaderGoesToIopMemoryTwiceAndItsBodyOnToSoundMemory) {
  largest_block = 0x200;  // the staging buffer after halving from 0x80000
  state()->sample_top = 0x9000;
  // The sizes 0x11F and 0x3F1 are rounded up to 0x120 and 0x400, and the later addresses follow
  // from the rounded ones.
  EXPECT_EQ(UploadSoundBank(4, header, 0x11F, body, 0x3F1, 2), 0);
  // The heap gives out the stereo header, the mono header and the staging buffer in that order,
  // 0x120 bytes apart.
  const u32 stereo = kHeap, mono = kHeap + 0x120, staging = kHeap + 0x240;
  EXPECT_EQ(Bank(0)->stereo_header, stereo);
  EXPECT_EQ(Bank(0)->mono_header, mono);
  EXPECT_EQ(Bank(0)->header_bytes, 0x120u);
  EXPECT_EQ(Bank(0)->body_bytes, 0x400u);
  EXPECT_EQ(Bank(0)->spu_address, 0x9000u);
  EXPECT_EQ(Bank(0)->driver_slot, 4);
  EXPECT_EQ(Bank(0)->attachment, 2);
  EXPECT_EQ(Bank(0)->iop_body, 0u);  // the body does not stay
  EXPECT_EQ(state()->sample_top, 0x9400u);
  EXPECT_THAT(uploads, ElementsAre(std::pair{stereo, u64(0x120)}));
  EXPECT_THAT(dmas, ElementsAre(DmaRecord{body.address, staging, 0x200},
                                DmaRecord{body.address + 0x200, staging, 0x200}));
  // Both halves of the body pass through one staging buffer, so the channel's status is asked
  // before a transfer starts and once more before the bank is attached. The second half goes 0x200
  // higher, to 0x9200.
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverMakeMonoHeader, {mono, stereo, 0x120}),
                                    Sends(kDriverTransferStatus, {0, 1}),
                                    Sends(kDriverVoiceTransfer, {0, 0, staging, 0x9000, 0x200}),
                                    Sends(kDriverTransferStatus, {0, 1}),
                                    Sends(kDriverVoiceTransfer, {0, 0, staging, 0x9200, 0x200}),
                                    Sends(kDriverTransferStatus, {0, 1}),
                                    Sends(kDriverAttachBank, {4, 0x9000, stereo, 2})));
  EXPECT_THAT(freed, ElementsAre(staging));
}

TEST_F(BanksTest, AWrongTransferAnswerReleasesTheSlotAndTheStagingBuffer) {
  // The driver must answer a transfer with the bytes it took; 0x40 for a body of 0x100 counts as a
  // failure.
  answer = [](const DriverCommand& sent) {
    return sent.command == kDriverVoiceTransfer ? 0x40 : 0;
  };
  EXPECT_EQ(UploadSoundBank(4, header, 0x100, body, 0x100, 0), -1);
  EXPECT_EQ(Bank(0)->stereo_header, 0u);
  EXPECT_THAT(freed, ElementsAre(kHeap + 0x200, kHeap, kHeap + 0x100));  // staging, then the slot's
  // The failed body takes no sound memory, so the top is still at its base.
  EXPECT_EQ(state()->sample_top, 0x5010u);
}

TEST_F(BanksTest, TheDriverSlotIsTheBanksOwnIndexForMinusOneAndHasABound) {
  struct Case {
    i32 driver_slot, expected;
  };
  Bank(0)->stereo_header = 0x1000;  // the first free is slot 1
  for (const Case& c : {Case{-1, 1}, Case{16, 16}, Case{17, -1}}) {
    commands.clear();
    const i32 index = UploadSoundBank(c.driver_slot, header, 0x40, body, 0, 0);
    // A body of 0 bytes moves nothing, but the channel is waited for once.
    if (c.expected >= 0) {
      EXPECT_EQ(index, 1);
      EXPECT_EQ(Bank(1)->driver_slot, c.expected);
      EXPECT_EQ(CommandNumbers(), (std::vector<i32>{kDriverMakeMonoHeader, kDriverTransferStatus,
                                                    kDriverAttachBank}));
      // Slot 1 must be free again, or the next case would land in slot 2.
      ReleaseSoundBank(1);
    } else {
      EXPECT_EQ(index, -1);
      EXPECT_THAT(commands, IsEmpty());
    }
  }
  // The loaders that keep the body in IOP memory take slots to 15 only.
  EXPECT_EQ(UploadSoundBankToIop(16, header, 0x40, body, 0x40, 0), -1);
  EXPECT_EQ(UploadSoundBankSharedBody(16, 0, header, 0x40, 0), -1);
  // Slot 0 is taken from the start of the test, so this leaves no slot free and the loaders answer
  // -2.
  FillBanks(1);
  for (const i32 result : {UploadSoundBank(0, header, 0x40, body, 0, 0),
                           UploadSoundBankToIop(0, header, 0x40, body, 0, 0),
                           RegisterIopSoundBank(0, 0x1000, 0x40, 0x2000, 0, 0),
                           LoadSoundBankFiles(0, nullptr, nullptr, 0)}) {
    EXPECT_EQ(result, -2);
  }
}

TEST_F(BanksTest, ABodyWithAnAddressKeepsItAndTheTopMovesOnlyFromAboveIt) {
  // An address already in the free slot is used instead of the top. This body would end at 0x6100,
  // under the top of 0x8000, which therefore stays.
  Bank(0)->spu_address = 0x6000;  // below the top
  state()->sample_top = 0x8000;
  EXPECT_EQ(UploadSoundBankToIop(-1, header, 0x40, body, 0x100, 0), 0);
  EXPECT_EQ(Bank(0)->spu_address, 0x6000u);
  EXPECT_EQ(state()->sample_top, 0x8000u);
  EXPECT_EQ(Bank(0)->iop_body, kHeap + 0x80);
  EXPECT_THAT(uploads,
              ElementsAre(std::pair{kHeap, u64(0x40)}, std::pair{kHeap + 0x80, u64(0x100)}));

  Bank(1)->spu_address = 0x8000;  // at the top
  EXPECT_EQ(UploadSoundBankToIop(-1, header, 0x40, body, 0x100, 0), 1);
  EXPECT_EQ(state()->sample_top, 0x8100u);

  // A body that would pass the end of sound memory is refused.
  Bank(2)->spu_address = 0x1E7F00;
  EXPECT_EQ(UploadSoundBankToIop(-1, header, 0x40, body, 0x100, 0), -1);
  EXPECT_EQ(Bank(2)->stereo_header, 0u);
}

TEST_F(BanksTest, ASharedBodyIsTheOtherBanksWhereItLies) {
  Bank(0)->stereo_header = 0x1000;
  Bank(0)->spu_address = 0x7000;
  Bank(0)->body_bytes = 0x300;
  Bank(0)->channel = 1;
  // The new bank copies address, size and channel from bank 0. No body is passed in, so the top of
  // sound memory does not move.
  EXPECT_EQ(UploadSoundBankSharedBody(5, 0, header, 0x40, 1), 1);
  EXPECT_EQ(Bank(1)->spu_address, 0x7000u);
  EXPECT_EQ(Bank(1)->body_bytes, 0x300u);
  EXPECT_EQ(Bank(1)->channel, 1);
  EXPECT_EQ(state()->sample_top, 0x5010u);
  EXPECT_THAT(commands.back(), Sends(kDriverAttachBank, {5, 0x7000, kHeap, 1}));
}

TEST_F(BanksTest, ABankInIopMemoryIsKeptInUseWhenItFails) {
  answer = [](const DriverCommand&) { return -1; };
  // The slot stays taken and its mono header stays allocated after the failure, where
  // UploadSoundBank would release both.
  EXPECT_EQ(RegisterIopSoundBank(16, 0x120000, 0x100, 0x130000, 0x200, 0), -1);
  EXPECT_EQ(Bank(0)->stereo_header, 0x120000u);
  EXPECT_EQ(Bank(0)->mono_header, kHeap);
  EXPECT_THAT(freed, IsEmpty());
  EXPECT_EQ(RegisterIopSoundBank(-1, 0, 0x100, 0x130000, 0x200, 0), -1);  // no header
}

TEST_F(BanksTest, ABankFromFilesAttachesOnlyWithABody) {
  Stub(GetPaddedFileSize, [](Ptr<char> path) { return HostString(path) == "h" ? 0x140 : 0x400; });
  const auto& loads = Stub(LoadFileToIop);
  const Ptr<char> header_path = NewString("h"), body_path = NewString("b");
  // Without a body the bank is registered and its mono header made, but it gets no sound memory
  // and no attach command.
  EXPECT_EQ(LoadSoundBankFiles(40, header_path, nullptr, 0), 0);
  EXPECT_EQ(Bank(0)->driver_slot, 40);  // no bound
  EXPECT_THAT(CommandNumbers(), ElementsAre(kDriverMakeMonoHeader));
  EXPECT_EQ(LoadSoundBankFiles(-1, header_path, body_path, 0), 1);
  // The first bank used 0x280 bytes for two headers, and this one's headers use as many, so its
  // body begins at 0x500.
  EXPECT_EQ(Bank(1)->iop_body, kHeap + 0x500);
  EXPECT_EQ(Bank(1)->spu_address, 0x5010u);
  EXPECT_EQ(state()->sample_top, 0x5410u);
  EXPECT_EQ(loads.size(), 3u);
  EXPECT_THAT(commands.back(), Sends(kDriverAttachBank, {1, 0x5010, kHeap + 0x280, 0}));
}

TEST_F(BanksTest, ASequenceIsAttachedToThePlayerNumberedLikeItAndOpenedThere) {
  Bank(3)->stereo_header = 0x120000;
  Bank(3)->mono_header = 0x121000;
  Bank(3)->spu_address = 0x6000;
  Bank(3)->attachment = -1;
  // With stereo at 0 the sequence is attached with the bank's mono header, 0x121000, and the
  // attachment -1 is sent as 0xFFFFFFFF.
  Bank(3)->stereo = 0;
  const Ptr<u8> song = New<u8>(0x40);
  EXPECT_EQ(UploadSoundSequence(2, 3, song, 0x31), 0);
  EXPECT_EQ(Sequence(0)->player, 2);
  EXPECT_EQ(Sequence(0)->bank, 3);
  EXPECT_EQ(Sequence(0)->bytes, 0x40u);
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverAttachBank, {2, 0x6000, 0x121000, 0xFFFFFFFF}),
                                    Sends(kDriverOpenSequence, {2, kHeap})));

  // A refused open gives the data back.
  answer = [](const DriverCommand& sent) { return sent.command == kDriverOpenSequence ? 1 : 0; };
  EXPECT_EQ(UploadSoundSequence(-1, 3, song, 0x40), -1);
  EXPECT_EQ(Sequence(1)->data, 0u);
  EXPECT_THAT(freed, ElementsAre(kHeap + 0x40));
  // The value 9 is a marker that would be overwritten if the refused player 4 got as far as the
  // entry.
  Sequence(1)->player = 9;
  EXPECT_EQ(UploadSoundSequence(4, 3, song, 0x40), -1);
  EXPECT_EQ(Sequence(1)->player, 9);  // nothing written

  // From a file, a failure keeps what it took.
  Stub(GetPaddedFileSize, [](Ptr<char>) { return 0x80; });
  Stub(LoadFileToIop);
  // The entry stays taken although the load failed, which is why filling from entry 2 on leaves
  // the table full.
  EXPECT_EQ(LoadSoundSequenceFile(-1, 3, NewString("s")), -1);
  EXPECT_NE(Sequence(1)->data, 0u);
  for (i32 e = 2; e < kSoundSequenceEntries; ++e) Sequence(e)->data = 1;
  EXPECT_EQ(UploadSoundSequence(0, 3, song, 0x40), -2);
  EXPECT_EQ(LoadSoundSequenceFile(0, 3, NewString("s")), -2);
}

TEST_F(BanksTest, APlacedBodyMustLieInsideTheWindowAndNeverLowersTheTop) {
  struct Case {
    u32 address, bytes;
    i32 result;
  };
  // A body must start at 0x5010 or above and end below 0x1E7FC0: 0x5010 + 0x1E2FAF = 0x1E7FBF
  // fits, one byte more does not.
  for (const Case& c : {Case{0x500F, 0x10, -1}, Case{0x5010, 0x1E2FAF, 0},
                        Case{0x5010, 0x1E2FB0, -1}, Case{0x80000000, 0x10, -1}}) {
    Bank(6)->body_bytes = c.bytes;
    Bank(6)->channel = 0;
    EXPECT_EQ(PlaceSoundBankBody(6, 1, c.address), c.result) << c.address << " " << c.bytes;
    EXPECT_EQ(Bank(6)->channel, 1);  // kept even when the place is refused
  }
  // This is the end of the one accepted body. The refused ones left the top alone, and the body
  // placed at 0x6000 next does too because it ends lower.
  EXPECT_EQ(state()->sample_top, 0x1E7FBFu);
  commands.clear();
  Bank(6)->body_bytes = 65;
  Bank(6)->stereo = 0;
  Bank(6)->stereo_header = 0x120000;
  Bank(6)->iop_body = 0x130000;
  EXPECT_EQ(PlaceSoundBankBody(6, 1, 0x6000), 0);
  EXPECT_EQ(state()->sample_top, 0x1E7FBFu);
  // Attached with the stereo header whatever the bank's output, then sent; 65 bytes answer 128.
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverAttachBank, {0, 0x6000, 0x120000, 0}),
                                    Sends(kDriverVoiceTransfer, {1, 0, 0x130000, 0x6000, 65})));
  // The expected answer is the size rounded up, 128 for 65 bytes, so an exact 65 is taken as a
  // failure. The channel has been changed by then.
  answer = [](const DriverCommand& sent) { return sent.command == kDriverVoiceTransfer ? 65 : 0; };
  EXPECT_EQ(TransferSoundBankBody(6, 2), -1);
  EXPECT_EQ(Bank(6)->channel, 2);
}

TEST_F(BanksTest, CompactingMovesTheBodiesDownInTheOrderInWhichTheyLie) {
  // Bank 2 at the base already, bank 0 after a gap, bank 1 highest; bank 3 has no body in IOP.
  const u32 addresses[] = {0x8000, 0xA000, 0x5010, 0x6000};
  // Packed from 0x5010 in order of address, bank 2 ends at 0x5410, bank 0 at 0x5510 and bank 1 at
  // 0x5710, the new top. Bank 3 is passed over and keeps 0x6000.
  const u32 sizes[] = {0x100, 0x200, 0x400, 0x100};
  for (i32 i = 0; i < 4; ++i) {
    Bank(i)->stereo_header = 0x120000 + 0x1000 * i;
    Bank(i)->iop_body = i == 3 ? 0 : 0x130000 + 0x1000 * i;
    Bank(i)->spu_address = addresses[i];
    Bank(i)->body_bytes = sizes[i];
    Bank(i)->driver_slot = i16(10 + i);
  }
  Sequence(1)->data = 0x140000;
  Sequence(1)->bank = 1;
  Sequence(1)->player = 1;
  EXPECT_EQ(CompactSoundBanks(), 0);
  EXPECT_EQ(Bank(2)->spu_address, 0x5010u);
  EXPECT_EQ(Bank(0)->spu_address, 0x5410u);
  EXPECT_EQ(Bank(1)->spu_address, 0x5510u);
  EXPECT_EQ(Bank(3)->spu_address, 0x6000u);
  EXPECT_EQ(state()->sample_top, 0x5710u);
  // A moved bank costs four commands, its transfer and its attach with a status request before
  // both. Bank 2 costs none, and the last attach is the sequence's, made under its player number
  // 1.
  EXPECT_THAT(CommandNumbers(),
              ElementsAre(kDriverTransferStatus, kDriverVoiceTransfer, kDriverTransferStatus,
                          kDriverAttachBank, kDriverTransferStatus, kDriverVoiceTransfer,
                          kDriverTransferStatus, kDriverAttachBank, kDriverAttachBank));
  EXPECT_THAT(commands[1], Sends(kDriverVoiceTransfer, {0, 0, 0x130000, 0x5410, 0x100}));
  EXPECT_THAT(commands.back(), Sends(kDriverAttachBank, {1, 0x5510, 0x121000, 0}));

  // Back to back already: only the sequences' banks are attached again.
  commands.clear();
  EXPECT_EQ(CompactSoundBanks(), 0);
  EXPECT_THAT(CommandNumbers(), ElementsAre(kDriverAttachBank));
}

TEST_F(BanksTest, TheSlotSettingsAndTheEnvelopeGoUnderTheBanksDriverSlot) {
  Bank(2)->driver_slot = 9;
  Bank(2)->stereo_header = 0x120000;
  Bank(2)->header_bytes = 0x300;
  answer = [](const DriverCommand&) { return 0; };
  EXPECT_EQ(SetSoundBankVolume(16, 100), -1);
  EXPECT_EQ(SetSoundBankVolume(3, 100), -1);  // free
  // The volume is sent as a signed 16-bit value, so 0x1FFFF becomes -1. Priority and voice limit
  // keep their low eight bits: 0x1FE becomes 0xFE and 0x107 becomes 7.
  EXPECT_EQ(SetSoundBankVolume(2, 0x1FFFF), 0);
  SetSoundBankPriority(2, 0x1FE);
  SetSoundBankVoiceLimit(2, 0x107);
  const Ptr<i32> envelope = New<i32>();
  // Callers see the envelope with the bits of 0x7FF01FDF flipped: the driver's 0 reads as that
  // value, and 0x000F1FC0 is written as 0x7FFF001F.
  GetSoundProgramEnvelope(2, 4, envelope);
  EXPECT_EQ(u32(*envelope), 0x7FF01FC0u | 0x1F);
  SetSoundProgramEnvelope(2, 4, 0x000F1FC0);
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverSlotVolume, {9, 0xFFFFFFFF}),
                                    Sends(kDriverSlotPriority, {9, 0xFE}),
                                    Sends(kDriverSlotVoiceLimit, {9, 7}),
                                    Sends(kDriverReadEnvelope, {0x120000, 0x300, 4}),
                                    Sends(kDriverWriteEnvelope, {0x120000, 0x300, 4, 0x7FFF001F})));
  EXPECT_EQ(SetSoundBankSpuAddress(16, 0x6000), -1);
  EXPECT_EQ(SetSoundBankSpuAddress(15, 0x6000), 0);
  EXPECT_EQ(Bank(15)->spu_address, 0x6000u);
  EXPECT_EQ(FindFreeSoundBankSlot(), 0);
  FillBanks(0);
  EXPECT_EQ(FindFreeSoundBankSlot(), -1);
}

TEST_F(BanksTest, OneBanksOutputChangeReattachesItAndItsSequencesAroundAPause) {
  Bank(1)->stereo_header = 0x120000;
  Bank(1)->mono_header = 0x121000;
  Bank(1)->spu_address = 0x6000;
  Bank(1)->driver_slot = 3;
  Sequence(2)->bank = 1;  // in use or not
  Sequence(2)->player = 2;
  // The change picks the other header and attaches it to the bank's own driver slot first, then to
  // the player of a sequence that names the bank.
  EXPECT_EQ(SetSoundBankMono(1), 0);
  EXPECT_EQ(Bank(1)->stereo, 0u);
  EXPECT_THAT(commands,
              ElementsAre(Sends(kDriverPause), Sends(kDriverAttachBank, {3, 0x6000, 0x121000}),
                          Sends(kDriverAttachPlayerBank, {2, 0x6000, 0x121000, 0, 0}),
                          Sends(kDriverResume)));
  commands.clear();
  // With the driver not running there is nothing to pause or resume, so the two attach commands
  // stand alone. The player's refusal makes the result -1, though the bank was already attached
  // again.
  state()->running = 0;
  answer = [](const DriverCommand& sent) {
    return sent.command == kDriverAttachPlayerBank ? 1 : 0;
  };
  EXPECT_EQ(SetSoundBankStereo(1), -1);
  EXPECT_THAT(CommandNumbers(), ElementsAre(kDriverAttachBank, kDriverAttachPlayerBank));
  EXPECT_THAT(commands.back(), Sends(kDriverAttachPlayerBank, {2, 0x6000, 0x120000, 0, 1}));
}

}  // namespace
}  // namespace lifted
