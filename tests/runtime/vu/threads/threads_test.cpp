// The units on the threads that they have in the game.
#include <gtest/gtest.h>

#include <random>

#include "base/text.h"
#include "runtime/kernel/vif1/worker.h"
#include "runtime/vu/recorder.h"
#include "support/files/scratch.h"
#include "support/vu/vu_fixture.h"

namespace ps2host {
namespace {

// Scales the four vectors behind the tag at TOP, and kicks them.
std::string Scaling(u32 factor) {
  // The factor is part of the LOI literal, so each factor gives different program words and has to
  // be compiled anew.
  return Format(R"(
      XTOP vi1
      IADDIU vi2, vi1, 1
      IADDIU vi3, vi1, 5
      LOI %u.0
    loop:
      LQ vf1, 0(vi2)
      MULi vf1, vf1, I
      SQI vf1, (vi2++)
      IBNE vi2, vi3, loop
      NOP
      NOP[E] | XGKICK vi1
      NOP)",
                factor);
}

// Collects what XGKICK and DIRECT send in one vector, in order of arrival. The stream and both
// callbacks hold pointers into this object, so it must stay where it was built.
struct Pipeline {
  explicit Pipeline(bool vu1) : unit(vu1) {
    stream.vu = &unit;
    stream.isVif1 = vu1;
    unit.kick_sink = [this](const u32* words, u32 count) {
      output.insert(output.end(), words, words + count);
    };
    stream.onPath2Data = [this](const u32* words, u32 count, u32) { unit.kick_sink(words, count); };
  }

  Vu unit;
  VifStream stream;
  std::vector<u32> output;
};

// Uploads the program, unpacks the tag and four vectors at TOPS, starts the program, then sends
// one quadword by DIRECT that names the factor.
test::VifPacket Batch(u32 factor, float value) {
  const VuVector v = test::Floats(value, 1, 2, 3);
  test::VifPacket packet;
  packet.Upload(Scaling(factor)).Add({VifCode::Stcycl(4, 4)});
  packet.Unpack(0, {test::KickTag(4, true), v, v, v, v}, {.add_tops = true});
  return packet.Add({VifCode::Mscal(0), VifCode::Direct(1), factor, 0, 0, 0});
}

// What the GS would get from 40 frames that are posted in pieces, with looks at VU1 memory between.
std::vector<u32> PlayFrames() {
  Pipeline vif1(true);
  // The fixed seed gives both plays the same cuts and the same looks at memory; otherwise their
  // outputs could not be compared.
  std::mt19937 random(7);
  Vif1Enqueue(
      [&] { test::VifPacket().Add({VifCode::Base(16), VifCode::Offset(32)}).FeedTo(vif1.stream); });
  for (u32 frame = 0; frame < 40; ++frame) {
    for (u32 batch = 0; batch < 20; ++batch) {
      const std::vector<u32> words = Batch(2 + batch % 5, static_cast<float>(frame)).words;
      // The cut may fall inside a command or its data, and at 0 it leaves the first piece empty.
      const auto cut = words.begin() + static_cast<int>(random() % words.size());
      for (const test::VifPacket& piece :
           {test::VifPacket{{words.begin(), cut}}, {{cut, words.end()}}}) {
        // The piece is captured by value because the job may run after the loop has moved on.
        Vif1Enqueue([&, piece] { piece.FeedTo(vif1.stream); });
      }
      if (random() % 50 != 0) continue;
      // The worker must be idle before this thread reads the unit's memory and appends to the same
      // vector.
      Vif1Join("read");
      vif1.output.push_back(vif1.unit.data[17][0]);
    }
    Vif1RunFrame([&, frame] { vif1.output.push_back(frame); });
  }
  // The jobs refer to the local pipeline, so they must end before it goes.
  Vif1Join();
  return vif1.output;
}

TEST(VuThreads, TheWorkerGivesWhatTheEeThreadAloneGives) {
  StartVif1Worker();
  const std::vector<u32> threaded = PlayFrames();
  StopVif1Worker();
  EXPECT_EQ(threaded, PlayFrames());
  // A batch gives 24 words: 20 for the tag and four vectors, 4 from DIRECT. The frame numbers and
  // looks come on top.
  EXPECT_GT(threaded.size(), 40u * 20 * 24);
}

// Each compiles into the chunk in which the other's code is running, and both record.
TEST(VuThreads, BothUnitsCompileRunAndRecordAtOnce) {
  constexpr u32 kPrograms = 300;
  const test::ScratchDirectory directory;
  VuRecorder().Open(directory / "programs.txt");
  const auto play = [](bool vu1) {
    Pipeline pipeline(vu1);
    for (u32 factor = 1; factor <= kPrograms; ++factor) {
      const test::VifPacket packet = Batch(factor, 5);
      for (int run = 0; run < 10; ++run) packet.FeedTo(pipeline.stream);
      const auto scale = static_cast<float>(factor);
      // No BASE is sent, so the tag lies at quadword 0 and the last vector at 4.
      ASSERT_EQ(pipeline.unit.data[4], test::Floats(5 * scale, scale, 2 * scale, 3 * scale));
    }
    EXPECT_EQ(pipeline.unit.counters.jit_pairs, pipeline.unit.counters.pairs);
  };
  std::thread vu1(play, true);
  play(false);
  vu1.join();

  const std::string text = test::ReadText(directory / "programs.txt");
  const auto lines = Split(Trim(text), '\n');
  // Ten runs of a program leave one line, so two units with 300 programs leave 600.
  EXPECT_EQ(lines.size(), 2 * kPrograms);
  for (const std::string_view line : lines)
    EXPECT_TRUE(Trim(line).ends_with(",400002FF,8000033C,2FF")) << line;
}

}  // namespace
}  // namespace ps2host
