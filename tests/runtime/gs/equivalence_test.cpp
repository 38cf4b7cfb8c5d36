// However GS input reaches the model and whoever draws it, the result is the same.
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "base/text.h"
#include "gs_test_support.h"
#include "platform/file.h"
#include "runtime/gs/raster/job_pool.h"
#include "runtime/gs/replay/replay_stream.h"
#include "runtime/gs/replay/replay_tool.h"
#include "runtime/gs/ring/gs_threads.h"
#include "support/files/scratch.h"
#include "support/gs/scenes.h"
#include "support/log/log_capture.h"

namespace ps2host::gs {
namespace {

using Mode = GsThreads::Mode;
constexpr Mode kModes[] = {Mode::kInline, Mode::kSingle, Mode::kSplit};

// Drawing with random state, in so little memory that frames, depth buffers and textures keep
// falling onto each other. Texture coordinates are any bits at all.
class RandomDrawing {
 public:
  explicit RandomDrawing(GifBuilder& gif) : gif_(gif) {}

  void Add(int packets) {
    // These random texels, 256 by 256 at 4 bytes, fill the first 256 KB, where frames and textures
    // lie too.
    gif_.Upload({0, 4, Psm::kCt32, 0, 0, 256, 256}, [this](int, int) { return random_(); });
    for (int i = 0; i < packets; ++i) {
      // Later packets get new state one time in three, which leaves stretches under one state that
      // can be batched as runs.
      if (i == 0 || Below(3) == 0) AddState();
      AddPrimitives();
    }
  }

 private:
  u32 Below(u32 limit) { return random_() % limit; }
  u64 Word() { return std::uniform_int_distribution<u64>()(random_); }
  Psm AnyOf(std::span<const Psm> formats) {
    return formats[Below(static_cast<u32>(formats.size()))];
  }

  void AddState() {
    constexpr Psm kFrames[] = {Psm::kCt32, Psm::kCt32, Psm::kCt24, Psm::kCt16, Psm::kZ32};
    constexpr Psm kDepths[] = {Psm::kZ32, Psm::kZ24, Psm::kZ16S};
    const u32 context = Below(2);
    Tex0 tex0 = Tex0::Decode(Word());
    // FBP and ZBP count pages of 32 blocks. The highest depth buffer starts at page 88, block
    // 2816, still within the range of tbp0, so textures can read what was drawn. Keeping tw and th
    // below 8 limits textures to 128 texels a side.
    tex0.tbp0 = Below(3000);
    tex0.tbw = Below(3);
    tex0.psm = AnyOf(kAllPsms);
    tex0.tw %= 8;
    tex0.th %= 8;
    tex0.cbp %= 1024;
    gs::Test test = gs::Test::Decode(Word());
    test.ate = Below(4) == 0;
    test.date = Below(4) == 0;
    const auto in_context = [&](Reg reg, u64 value) {
      return AddressData{InContext(reg, context), value};
    };
    // The mask 0x7F8 drops the three lowest bits, the primitive type, which PRMODE does not hold.
    // One time in eight PRMODECONT is 0, and PRMODE instead of PRIM supplies the other attributes.
    gif_.Write(
        {in_context(Reg::kFrame_1, Frame{Below(8) * 8, 1 + Below(3), AnyOf(kFrames)}.Encode()),
         in_context(Reg::kZbuf_1, Zbuf{Below(12) * 8, AnyOf(kDepths), Below(4) == 0}.Encode()),
         in_context(Reg::kScissor_1, Scissor{Below(9), 127, Below(9), 127}.Encode()),
         in_context(Reg::kXyOffset_1, XyOffset{Below(64), Below(64)}.Encode()),
         in_context(Reg::kTex0_1, tex0.Encode()),
         in_context(Reg::kTex1_1, Word()),
         in_context(Reg::kMipTbp1_1, Word()),
         in_context(Reg::kClamp_1, Below(2) != 0 ? Word() : 0),
         in_context(Reg::kAlpha_1, Word()),
         in_context(Reg::kTest_1, test.Encode()),
         {Reg::kTexa, Word()},
         {Reg::kPrMode, Word() & 0x7F8},
         {Reg::kPrModeCont, Below(8) != 0}});
  }

