// The sequence players, the driver's pause and output mode, the voice queue, the stream channels
// and the reverb records.
#include "driver_fixture.h"
#include "lifted/library/strings/routines.h"

namespace lifted {
namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

// Entry 1 is the only one these tests start with occupied. Its player number differs from its
// index, so a command carrying 3 proves that the entry was translated to its player and not sent
// as it stands.
class SequencesTest : public DriverTest {
 protected:
  SequencesTest() {
    Sequence(1)->data = 0x120000;
    Sequence(1)->player = 3;
  }
};

TEST_F(SequencesTest, TheCommandsRefuseBadEntriesAndSomeWantTheDriverRunning) {
  struct Case {
    Fn<i32(i32)> routine;
    i32 command;
    bool needs_running;
  };
  // The routine is wrapped again by its address with a one-argument type, so that all four fit the
  // same table.
  const Fn<i32(i32)> play(PlaySoundSequence.pc);  // with its loop count left at 0
  for (const Case& c : {Case{play, kDriverPlay, true}, Case{StopSoundSequence, kDriverStop, false},
                        Case{PauseSoundSequence, kDriverPausePlayer, false},
                        Case{ContinueSoundSequence, kDriverContinue, true}}) {
    commands.clear();
    state()->running = 1;
    // The entries run from 0 to 3. Both an index past them and an entry without data are refused
    // before any command is sent.
    EXPECT_EQ(c.routine(4), -1);
    EXPECT_EQ(c.routine(0), -1);  // free
    EXPECT_THAT(commands, IsEmpty());
    EXPECT_EQ(c.routine(1), 0);
    EXPECT_THAT(commands, ElementsAre(Sends(c.command, {3})));
    state()->running = 0;
    // Stop and pause still go out while the driver is paused, whereas play and continue are
    // refused.
    EXPECT_EQ(c.routine(1), c.needs_running ? -1 : 0);
    // Any reply but 0 is a refusal.
    answer = [](const DriverCommand&) { return 1; };
    state()->running = 1;
    EXPECT_EQ(c.routine(1), -1);
    answer = [](const DriverCommand&) { return 0; };
  }
  commands.clear();
  EXPECT_EQ(PlaySoundSequence(1, 2), 0);
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverPlay, {3, 2})));
}

TEST_F(SequencesTest, StatusVolumeAndSpeedGoWhateverTheEntryHolds) {
  answer = [](const DriverCommand&) { return 1; };
  EXPECT_EQ(GetSoundSequenceStatus(0), 1);  // free, still asked
  EXPECT_EQ(GetSoundSequenceStatus(4), -1);
  // Only the low 16 bits count, taken as signed: 0x1FFFF becomes 0xFFFF, which is -1 and goes out
  // as 0xFFFFFFFF. The speed 0x10100 is likewise cut to 0x100.
  SetSoundSequenceVolume(1, 0x1FFFF);
  SetSoundSequenceSpeed(1, 0x10100);
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverPlayerStatus, {0}),
                                    Sends(kDriverSlotVolume, {3, 0xFFFFFFFF}),
                                    Sends(kDriverPlayerSpeed, {3, 0x100})));
}

TEST_F(SequencesTest, ARegisteredSequenceMayTakeAnyPlayer) {
  Bank(5)->spu_address = 0x6000;
  Bank(5)->stereo_header = 0x130000;
  // Player 7 is refused before an entry is taken, so entry 0 is still free for the next call,
  // which uses it for player 2.
  EXPECT_EQ(RegisterIopSoundSequence(7, 5, 0x140000, 0x100), -1);
  EXPECT_EQ(Sequence(0)->data, 0u);
  EXPECT_EQ(RegisterIopSoundSequence(2, 5, 0x140000, 0x100), 0);
  EXPECT_EQ(Sequence(0)->player, 2);
  EXPECT_EQ(Sequence(0)->bank, 5);
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverAttachBank, {2, 0x6000, 0x130000, 0}),
                                    Sends(kDriverOpenSequence, {2, 0x140000})));
  // With entry 0 just registered and entry 1 held since the set-up, these two fill the table. The
  // result is then -2 for no free entry, distinct from the -1 for a bad player.
  Sequence(2)->data = 1;
  Sequence(3)->data = 1;
  EXPECT_EQ(RegisterIopSoundSequence(1, 5, 0x140000, 0x100), -2);
}

