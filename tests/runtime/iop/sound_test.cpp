// The sound clocking and the libsd exports, over doubles of the sound layer.

#include "base/text.h"
#include "fixture.h"
#include "runtime/iop/sound/clocking.h"
#include "runtime/iop/sound/sound_state.h"

namespace ps2host::iop {
namespace {

using Lines = std::vector<std::string>;

// Render jumps straight to the time it is asked for, so now shows how far the code under test
// drove the sound. With stalled set, renders still counts while now stays put, which tells a mixer
// that was asked from one that moved.
struct FakeMixer : NativeAudioMixer {
  void Render(u64 until) override {
    ++renders;
    if (!stalled) now = until;
  }
  u64 Now() const override { return now; }
  void SetSink(FrameSink s) override { sink = s; }
  void SetFloatSink(FloatFrameSink s) override { float_sink = s; }
  void SetCoreVolume(u32, i32) override {}

  u64 now = 0;
  int renders = 0;
  bool stalled = false;
  FrameSink sink;
  FloatFrameSink float_sink;
};

// Writes are recorded; reads answer with their own arguments.
struct FakeProcessor : SoundProcessor {
  // The hook runs after time is set, so it sees the time just reached.
  void Advance(u64 until) override {
    time = until;
    if (on_advance) on_advance();
  }
  u64 AudioTime() const override { return time; }
  void SetSink(FrameSink s) override { sink = s; }
  bool IsStreaming(u32 core) const override { return streaming[core]; }
  void StopStreaming(u32 core) override { streaming[core] = false; }

  void SdInit() override { writes.push_back("init"); }
  void SdSetParam(u16 e, u16 v) override { writes.push_back(Format("param %X %X", e, v)); }
  void SdSetSwitch(u16 e, u32 v) override { writes.push_back(Format("switch %X %X", e, v)); }
  void SdSetAddr(u16 e, u32 v, u32 by) override {
    writes.push_back(Format("addr %X %X by %X", e, v, by));
  }
  void SdSetCoreAttr(u16 e, u16 v, u32 by) override {
    writes.push_back(Format("attr %X %X by %X", e, v, by));
  }
  i32 SdSetEffectAttr(u32, const EffectAttributes& e) override {
    effect = e;
    return -1;
  }
  u32 SdVoiceTrans(u32, u32, u32, u32, u32 size) override { return size; }
  void SdBlockTrans(u32 core, u32, u32, u32) override { streaming[core] = true; }

  u32 SdGetParam(u16 entry) override { return 0x10000 + entry; }
  u32 SdGetSwitch(u16 entry) override { return 0x20000 + entry; }
  u32 SdBlockTransStatus(u32 channel) override { return channel; }
  u32 CoreAddress(u32 core, u32 index) const override { return 100 + core * 10 + index; }
  // The digits spell out the arguments: core 1, voice 1, index 2 gives 1012, just as
  // CoreAddress(1, 3) gives 113.
  u32 VoiceAddress(u32 core, u32 voice, u32 index) const override {
    return core * 1000 + voice * 10 + index;
  }
  u32 AttributeBits(u32 core) const override { return core == 1 ? 1 << 2 : 1 << 4; }
  bool IsIrqArmed(u32 core) const override { return core == 1; }
  EffectAttributes Effect(u32) const override { return effect; }

  u64 time = 0;
  std::function<void()> on_advance;
  std::array<bool, 2> streaming{};
  FrameSink sink;
  EffectAttributes effect;
  Lines writes;
};

class IopSound : public IopTest {
 protected:
  IopSound() { SetSoundProcessor(&processor); }