  // Now and then a packet goes on with the primitive before. Besides a long register list there
  // are the short ones of the game's microprograms, which batched runs decode by their own path.
  void AddPrimitives() {
    using enum GifReg;
    // The XYZ3 and XYZF3 forms put a vertex into the queue without drawing.
    const GifReg last = Below(8) == 0 ? kXyz3 : kXyz2;
    const GifReg last_with_fog = Below(8) == 0 ? kXyzf3 : kXyzf2;
    const std::vector<GifReg> lists[] = {
        {kSt, kRgbaq, kUv, kXyzf2, kFog, kNop, kRgbaq, last},
        {kSt, kRgbaq, last_with_fog},
        {kSt, kRgbaq, last},
        {kUv, kRgbaq, last_with_fog},
        {kUv, kRgbaq, last},
        {kRgbaq, last_with_fog},
        {kRgbaq, last},
        {kSt, kRgbaq, kFog, last},
    };
    // The long list comes up in 1/2 + 1/2 * 1/8 = 9/16 of the cases.
    const std::vector<GifReg>& list = lists[Below(2) == 0 ? 0 : Below(std::size(lists))];
    const u32 loops = 1 + Below(list.size() < 8 ? 12 : 4);
    u64 regs = 0;
    // Each descriptor takes four bits, the first one lowest: {kRgbaq, kXyz2}, with codes 1 and 5,
    // gives 0x51.
    for (size_t i = 0; i < list.size(); ++i) regs |= static_cast<u64>(list[i]) << (4 * i);
    gif_.Tag({.nloop = loops,
              .pre = Below(5) != 0,
              .prim = Below(0x800),
              .nreg = static_cast<u32>(list.size()),
              .regs = regs});
    for (u32 i = 0; i < loops * list.size(); ++i) {
      const GifReg descriptor = list[i % list.size()];
      const bool adc = Below(8) == 0;
      if (IsVertex(descriptor)) {
        // Positions are in sixteenths of a pixel, so 2200 reaches 137, a little past the scissor's
        // edge at 127. Bit 15 of the last word is ADC, which keeps the vertex but suppresses its
        // drawing; the random bits below it cover the fog value.
        gif_.Add(Quadword::FromWords(Below(2200), Below(2200), random_(),
                                     Below(0x1000) | u32{adc} << 15));
      } else if (descriptor == kSt && Below(2) == 0) {
        // Coordinates that reach more than one texel; most random bits do not.
        const auto fraction = [this] { return static_cast<float>(Below(4096)) / 1024; };
        // S and T stay below 4, and Q is at least 0.5, so dividing by it is defined.
        gif_.Add(PackedStq{fraction(), fraction(), 0.5f + fraction()}.Encode());
      } else {
        gif_.Add(Quadword{Word(), Word()});
      }
    }
  }

  GifBuilder& gif_;
  // The fixed seed makes the workload repeatable.
  std::mt19937 random_{7};
};

// Built once and shared, so all models in the process get the same words: the scenes first, then
// 500 random packets.
const std::vector<u32>& Workload() {
  static const std::vector<u32> workload = [] {
    std::vector<u32> words;
    for (const test::GsScene& scene : test::GsScenes())
      words.insert(words.end(), scene.gif.begin(), scene.gif.end());
    GifBuilder gif;
    RandomDrawing(gif).Add(500);
    words.insert(words.end(), gif.words().begin(), gif.words().end());
    return words;
  }();
  return workload;
}

// In pieces of every size, and by every entry.
void Feed(GsInput input) {
  // The fixed seed cuts the workload at the same places in each call, which the comparison of
  // captures needs.
  std::mt19937 random(3);
  const std::span<const u32> words = Workload();
  for (size_t at = 0; at < words.size();) {
    const size_t left = words.size() - at;
    const u32 choice = random() % 4;
    if (choice == 0) {
      input.GifWord(1, words[at++]);
    } else if (choice == 1 && at % 4 == 0) {
      input.GifQuadword(1, Quadword::Load(&words[at]));
      at += 4;
    } else {
      // A quadword chosen off a quadword boundary ends up here too. The count can be 0; then an
      // empty span is sent and the loop goes round again.
      const size_t count = std::min<size_t>(random() % 900, left);
      // The last argument is the offset of the piece in bytes.
      input.GifData(1, words.subspan(at, count), static_cast<u32>(at * 4));
      at += count;
    }
  }
  // The reference ends with the same write, so the statistics can be compared.
  input.WriteRegister(Reg::kFinish, 0);
}

class Equivalence : public testing::Test {
 protected:
  // The workload in one piece, each primitive drawn on this thread before the next is looked at.
  Equivalence() {
    reference_.rasteriser().UsePool(no_workers_);
    reference_.hooks.on_draw = [](const DrawCall&) {};
    reference_.GifData(1, Workload());
    reference_.WriteRegister(Reg::kFinish, 0);
  }