class DriverStateTest : public DriverTest {};

TEST_F(DriverStateTest, ResumeAndPauseSendOnlyOnAChange) {
  state()->running = 0;
  // A pause that has nothing to do returns the address of the state block, so its result is no
  // status to test.
  EXPECT_EQ(PauseSoundDriver(), i32(state().address));
  ResumeSoundDriver();
  ResumeSoundDriver();
  PauseSoundDriver();
  EXPECT_EQ(CommandNumbers(), (std::vector<i32>{kDriverResume, kDriverPause}));
  EXPECT_EQ(state()->running, 0);
}

TEST_F(DriverStateTest, TheOutputModeReattachesEveryPlacedBankAndTheSequencesBanks) {
  Bank(0)->stereo_header = 0x120000;
  Bank(0)->mono_header = 0x121000;
  Bank(0)->spu_address = 0x6000;
  Bank(0)->driver_slot = 4;
  // Both headers are needed for a bank to be reattached. This one is passed over in the switch to
  // stereo too, although the header for that mode is present.
  Bank(1)->stereo_header = 0x122000;  // no mono header: left alone
  Bank(1)->spu_address = 0x7000;
  Sequence(0)->data = 0x130000;
  Sequence(0)->bank = 3;  // a free bank, attached all the same
  Sequence(0)->player = 0;
  Sequence(1)->data = 0x131000;  // no bank
  SetSoundOutputMono();
  EXPECT_EQ(state()->output_mode, 0);
  // The flag is cleared in free slots as well. The voice queue reads it to decide whether a pan is
  // honoured or replaced by the centre.
  for (i32 i = 0; i < kSoundBankSlots; ++i) EXPECT_EQ(Bank(i)->stereo, 0u);
  EXPECT_THAT(commands,
              ElementsAre(Sends(kDriverPause), Sends(kDriverOutputMode, {0}),
                          Sends(kDriverAttachBank, {4, 0x6000, 0x121000}),
                          Sends(kDriverAttachPlayerBank, {0, 0, 0, 0, 0}), Sends(kDriverResume)));
  commands.clear();
  // The pause and resume around a mode change are sent only if the driver was running, so a paused
  // driver stays paused afterwards.
  state()->running = 0;
  SetSoundOutputStereo();
  EXPECT_EQ(CommandNumbers(),
            (std::vector<i32>{kDriverOutputMode, kDriverAttachBank, kDriverAttachPlayerBank}));
  EXPECT_THAT(commands[1], Sends(kDriverAttachBank, {4, 0x6000, 0x120000}));
}

TEST_F(DriverStateTest, TheSlotQueriesAnswerFromTheDriver) {
  answer = [](const DriverCommand& sent) {
    for (i32 i = 0; i < 16; ++i) (&SoundRpcBuffer[0]).As<u8>()[i] = u8(i * 3);
    return sent.command == kDriverCountVoices ? 12 : 0;
  };
  const Ptr<u8> bytes = New<u8>(20);
  // The target starts one byte into the block, leaving a zero on either side of the 16 bytes.
  // Comparing 18 bytes thus catches a copy that is misplaced or too long.
  GetSoundSlotActivity(bytes + 1, 6);
  std::vector<u8> expected = {0};
  for (i32 i = 0; i < 16; ++i) expected.push_back(u8(i * 3));
  expected.push_back(0);
  EXPECT_EQ(HostBytes(bytes, 18), expected);
  EXPECT_EQ(CountSoundSlotVoices(6, 255), 12);
  EXPECT_THAT(commands,
              ElementsAre(Sends(kDriverSlotActivity, {6}), Sends(kDriverCountVoices, {6, 255})));
}

// ---- The voice queue

class VoiceQueueTest : public DriverTest {
 protected:
  VoiceQueueTest() {
    // The driver slot differs from the bank index, so the second byte of each queued record shows
    // which of them was written.
    Bank(2)->driver_slot = 4;
    VoiceCommandBuffer->count = 0;
  }
  static std::vector<u8> Queued() {
    // The count is the number of bytes queued, not of records, so it also gives the length of the
    // dump.
    return HostBytes(&VoiceCommandBuffer->bytes[0], VoiceCommandBuffer->count);
  }
};