  FakeProcessor processor;
  FakeMixer mixer;
  SoundState& state = GetSoundState();
};

// The period is in nanoseconds and the times are in microseconds, so ticks fall at 4167 and 8334
// within the first 10'000. The jump of 990'000 yields a single tick at 1'000'000 in place of the
// missed ones, and the next is counted from there, at 1'004'167. The fourth tick removes the tick
// from inside its own callback, so the rest of the last 50'000 adds none.
TEST_F(IopSound, EachTickComesAfterItsSoundAndAStallSkipsTheMissedOnes) {
  SetNativeMixer(&mixer);
  state.host_driver_mode = true;
  std::vector<u64> ticks;
  SetSoundTick(4'167'000, [&](u64 time) {
    AdvanceNative(time + 99'000);  // a nested advance does nothing
    EXPECT_EQ(mixer.now, time);
    ticks.push_back(time);
    if (ticks.size() == 4) SetSoundTick(0, {});
  });
  ElapseAndAdvance(10'000);
  EXPECT_EQ(mixer.now, 10'000u);
  ElapseAndAdvance(990'000);
  ElapseAndAdvance(50'000);
  EXPECT_THAT(ticks, ElementsAre(4167, 8334, 1'000'000, 1'004'167));
}

TEST_F(IopSound, AMixerThatStandsStillHangsNothing) {
  SetNativeMixer(&mixer);
  state.host_driver_mode = mixer.stalled = true;
  // With the mixer at 0 the sound is 22 microseconds behind, and SoundInterrupts reports that
  // after one Render instead of retrying. At 1 the gap is 21, which no longer counts as behind.
  Elapse(22);
  EXPECT_TRUE(SoundInterrupts(vm, false));
  EXPECT_EQ(mixer.renders, 1);
  mixer.now = 1;
  EXPECT_FALSE(SoundInterrupts(vm, false));

  StartThread(1, PlaceRecorder());
  ElapseAndAdvance(1000);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(IopSound, AStreamingModelKeepsPaceWithTheInstructionsThatRan) {
  // In the second step 73'728 instructions are worth 2000 microseconds, so the model goes from
  // 1000 to 3000 although the clock is at 10'000. In the third no instructions ran, but the model
  // is not left more than 50'000 behind the clock's 100'000. Catching up in the fourth closes the
  // gap. SoundInterrupts returns true just while the model trails the clock.
  const struct {
    u64 elapsed, instructions;
    bool catch_up;
    u64 model_time;
  } kSteps[] = {{1000, 0, false, 1000},
                {9000, 73'728, false, 3000},
                {90'000, 0, false, 50'000},
                {0, 0, true, 100'000}};
  Call("libsd", 18, {1, 0, 0, 0});
  for (const auto& step : kSteps) {
    Elapse(step.elapsed);
    vm.instructions += step.instructions;
    EXPECT_EQ(SoundInterrupts(vm, step.catch_up), step.model_time != IopClockMicros());
    EXPECT_EQ(processor.time, step.model_time);
  }
  // From here on the model is not held back: 700 microseconds pass without instructions and
  // nothing is outstanding.
  Call("libsd", 30, {3});
  Elapse(700);
  EXPECT_FALSE(SoundInterrupts(vm, false));
}

TEST_F(IopSound, AHandlerThatRanInTheModelPutsOffTheTick) {
  int ticks = 0;
  SetSoundTick(1'000'000, [&](u64) { ++ticks; });
  // The flag is worked out anew at each advance, so it is set only when the model stops exactly at
  // 1000, where the tick is due. The first AdvanceNative(1500) therefore ends without a tick, and
  // the second, to the same time, delivers it once.
  processor.on_advance = [&] { state.handler_ran = processor.time == 1000; };
  for (const int expected : {0, 1}) {
    AdvanceNative(1500);
    EXPECT_EQ(ticks, expected);
  }
}

TEST_F(IopSound, TransfersReachTheFirstListenerThatIsSet) {
  const u32 recorder = PlaceRecorder();
  for (const u32 previous : {0u, recorder})
    EXPECT_EQ(Call("libsd", 21, {2, recorder}), static_cast<i32>(previous));
  Call("libsd", 26, {1, recorder, 77});
  EXPECT_EQ(Call("libsd", 28, {1}), 77);
  EXPECT_EQ(Call("libsd", 17, {1, 0, 0, 0, 128}), 128);
  Call("libsd", 17, {1, 8, 0, 0, 128});
  Call("libsd", 17, {0, 0, 0, 0, 128});
  // Three transfers lead to two calls: one for core 1, with the 77 that export 26 registered, and
  // one for core 0, which has only the handler from export 21. The exchange below empties calls,
  // so that the later check for no guest calls means something.
  ServiceSoundEvents(vm, 0);
  EXPECT_THAT(std::exchange(calls, {}), ElementsAre(Words{1, 77}, Words{0, 0}));

  SoundState::AutoDma& transfer =
      state.cores[1].auto_dma = {.active = true, .period = 100, .next = 100};
  Words halves;
  SetHostTransferCallback(1, [&](u32) { halves.push_back(transfer.half); });
  // The half flips at 150 (due at 100), at 200 and at 1000. The late call at 1000 makes up for
  // nothing: it reports one half and puts the next off by a full period, so 1099 is still too
  // early. The host callback takes the place of the guest's handler.
  for (const u64 now : {99, 150, 199, 200, 1000, 1099}) ServiceSoundEvents(vm, now);
  EXPECT_THAT(halves, ElementsAre(1, 0, 1));
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(IopSound, TheSinksFollowTheMixer) {
  SetNativeMixer(&mixer);
  ConnectAudioSinks([](const i16*, u32) {}, [](const float*, u32, u32) {});
  EXPECT_TRUE(mixer.sink && mixer.float_sink && !processor.sink);
  SetNativeMixer(nullptr);
  EXPECT_TRUE(!mixer.sink && !mixer.float_sink && processor.sink);
}

TEST_F(IopSound, BatchesRunForEachVoiceAndDecodeTheirEntries) {
  const u32 results = Place(Words(8));
  const u32 batch = Place({0x0201'0001, 0x12345, 0x2100'0013, 0});
  // The mask 0xFF000005 selects voices 0 and 2; its top eight bits name no voice. A command runs
  // for both voices before the next one starts, so the results are two zeros for the writes, then
  // 1 and 21 for the addresses. Entry 0x201 becomes 0x205 for voice 2, and the value 0x12345 is
  // cut to 16 bits.
  EXPECT_EQ(Call("libsd", 16, {batch, results, 2, 0xFF000005}), 4);
  EXPECT_THAT(WordsAt(results, 4), ElementsAre(0, 0, 1, 21));

  const Words commands{0x1500'0002, 0xABCDEF, 0x1F01'0003, 0x5000, 0x0004'0004, 1, 0x0501'0011, 0,
                       0x1701'0012, 0,        0x1F01'0013, 0,      0x2233'0013, 0, 0x2300'0013, 0};
  EXPECT_EQ(Call("libsd", 15, {Place(commands), results, 8}), 8);
  // Writes leave 0 and reads leave their answer. Entry 0x2233 comes out as core 1, voice 1,
  // although its bits 1 to 5 hold 25, and 0x2300 names no address, hence the final 0.
  EXPECT_THAT(WordsAt(results, 8), ElementsAre(0, 0, 0, 0x10501, 0x21701, 113, 1012, 0));
  EXPECT_THAT(processor.writes,
              ElementsAre("param 201 2345", "param 205 2345", "switch 1500 ABCDEF",
                          "addr 1F01 5000 by CA11", "attr 4 1 by CA11"));
  for (const u32 entry : {2, 3, 4, 5})
    EXPECT_EQ(Call("libsd", 12, {entry}), static_cast<i32>(entry & 1));
  EXPECT_EQ(StopText([&] { Call("libsd", 15, {Place({5, 0}), 0, 1}); }),
            "IOP: sceSdProcBatch function 5");
}

TEST_F(IopSound, PitchesNotesAndEffectBlocks) {
  // Each row is a centre note, its fine part, the note to play and its fine part, in 128ths of a
  // semitone. An octave up doubles 4096 to 8192, and three octaves would give 32768 but stop at
  // 16383. In the last row 0xFFC0 is -64, so both sides are 60.5 and the pitch stays 4096.
  const std::pair<Words, i32> kPitches[] = {{{60, 0, 72, 0}, 8192},
                                            {{60, 0, 96, 0}, 16383},
                                            {{60, 0, 48, 0}, 2048},
                                            {{60, 64, 61, 0xFFC0}, 4096}};
  for (const auto& [arguments, pitch] : kPitches) EXPECT_EQ(Call("libsd", 13, arguments), pitch);
  EXPECT_EQ(Call("libsd", 14, {60, 0, 8192}), 0x4800);
  // The note is in the high byte and the fine part in the low one: 0x3C40 is note 60 plus 64/128.
  EXPECT_EQ(Call("libsd", 14, {60, 0, 4217}), 0x3C40);
  EXPECT_EQ(Call("libsd", 14, {60, 0, 0}), 0);

  const u32 out = Place(Words(5));
  EXPECT_EQ(Call("libsd", 23, {3, Place({9, 0x105, 0x1000'FFFE, 7, 8})}), -1);
  EXPECT_EQ(processor.effect.depth_left, -2);
  Call("libsd", 24, {3, out});
  EXPECT_THAT(WordsAt(out, 5), ElementsAre(1, 0x105, 0x1000'FFFE, 7, 8));
}

}  // namespace
}  // namespace ps2host::iop