  // Equal memory could hide work that was done twice or left out without effect, so the statistics
  // and the number of draws are compared as well.
  void ExpectSameAsReference(const Gs& model) {
    EXPECT_TRUE(SameMemory(model, reference_));
    EXPECT_EQ(model.Statistics(), reference_.Statistics());
    EXPECT_EQ(model.counters().draws, reference_.counters().draws);
  }

  // Declared before reference_ so that the pool is destroyed after the model that uses it.
  JobPool no_workers_{0};
  Gs reference_;
  test::LogCapture log_;
};

TEST_F(Equivalence, InlineThroughTheRingAndSplit) {
  for (const Mode mode : kModes) {
    Gs model;
    GsThreads threads(model);
    threads.Start(mode);
    Feed(threads.Input());
    // The model may be compared only after the threads have taken in all the input.
    threads.Drain();
    ExpectSameAsReference(model);
  }
}

TEST_F(Equivalence, SerialAndBanded) {
  // Equal results would prove little if the random state rejected nearly all pixels, so a minimum
  // is demanded.
  EXPECT_GT(reference_.rasteriser().pixels_drawn(), 500'000u);
  for (const u32 workers : {0, 1, 4, 6}) {
    JobPool pool(workers);
    Gs model;
    model.rasteriser().UsePool(pool);
    Feed({model, nullptr});
    ExpectSameAsReference(model);
    EXPECT_EQ(model.rasteriser().pixels_drawn(), reference_.rasteriser().pixels_drawn());
  }
}

TEST_F(Equivalence, WithAndWithoutBatchedRuns) {
  for (const bool batched : {false, true}) {
    Gs model({.batched_runs = batched});
    model.software_raster = false;
    const auto draw = [&](std::span<const Vertex> vertices) {
      // The hooks draw by themselves with the registers as they stand at the call. A run must
      // therefore arrive before the state it was collected under changes, or memory would differ
      // from the reference.
      model.rasteriser().Submit(RasterState(model.registers(), model.clut()), vertices);
    };
    u32 runs = 0;
    model.hooks.on_draw = [&](const DrawCall& call) { draw(call.vertices); };
    model.hooks.on_draw_run = [&](const DrawRunCall& run) {
      ++runs;
      EXPECT_EQ(run.prim, model.registers().primitive.Effective());
      for (u32 i = 0; i < run.primitive_count; ++i) draw(run.Primitive(i));
    };
    Feed({model, nullptr});
    ExpectSameAsReference(model);
    // Proves that the two passes take different paths: with batching on there must be more than
    // 100 runs.
    EXPECT_EQ(runs > 100, batched);
  }
}

TEST_F(Equivalence, CapturedAndReplayed) {
  const test::ScratchDirectory directory;
  std::vector<u8> first_capture;
  for (const Mode mode : kModes) {
    Gs model;
    GsThreads threads(model);
    std::FILE* file = platform::OpenStream(directory / "replay.bin", "wb");
    model.StartCapture(file);
    threads.Start(mode);
    Feed(threads.Input());
    // Stopping the threads first brings all input into the capture before it is finished. The file
    // is then closed before it is read, so no bytes are left in the stream's buffer.
    threads.Stop();
    EXPECT_TRUE(model.FinishCapture());
    std::fclose(file);
    const std::vector<u8> capture = test::ReadBytes(directory / "replay.bin");
    if (first_capture.empty()) first_capture = capture;
    // The captures are equal byte for byte, so replaying the file left by the last mode stands for
    // all three.
    EXPECT_TRUE(capture == first_capture);
  }
  ASSERT_EQ(ReplayGsStream(directory / "replay.bin", directory / "out"), kReplayDone);
  EXPECT_TRUE(std::ranges::equal(test::ReadBytes(directory / "out/gsmem.bin"),
                                 reference_.memory().bytes()));
}

TEST(Modes, TraceAlike) {
  std::string first_trace;
  for (const Mode mode : kModes) {
    test::LogCapture log;
    Gs model;
    GsThreads threads(model);
    threads.Start(mode);
    // Drops anything logged during the start, which is no part of the trace.
    log.Take();
    model.trace().enabled = true;
    threads.Input().GifData(3, test::GsScenes()[2].gif, 0x100000);
    threads.Drain();
    const std::string trace = log.Take();
    if (first_trace.empty()) first_trace = trace;
    // The digits come from the address 0x100000 given to GifData. The check also keeps three empty
    // traces from passing as equal.
    EXPECT_THAT(trace, testing::HasSubstr(" xyz 0010"));
    EXPECT_EQ(trace, first_trace);
  }
}

TEST(Modes, ANativeDrawShadowsTheNextPath1Data) {
  const Quadword corners[] = {PackedAt(0), PackedAt(1), PackedAt(2), PackedAt(3)};
  const auto mesh = GifBuilder().Packed({PrimType::kSprite}, {GifReg::kXyz2}, corners).words();
  // Were a record not taken as one unit, its last words would be run as a command.
  const u32 accepted[] = {0, 1, 0, ~0u, ~0u, 0x70000000, 0x05, 0, 0};
  const u32 refused[] = {0, 0, 0, ~0u, ~0u};
  // With a first word of 4 the record stands alone. Its fourth word, 0x203, ends up in PRIM, and
  // no PATH1 data is shadowed although the hook accepts it.
  const u32 standalone[] = {4, 1, 0, 0x203, 0};
  for (const Mode mode : kModes) {
    test::LogCapture log;
    Gs model({.batched_runs = false});
    std::string events;
    model.software_raster = false;
    model.hooks.on_draw = [&](const DrawCall&) { events += "draw "; };
    model.hooks.on_shadow_draw = [&](const DrawCall&) { events += "shadow "; };
    model.hooks.on_shadow_end = [&] { events += "end "; };
    model.hooks.on_native = [&](const NativeCall& call) {
      events +=
          Format("native(%X,%zu,%X) ", static_cast<u32>(call.prim), call.words.size(), call.ofy);
      return call.words[1] != 0;
    };
    GsThreads threads(model);
    threads.Start(mode);
    GsInput input = threads.Input();
    input.WritePrivileged(privileged::kSmode2, 3);
    input.WriteRegister(Reg::kXyOffset_2, XyOffset{0, 0x28}.Encode());
    input.Native(accepted);
    // PATH2 data draws as usual and leaves the shadow pending. The first PATH1 data is then
    // shadowed, two sprites and an end, and the second draws normally again.
    for (const u32 path : {2, 1, 1}) input.GifData(path, mesh);
    input.Native(refused);
    input.GifData(1, mesh);
    input.Native(accepted);
    // Four words are too few for a record: the hook is not called, yet the shadow due from the
    // accepted record before it is dropped.
    input.Native(std::span(accepted).first(4));
    input.GifData(1, mesh);
    input.Native(standalone);
    threads.Drain();
    EXPECT_EQ(model.registers().primitive.prim, 0x203u);
    input.GifData(1, mesh);
    threads.Drain();
    // The first number is PRIM at the time of the call, 0 at the start and 6 after a mesh of
    // sprites. 0x203 has the context bit set, so that call sees the offset of XYOFFSET_2 and not
    // the 0 of the first context.
    EXPECT_EQ(events,
              "native(0,9,0) draw draw shadow shadow end draw draw native(6,5,0) draw draw "
              "native(6,9,0) draw draw native(203,5,20) draw draw ");
  }
}

TEST(Modes, ACapturesPictureEndsStayBetweenTheirFrames) {
  const test::ScratchDirectory directory;
  for (const Mode mode : {Mode::kSingle, Mode::kSplit}) {
    test::LogCapture log;
    Gs model;
    GsThreads threads(model);
    std::FILE* file = platform::OpenStream(directory / "replay.bin", "wb");
    model.StartCapture(file);
    threads.Start(mode);
    // The 46 records at the head are there before the loop feeds any input. Each frame then adds
    // GIF data, a native record, a privileged write and a frame end, in that order.
    std::string sent = std::string(40, 'R') + "PPPPPP";
    for (u32 frame = 0; frame < 20; ++frame, sent += "WNPV") {
      threads.Input().GifData(3, test::GsScenes()[1].gif);
      // Even an empty record is captured and keeps its place.
      threads.Input().Native({});
      threads.Input().WritePrivileged(privileged::kDispFb1, frame);
      threads.Input().FrameEnd(frame);
    }
    threads.Stop();
    // Capturing ends here, so the GIF data that follows must add no record to the file.
    model.StartCapture(nullptr);
    model.GifData(3, test::GsScenes()[1].gif);
    std::fclose(file);

    StreamError error;
    const auto stream = ReplayStream::Parse(test::ReadBytes(directory / "replay.bin"), error);
    ASSERT_TRUE(stream) << "bad record at " << error.record_offset;
    std::string tags;
    for (const StreamRecord& record : stream->records()) tags += static_cast<char>(record.tag);
    EXPECT_EQ(tags, sent);
  }
}

}  // namespace
}  // namespace ps2host::gs