TEST_F(VoiceQueueTest, AStartSetsTheChannelsNextNoteAndStartsItsKeyTaggedWithTheVoice) {
  // The low byte 0xFF of the program means no change, so 0x1FF queues none. The third byte of a
  // record is the length of what follows: 5 + 5 + 5 + 7 = 22, or 24 with the two bytes of a
  // program change. The bend is sent as bend + 8192 in two groups of seven bits, low group first:
  // -8191 gives 1, hence 1 and 0, and a bend of 0 gives 8192, hence 0 and 0x40.
  EXPECT_EQ(QueueVoiceStart(9, 2, 1, 0x1FF, 60, 100, -8191, 20), 9);
  EXPECT_EQ(QueueVoiceStart(10, 2, 0, 7, 62, 90, 0, 20), 10);
  EXPECT_THAT(Queued(),
              ElementsAreArray<u8>({0xFF, 4,    0x16,                       // no program: 25 bytes
                                    0xF9, 1,    1,    20,   0,              // pan
                                    0xF9, 2,    1,    0x01, 0x00,           // bend -8191
                                    0xF9, 0,    1,    100,  0,              // volume
                                    0xFD, 0x10, 1,    60,   9,    0x7F, 0,  // the key
                                    0xFF, 4,    0x18, 0xC0, 7,              // with a program change
                                    0xF9, 1,    0,    20,   0,    0xF9, 2, 0,  0x00, 0x40, 0xF9,
                                    0,    0,    90,   0,    0xFD, 0x10, 0, 62, 10,   0x7F, 0}));
  // The voice remembers its bank, channel and key. The later stop and voice commands take only a
  // voice number and read the rest from here.
  EXPECT_THAT(HostBytes(&state()->voices[9], 4), ElementsAre(2, 1, 60, kVoiceStarted));

  // In mono output, or for a bank attached for it, the pan is the centre.
  VoiceCommandBuffer->count = 0;
  state()->output_mode = 0;
  QueueVoiceStart(9, 2, 1, 0xFF, 60, 100, 8191, 20);
  QueueVoiceCommand(1, 9, 20);
  state()->output_mode = kStereoOutput;
  // The output is stereo again here, so the bank's own flag is the only reason left for the
  // centred pan.
  Bank(2)->stereo = 0;
  QueueVoiceCommand(1, 9, 20);
  const std::vector<u8> queued = Queued();
  EXPECT_EQ(queued[6], 0x3F);
  EXPECT_THAT(std::vector<u8>(queued.begin() + 10, queued.begin() + 13),
              ElementsAre(1, 0x7F, 0x7F));
  EXPECT_THAT(
      std::vector<u8>(queued.begin() + 25, queued.end()),
      ElementsAre(0xFF, 4, 7, 0xFD, 1, 1, 60, 9, 0x3F, 0, 0xFF, 4, 7, 0xFD, 1, 1, 60, 9, 0x3F, 0));
}

TEST_F(VoiceQueueTest, AStopReleasesTheKeyWhateverTheVoicesState) {
  QueueVoiceStart(9, 2, 1, 0xFF, 60, 100, 0, 20);
  VoiceCommandBuffer->count = 0;
  EXPECT_EQ(QueueVoiceStop(9), 0);
  EXPECT_EQ(state()->voices[9]->state, kVoiceFree);
  // Command 2 is the bend, here -1 + 8192 = 8191, which splits into 0x7F and 0x3F. It is queued
  // although the stop has just marked the voice free, because the record keeps its bank, channel
  // and key.
  QueueVoiceCommand(2, 9, -1);
  // One never started names bank -1, whose driver slot byte lies before the table.
  Plant(&state()->voices[11], std::vector<u8>(4, kVoiceFree));
  state().As<u8>()[-8] = 0x0E;
  EXPECT_EQ(QueueVoiceStop(11), 0);
  EXPECT_THAT(Queued(),
              ElementsAreArray<u8>({0xFF, 4,    7, 0xFD, 0x10, 1,    60,   9,  0,    0,  //
                                    0xFF, 4,    7, 0xFD, 2,    1,    60,   9,  0x7F, 0x3F,
                                    0xFF, 0x0E, 7, 0xFD, 0x10, 0xFF, 0xFF, 11, 0,    0}));
}

