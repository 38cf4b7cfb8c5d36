// Notes and controllers, from the driver's RPC to the mixer's registers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "audio/mixer/host_mixer.h"
#include "runtime/iop/vm.h"
#include "runtime/services/rpc_message.h"
#include "support/log/log_capture.h"
#include "support/sound/sound_rig.h"

namespace test {
namespace {

using gv2::sound::mixer::GetHostMixer;
using testing::ElementsAre;

// Tones with these flags keep their notes on core 0, where notes otherwise alternate between the
// cores.
constexpr u8 kCore0 = 0x13;
constexpr u16 kSlowRelease = 0x1FC0 | 13;  // 340 ms

class Voices : public testing::Test {
 protected:
  void SetUp() override { rig.Init(); }

  // As program 0 of channel 0, with everything at unity: a 48,000 Hz sample and port volume 255.
  u32 Load(std::initializer_list<ToneSpec> tones, u8 port = 0) {
    BankBuilder bank;
    for (ToneSpec tone : tones) {
      // The sample's rate is overwritten for every tone, so that its root key has pitch 0x1000,
      // which plays one sample per output frame.
      tone.rate = 48000;
      bank.Add(0, tone);
    }
    const u32 address = rig.LoadBank(port, bank.Build());
    rig.Call(0x1060, {port, 0x78});
    Send({0xC0, 0}, port);
    return address;
  }

  void Send(const Bytes& messages, u8 port = 0) {
    rig.Send(port, messages);
    // One driver tick, 1/240 s: messages wait for it, so the registers can be checked after Send.
    // An empty Send just lets a tick pass.
    rig.Run(0.004167);
  }

  // The first note takes voice 23 of core 0, the second that of core 1.
  static u32 Param(u32 number, u32 core = 0, u32 voice = 23) {
    // The parameter, voice and core are packed into one number: the pitch (2) of voice 23 on core
    // 1 is 0x22F.
    return GetHostMixer().SdGetParam(number << 8 | voice << 1 | core);
  }
  static std::pair<u32, u32> Volumes(u32 core = 0) { return {Param(0, core), Param(1, core)}; }
  static u32 Pitch(u32 core = 0, u32 voice = 23) { return Param(2, core, voice); }

  // The low digit is the port. In the high digits the tests see 0x80 for a free voice, 0x90 for a
  // note waiting for its voice, 0xA0 for one sounding and 0xB0 for one fading after its release.
  u8 State(u32 voice) { return rig.Reply(0x81020)[8 + voice]; }
  // Bit 0 is set while a note is on, bit 1 while the pedal holds a released one, and bit 2 while
  // one fades.
  u8 ChannelState(u32 port = 0) { return rig.Reply(0x1090, {port})[0]; }
  // Counts voices, not notes: a note with two layers counts twice. Plain 0x90 notes go by the id
  // 255.
  i32 Count(u32 id, u32 port = 0) { return rig.Call(0x1100, {port, id}); }

  void FillCore0(u8 port) {
    // 24 notes take all the core's voices from 23 downwards, each with its key as its id: key 30
    // gets voice 23, key 40 gets voice 13.
    for (u8 key = 30; key < 54; ++key) rig.Send(port, {0xFD, 16, 0, key, key, 127, 0});
    rig.Run(0.02);
  }