TEST_F(VoiceQueueTest, ACommandGoesOnlyWhileTheDriverRunsAndTheQueueHasRoom) {
  // A start of voice 200 with a program change: the room is tested before the voice number.
  struct Case {
    // A record fits if the queue then holds at most 1019 bytes. A start with a program change
    // takes 27, so 992 is the last count that admits it; one without takes 25 and fits up to 994;
    // a stop takes 10 and fits up to 1009. A full queue gives -2 and a bad voice -1, so voice 200
    // shows which test comes first.
    u32 count;
    i32 start_200_with_program, start_5, stop_5;
  };
  for (const Case& c : {Case{992, -1, 5, 0}, Case{993, -2, 5, 0}, Case{994, -2, 5, 0},
                        Case{995, -2, -2, 0}, Case{1009, -2, -2, 0}, Case{1010, -2, -2, -2}}) {
    VoiceCommandBuffer->count = c.count;
    EXPECT_EQ(QueueVoiceStart(200, 2, 0, 3, 60, 100, 0, 20), c.start_200_with_program) << c.count;
    // An accepted command moves the count on, so it is set again before each call to give all
    // three the same start.
    VoiceCommandBuffer->count = c.count;
    EXPECT_EQ(QueueVoiceStart(5, 2, 0, 0xFF, 60, 100, 0, 20), c.start_5) << c.count;
    VoiceCommandBuffer->count = c.count;
    EXPECT_EQ(QueueVoiceStop(5), c.stop_5) << c.count;
    EXPECT_LE(VoiceCommandBuffer->count, 1019u);
  }
  VoiceCommandBuffer->count = 0;
  // Voice 126 is already past the end. A refused voice must leave the count alone, or the flush
  // would send bytes that were never written.
  EXPECT_EQ(QueueVoiceStart(126, 2, 0, 0xFF, 60, 100, 0, 20), -1);
  EXPECT_EQ(QueueVoiceStop(-1), -1);
  EXPECT_EQ(VoiceCommandBuffer->count, 0u);
  state()->running = 0;
  for (const i32 result :
       {QueueVoiceStart(5, 2, 0, 0xFF, 60, 100, 0, 20), QueueVoiceStop(5),
        QueueVoiceCommand(0, 5, 1), QueueProgramChange(2, 0, 1), FlushVoiceCommands()}) {
    EXPECT_EQ(result, -1);
  }
  EXPECT_THAT(commands, IsEmpty());
}

TEST_F(VoiceQueueTest, AFlushHandsTheWholeQueueToTheDriverAndEmptiesIt) {
  EXPECT_EQ(QueueProgramChange(2, 3, 9), 0);
  // The channel sits in the low half of the status byte, 0xC0 + 3 = 0xC3, and the length 2 covers
  // that byte and the program.
  EXPECT_THAT(Queued(), ElementsAre(0xFF, 4, 2, 0xC3, 9));
  EXPECT_EQ(FlushVoiceCommands(), 0);
  EXPECT_EQ(VoiceCommandBuffer->count, 0u);
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverTakeVoiceCommands)));
  FlushVoiceCommands();  // empty, sent all the same
  VoiceCommandBuffer->count = 1019;
  FlushVoiceCommands();
  // The transfer lengths are multiples of 16: 5 bytes queued and none at all both go as 16, and a
  // full queue of 1019 goes as 1024.
  EXPECT_THAT(dmas, ElementsAre(DmaRecord{0x1D4D600, kCommandArea, 16},
                                DmaRecord{0x1D4D600, kCommandArea, 16},
                                DmaRecord{0x1D4D600, kCommandArea, 1024}));
  // A refused DMA keeps the queue for the next flush.
  dma_id = 0;
  QueueProgramChange(2, 3, 9);
  EXPECT_EQ(FlushVoiceCommands(), -1);
  EXPECT_EQ(VoiceCommandBuffer->count, 5u);
  // Still the three from the flushes before. The driver is told to take the commands only once the
  // DMA has been accepted, or it would read a stale command area.
  EXPECT_EQ(commands.size(), 3u);
}

// ---- Stream channels and reverb records

class DriverStreamsTest : public DriverTest {};

TEST_F(DriverStreamsTest, AStreamOpensOnTheDiscOrByNameAndIsStoppedWhenItsStartFails) {
  // Only the third word decides the reply, so the two opens below differ in nothing but the value
  // that makes the second one fail.
  answer = [](const DriverCommand& sent) { return sent.words[2] == 0x10001 ? -1 : 0; };
  EXPECT_EQ(OpenDiscStream(1, 5000, 0x10000), 1);
  EXPECT_EQ(OpenDiscStream(1, 5000, 0x10001), -1);
  EXPECT_THAT(commands[0], Sends(kDriverOpenDiscStream, {1, 5000, 0x10000}));

  std::vector<u32> procedures;
  i32 name_reply = 0;
  // Only the calls that carry a file name reach this stub. The starts and closes are still
  // recorded in the commands list, so the two kinds are checked apart.
  Stub(sceSifCallRpc, [&](Ptr<SifRpcClient>, u32 procedure, i32, Ptr<void> send, i32 size,
                          Ptr<void> receive, i32, RpcEndFunction, Ptr<void>) {
    procedures.push_back(procedure);
    EXPECT_EQ(HostString(send.As<char>()), "TRACK.VB");
    EXPECT_EQ(size, 256);
    *receive.As<i32>() = name_reply;
    return 0;
  });
  const Ptr<char> name = NewString("TRACK.VB");
  commands.clear();
  // With a reply of 0, OpenStreamFile starts channel 1 and returns 1 although it was called with
  // 3, while StartStreamFile keeps to the channel it was given.
  EXPECT_EQ(OpenStreamFile(3, name, 77), 1);
  EXPECT_EQ(StartStreamFile(3, name, 77), 3);
  EXPECT_THAT(procedures, ElementsAre(0x3001, 0x30A3));
  EXPECT_THAT(commands,
              ElementsAre(Sends(kDriverStreamStart, {1, 77}), Sends(kDriverStreamStart, {3, 77})));

  // As the host's driver answers the name procedures.
  name_reply = -1;
  commands.clear();
  EXPECT_EQ(OpenStreamFile(3, name, 77), -1);
  // After a failed name call this routine sends no start; it closes the channel it was given and
  // returns -1.
  EXPECT_EQ(StartStreamFile(3, name, 77), -1);
  EXPECT_THAT(commands,
              ElementsAre(Sends(kDriverStreamStart, {3, 77}), Sends(kDriverStreamClose, {3})));
}

TEST_F(DriverStreamsTest, ReverbRecordsAreTakenInOrderFilledAndSentFromTheSendArea) {
  // The bound is inclusive on purpose: the index just past the records reaches the send area,
  // which has the same layout. A core of -1 marks a record as free.
  for (i32 r = 0; r <= kReverbRecords; ++r) state()->reverbs[r]->core = -1;
  for (i32 expected : {0, 1, 2, 3, -2}) {
    EXPECT_EQ(AllocReverbRecord(2, 0x3000, 0x3000, 0x18000, 40, 0x3800, 0x13800, 0), expected);
  }
  EXPECT_EQ(FreeReverbRecord(1), 0);
  EXPECT_EQ(FreeReverbRecord(1), -1);
  EXPECT_EQ(FreeReverbRecord(5), -1);
  // The search begins at record 0 again and takes the first free one, here the record released
  // above.
  EXPECT_EQ(AllocReverbRecord(4, 0x2700, 0x2700, 0x78, 0x78, 0x2700, 0x2700, 1), 1);
  // The first argument 2 is stored as 0x102. The 0x18000 is cut to 16 bits and sign-extended, so
  // it reads back as 0x8000 with 0xFFFF above it, and 0x13800 is cut to 0x3800.
  EXPECT_THAT(HostBytes(&state()->reverbs[0], 24),
              ElementsAreArray<u8>({0, 0,    0,    0,    0x02, 1, 0, 0, 0, 0x30, 0, 0x30,
                                    0, 0x80, 0xFF, 0xFF, 40,   0, 0, 0, 0, 0x38, 0, 0x38}));
  // The record is copied to the send area first, and the command carries the address of that copy,
  // not of the record.
  EXPECT_EQ(SendReverbRecord(1), 0);
  EXPECT_THAT(HostBytes(&state()->reverb_send, 24), HostBytes(&state()->reverbs[1], 24));
  EXPECT_THAT(commands, ElementsAre(Sends(kDriverApplyReverb, {(&state()->reverb_send).address})));
  // An index outside the records sends nothing, as the single command counted at the end shows,
  // and the result is 24 rather than a negative number.
  EXPECT_EQ(SendReverbRecord(7), 24);
  EXPECT_EQ(FreeReverbRecord(4), 0);  // the send area itself
  EXPECT_EQ(state()->reverb_send->core, -1);
  EXPECT_EQ(commands.size(), 1u);
}

}  // namespace
}  // namespace lifted