  SoundRig rig;
};

TEST_F(Voices, PitchFollowsKeyAndBend) {
  Load({{}});
  const std::pair<u8, u32> cases[] = {
      {60, 0x1000}, {59, 3866}, {72, 0x2000}, {84, 0x3FFF}, {0, 128}};
  u32 voice = 23;
  for (const auto& [key, pitch] : cases) {
    // The note is played twice because notes alternate between the cores: the second lands on core
    // 1, one voice lower on each round.
    Send({0x90, key, 127, 0x90, key, 127});
    EXPECT_EQ(Pitch(1, voice--), pitch) << int{key};
  }
  Send({0xE0, 0, 0});
  EXPECT_EQ(Pitch(), 3649u);  // two semitones down
}

TEST_F(Voices, GlideRisesFromTheLastNote) {
  Load({{.root_note = 64}});
  // The note-off for key 60 makes it the last note, so the glide to 64 starts four semitones down:
  // 512 of the 1536 steps in an octave. Each tick climbs 21, leaving 491 after the first and 8
  // after 24.
  Send({0xB0, 65, 127, 0xB0, 5, 5, 0x80, 60, 0x90, 64, 127});
  EXPECT_NEAR(Pitch(), 4096 * std::exp2(-491 / 1536.0), 1);
  rig.Run(23 * 0.004167);
  EXPECT_NEAR(Pitch(), 4096 * std::exp2(-8 / 1536.0), 1);
  rig.Run(0.01);
  EXPECT_EQ(Pitch(), 4096u);
}

TEST_F(Voices, VolumeAndPanFollowTheChannel) {
  Load({{}});
  const u32 full = 128 * 64 * 255 / 256;
  // The steps build on one sounding note. Controller 121 puts volume and expression back, so the
  // fourth step is at full level again. A pan lowers the far side only: 33 leaves the left full
  // and gives the right 65/128.
  const std::pair<Bytes, std::pair<u32, u32>> steps[] = {
      {{0x90, 60, 64}, {full, full}},
      {{0xB0, 7, 64}, {full / 2, full / 2}},
      {{0xB0, 11, 64}, {full / 4, full / 4}},
      {{0xB0, 121, 0, 0xB0, 10, 0}, {full, 0}},
      {{0xB0, 10, 127}, {0, full}},
      {{0xB0, 10, 33}, {full, full * 65 / 128}},
      {{0xB0, 10, 96}, {full * 62 / 128, full}},
      {{0xFD, 1, 0, 61, 127, 0, 0}, {full * 62 / 128, full}},  // another key
      {{0xFD, 1, 0x10, 61, 127, 0, 0}, {full, 0}},             // every key
  };
  for (const auto& [messages, volumes] : steps) {
    Send(messages);
    EXPECT_EQ(Volumes(), volumes) << testing::PrintToString(messages);
  }
  rig.Call(0xC0, {2});
  Send({0xB0, 10, 5});
  EXPECT_EQ(Volumes(), std::pair(full, full));
}

TEST_F(Voices, OverridesReachEveryLayerOfTheNextNoteOnly) {
  // Key 60 at velocity 64 fits the first two tones only: the third ends at velocity 50 and the
  // fourth starts at key 61. The two layers land on different cores.
  Load({{}, {}, {.highest_velocity = 50}, {.lowest_note = 61}});
  Send({0xF9, 2, 0, 0, 0, 0xF9, 1, 0, 127, 0, 0x90, 60, 64});
  EXPECT_EQ(Count(255), 2);
  for (const u32 core : {0, 1}) {
    EXPECT_EQ(Pitch(core), 3649u);
    EXPECT_EQ(Volumes(core).first, 0u);
  }
  Send({0x90, 60, 64});
  EXPECT_EQ(Pitch(0, 22), 0x1000u);
}

TEST_F(Voices, KeyScalingSaturates) {
  // Key 72 is twelve above the root, which adds 12 to the upper byte: 0x10 becomes 0x1C. 0xFA
  // would pass 0xFF and stops there instead of wrapping into a fast attack.
  Load({{.adsr1 = 0x100F, .attack_scaling = 12}, {.adsr1 = 0xFA0F, .attack_scaling = 12}});
  Send({0x90, 72, 127});
  EXPECT_EQ(Param(3, 0), 0x1C0Fu);
  EXPECT_EQ(Param(3, 1), 0xFF0Fu);
}

TEST_F(Voices, ThePedalHoldsAndIdsSelect) {
  Load({{.adsr2 = kSlowRelease}});
  Send({0xB0, 64, 127, 0xFD, 16, 0, 60, 5, 127, 0, 0xFD, 16, 0, 60, 6, 127, 0});
  // Velocity 0 releases the note with id 5, but the pedal keeps it: one note on, one held. Lifting
  // the pedal then turns the held bit into the fading one.
  Send({0xFD, 16, 0, 60, 5, 0, 0});
  EXPECT_EQ(ChannelState(), 0b011);
  Send({0xB0, 64, 0});
  EXPECT_EQ(ChannelState(), 0b101);
  EXPECT_EQ(State(23), 0xB0);
  rig.Run(0.4);
  EXPECT_THAT((std::array{Count(5), Count(6)}), ElementsAre(0, 1));
  EXPECT_EQ(State(23), 0x80);
  Send({0xF0, 0xB0, 120, 0, 0xF7, 0xFD, 16, 0, 60, 6});  // neither counts
  EXPECT_EQ(ChannelState(), 0b001);
  Send({0xB0, 120, 0});
  EXPECT_EQ(ChannelState(), 0);
}

TEST_F(Voices, AVoiceIsFreedWhenItsSampleEnds) {
  // 2400 samples last 0.05 s. No note-off is sent, so only the sample's end can free the voice
  // between the two checks.
  Load({{.sample = EncodeAdpcm(Sine(600, 9000, 2400), Ending::kStop)}});
  Send({0x90, 60, 127});
  rig.Run(0.03);
  EXPECT_EQ(ps2host::RpcFields(rig.Reply(0x81020)).Word(4), 1u);
  rig.Run(0.03);
  EXPECT_EQ(ChannelState(), 0);
}

TEST_F(Voices, APortAtItsLimitCutsItsOwnOldestNote) {
  Load({{.adsr2 = kSlowRelease}}, 3);
  rig.Call(0x1050, {3, 1});
  Send({0x90, 60, 127}, 3);
  Send({0x90, 62, 127}, 3);
  // The cut voice gets a quick release in place of the tone's slow one.
  EXPECT_EQ(Param(4), 0xC021u);
  EXPECT_THAT((std::array{State(23), State(22)}), ElementsAre(0x83, 0xA3));
}

TEST_F(Voices, StealingTakesAReleasedVoiceFirstAndWaitsForItsFade) {
  Load({{.adsr2 = kSlowRelease, .flags = kCore0}});
  FillCore0(0);
  // Key 40 is released just before the new note, so its voice 13 is taken although key 30 is
  // older. The new note waits about 340 ms for the fade: still waiting after 0.3 s, sounding 0.05
  // s later.
  Send({0x80, 40, 0xFD, 16, 0, 60, 99, 127, 0});
  EXPECT_THAT((std::array{Count(30), Count(40), Count(99)}), ElementsAre(1, 0, 1));
  rig.Run(0.3);
  EXPECT_EQ(State(13), 0x90);
  rig.Run(0.05);
  EXPECT_EQ(State(13), 0xA0);
  EXPECT_EQ(Pitch(0, 13), 0x1000u);
}

TEST_F(Voices, OnlyAPriorityAtLeastAsHighSteals) {
  Load({{.priority = 10, .adsr2 = kSlowRelease, .flags = kCore0}});
  Load({{.priority = 5, .flags = kCore0}}, 1);
  FillCore0(0);
  Send({0x90, 60, 127}, 1);
  EXPECT_EQ(ChannelState(1), 0);
  // The port's priority adds to the tone's: 5 + 5 equals the 10 of the notes that hold the core,
  // and an equal priority is enough.
  rig.Call(0x1040, {1, 5});
  Send({0x90, 60, 127}, 1);
  EXPECT_EQ(State(23), 0x91);
  // Released before it could start.
  Send({0x80, 60}, 1);
  EXPECT_EQ(State(23), 0x81);
}

TEST_F(Voices, DataEntrySetsTheReverb) {
  Send({0xB0, 99, 2, 0xB0, 98, 16, 0xB0, 6, 5, 0xB0, 6, 1});
  Send({0xB0, 99, 3, 0xB0, 98, 17, 0xB0, 6, 2});
  EXPECT_EQ(GetHostMixer().Effect(0).mode, 0u);
  EXPECT_EQ(GetHostMixer().Effect(1).mode, 5u);
  EXPECT_EQ(GetHostMixer().Effect(1).depth_right, -512);
}

TEST_F(Voices, TheGameEditsABankWithinItsSize) {
  const Bytes header = BankBuilder().Add(2, {.pan = 0}).Add(2, {.adsr1 = 0x1234}).Build().header;
  const u32 size = header.size();
  const u32 bank = PutInIop(header), copy = PutInIop(Bytes(size));
  EXPECT_EQ(rig.Call(0x110, {bank, size, 2}), 0x12341FC0);
  EXPECT_EQ(rig.Call(0x110, {bank, size, 1}), 0);
  // The third number is the program, and the size bounds what is edited: cut by 64, it leaves out
  // program 2's last tone. Read with the full size, that tone still has its old value.
  rig.Call(0x120, {bank, size - 64, 2, 0x11112222});  // the last tone lies beyond
  EXPECT_EQ(rig.Call(0x110, {bank, size - 64, 2}), 0x11112222);
  EXPECT_EQ(rig.Call(0x110, {bank, size, 2}), 0x12341FC0);

  rig.Call(0x1070, {copy, bank, size});
  rig.Call(0x1010, {0, 0x5010, copy, 0});
  Send({0xC0, 2, 0x90, 60, 32});
  EXPECT_EQ(Volumes().second, Volumes().first * 121 / 128);  // three pans of 63
}

TEST_F(Voices, ABankNeedsEveryChunkAndSurvivesAnyDamage) {
  const Bank good = BankBuilder().Add(0, {}).Add(0, {}).Add(1, {}).Build();
  const u32 size = good.header.size();
  // The header ends exactly where IOP memory does, so a damaged size or offset that is followed
  // too far leaves the memory.
  const u32 address = 0x200000 - size;
  ps2host::iop::Vm& vm = ps2host::iop::GetVm();
  const auto attach = [&](const Bytes& header) {
    vm.WriteBytes(address, header);
    return rig.Call(0x1010, {0, 0x5010, address, 0});
  };
  int names = 0;
  for (u32 at = 0; at < size; at += 16) {
    if (good.header[at] != 'I') continue;
    Bytes header = good.header;
    // Changes one letter in a chunk's name, which makes that chunk missing. The count of six
    // afterwards proves that the loop really met the names.
    ++header[at + 7];
    EXPECT_EQ(attach(header), -1) << at;
    ++names;
  }
  EXPECT_EQ(names, 6);

  // The second half is a guard: whatever sizes the damaged header claims, copying and editing must
  // not write beyond the first half.
  const u32 copy = PutInIop(Bytes(2 * size, 0xEE));
  // A fixed seed gives the same damage on every run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int round = 0; round < 500; ++round) {
    Bytes header = good.header;
    for (int i = 0; i < 8; ++i) header[random() % size] = static_cast<u8>(random());
    attach(header);
    Send({0xB0, 120, 0, 0xC0, 0, 0x90, 60, 127, 0xE0, 0, 0});
    rig.Call(0x1070, {copy, address, size});
    rig.Call(0x120, {copy, size, 0, 0});
  }
  EXPECT_THAT(vm.BlockToRead(copy + size, size), testing::Each(0xEE));
}

TEST_F(Voices, TheTickStartsOnMessagesAndStaysHeldAfterQuit) {
  Load({{}});
  rig.Send(0, {0x90, 60, 127});
  EXPECT_EQ(ChannelState(), 0);
  // The driver quits before a tick has run, so the waiting note must never start, not even after
  // the resume call. Only a new Init brings the ticks back.
  rig.Call(0x20);
  rig.Call(0x40);
  Send({});
  EXPECT_EQ(ChannelState(), 0);

  rig.Init();
  Load({{}});
  Send({0x90, 60, 127});
  EXPECT_EQ(ChannelState(), 1);
}

TEST_F(Voices, WhatDoesNotExistIsRefused) {
  LogCapture log;
  const std::pair<u32, i32> cases[] = {{0x1010, -1}, {0x1030, -1}, {0x1040, 0}, {0x1060, -1},
                                       {0x1100, -1}, {0x2010, 0},  {0x2030, 1}, {0x2070, 1},
                                       {0x2080, 1},  {0x5551, -1}};
  // Port 16 is out of range, and the answer to it depends on the function. The log stays silent
  // about these refusals and names only the procedures that are unknown.
  for (const auto& [function, result] : cases)
    EXPECT_EQ(rig.Call(function, {16}), result) << function;
  rig.Request(0x80000701, 0x8020, {});
  EXPECT_EQ(log.Take(),
            "[sound] RVIOPSND: procedure 0x5551 not handled\n"
            "[sound] sdr: procedure 0x8020 not handled\n");
}

}  // namespace
}  // namespace test
