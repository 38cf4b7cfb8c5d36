/*
 * Checks that a renderer which queues its calls for a GPU thread behaves like the one it wraps. A
 * recording renderer sits at the far end and writes down what arrives, so a test can compare that
 * with direct calls or with the answers given early on the caller's side. What the recorder holds
 * may be read only after the queue has caught up, which the tests bring about with HasTarget, with
 * promises or by destroying the renderer. The fixture owns the list of calls, and the wrapped
 * renderer writes into it from the other thread.
 */
#include "gpu/display/threaded_gs_renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <random>
#include <thread>

#include "gpu/display/recording_renderer.h"
#include "gpu/display/threaded/predictions.h"
#include "gpu/gpu.h"
#include "platform/environment.h"
#include "support/log/log_capture.h"

namespace ps2gpu {
namespace {

// Calls every operation that has an effect, in a random order and with random data.
class RandomCaller {
 public:
  // The empty draw gives the renderer a state before anything else, since the first random call
  // may be DrawSameState, which relies on an earlier one.
  explicit RandomCaller(GsRenderer& renderer) : r_(renderer) {
    r_.Draw(state_, nullptr, 0);
    for (u32& word : words_) word = random_();
    for (size_t i = 0; i < vertices_.size(); ++i) vertices_[i].z = words_[i];
    for (size_t i = 0; i < floats_.size(); ++i) floats_[i] = static_cast<float>(words_[i]);
    for (size_t i = 0; i < mesh_.size(); ++i) mesh_[i].words[1] = patches_[i].mask = words_[i];
  }

  void CallOne() {
    // A braced list is evaluated from left to right, so two callers with the same seed get the
    // same values under the same names. All nine are drawn even when a call uses fewer.
    const auto [a, b, c, d, e, f, g, h, i] =
        std::array{N(), N(), N(), N(), N(), N(), N(), N(), N()};
    const u64 key = u64{a} << 40 | b;
    const u32* words = &words_[c];
    const DrawVertex* vertices = &vertices_[c];
    // Three or six vertices, that is one triangle or two.
    const size_t count = 3 + d % 2 * 3;
    // clang-format off
    switch (random_() % 60) {
      case 0: r_.SetScale(a); break;
      // The region's number grows with each call, so no two regions share one.
      case 1: r_.SetUpscaledRegion(++regions_, a, b); break;
      case 2: r_.UploadTexture(key, words, d, e); break;
      case 3: r_.UploadReplacement(key, {}, d + 1, e + 1, f, words, g); break;  // Of any length.
      case 4: r_.UseReplacement(key, c); break;
      case 5: r_.LinkReplacement(key, c); break;
      case 6: r_.WriteDepth(a, d, e, words); break;
      case 7: r_.WriteTarget(a, b, f, words, d, e); break;
      case 8: r_.DropTexture(key); break;
      case 9: r_.HasTarget(a, b, c); break;
      case 10: r_.UploadMesh(key, mesh_.data(), d, words, e); break;
      case 11: r_.DropMesh(key); break;
      case 12: r_.DrawMesh(NewState(a), key, &floats_[c]); break;
      case 13: r_.DrawMeshParams(NewState(a), key, {MeshKind::kWorld, &floats_[c], d, e % 4 ? words : nullptr, e % 4}); break;
      // The pointer is null exactly when the count beside it is zero.
      case 14: r_.Flush(); break;
      case 15: r_.EndFrame(); break;
      case 16: r_.MemoryWrite(a, b * 4, words); break;
      case 17: r_.MemoryRead(a, b, nullptr); break;
      case 18: r_.PatchMemory(patches_.data(), a); break;
      case 19: r_.TargetToMemory(a, b, c, d, e, f, g); break;
      case 20: r_.DepthToMemory(a, b, c, d, e, f, g, h, i); break;
      case 21: r_.ReloadTarget(a, b, c, d, e); break;
      case 22: r_.ReloadDepth(a, b, c, d, e); break;
      case 23: r_.ReloadTargetRows(a, b, c, d, e, f, g, h, i); break;
      case 24: r_.ReloadDepthRows(a, b, c, d, e, f, g); break;
      case 25: r_.DecodeTexture(key, {.tbp = d, .upscale = e, .palette = f % 2 ? words : nullptr}); break;
      case 26: r_.LoadClut({a, b, c, d, e, f}); break;
      case 27: r_.UploadClut(words, a); break;
      case 28: r_.Shuffle({.dst_fbp = a, .ta1 = b}); break;
      case 29: r_.LocalCopy({.sbp = a, .h = b}); break;
      case 30: r_.RunEffect({.fbp = a, .p = {floats_[b]}}); break;
      case 31: r_.SetReloadMode(a % 2); break;
      case 32: r_.ReadDepth(a, b, c, pixels_); break;
      case 33: r_.ReadTexture(key, pixels_, size_, size_); break;
      case 34: r_.ReadTarget(a, b, c, pixels_, size_, size_); break;
      case 35: r_.ReadTargetFull(a, b, c, pixels_, size_, size_); break;
      case 36: case 37: case 38: r_.Draw(NewState(a), vertices, count); break;
      case 39: case 40: r_.DrawRun(NewState(a), vertices, count, e); break;
      default:
        // 19 of the 60 numbers end here, so long runs under one state are common. About once in 64
        // times the state changes first, so runs are also broken without a Draw.
        if (a == 0) state_.gouraud = !state_.gouraud;
        r_.DrawSameState(state_, vertices, count);
    }
    // clang-format on
  }

 private:
  u32 N() { return random_() % 64; }
  // Three frame buffers are few enough for targets to be drawn to again and again. The change
  // stays in the state and so also reaches later DrawSameState calls.
  const DrawState& NewState(u32 seed) {
    state_.fbp = seed % 3;
    return state_;
  }

  GsRenderer& r_;
  // The fixed seed makes each run repeatable and gives two callers the same sequence.
  std::mt19937 random_{5};
  std::vector<u32> words_ = std::vector<u32>(20'000);
  std::array<DrawVertex, 512> vertices_;
  std::array<float, 512> floats_;
  std::array<MeshVertex, 64> mesh_;
  std::array<MemoryPatch, 64> patches_;
  DrawState state_;
  u32 regions_ = 0;
  std::vector<u32> pixels_;
  i32 size_ = 0;
};

class ThreadedRendererTest : public testing::Test {
 protected:
  void Start() {
    auto inner = std::make_unique<RecordingRenderer>(calls_);
    // The pointer is taken before ownership moves into the threaded renderer, and it is valid only
    // as long as that one lives.
    inner_ = inner.get();
    renderer_ = CreateThreadedGsRenderer(std::move(inner));
  }
  // The answer is the threaded renderer's prediction, given before the queued call has run. The
  // call is queued all the same and reaches the wrapped renderer later.
  bool TargetKnown(u32 fbp) { return renderer_->TargetToMemory(fbp, 1, 0, 0, 0, 0, 0); }
  bool DepthKnown(u32 width, u32 height) {
    return renderer_->DepthToMemory(9, width, height, 0, 0, 0, 0, 0, 0);
  }

  // Declared before the renderer and so destroyed after it, because the GPU thread may add calls
  // until the renderer is gone.
  std::vector<std::string> calls_;
  RecordingRenderer* inner_ = nullptr;
  std::unique_ptr<GsRenderer> renderer_;
  const std::array<DrawVertex, 6> vertices_{};
};

TEST_F(ThreadedRendererTest, TheWrappedRendererGetsWhatADirectOneWould) {
  std::vector<std::string> direct_calls;
  RecordingRenderer direct(direct_calls);
  Start();
  RandomCaller direct_caller(direct);
  RandomCaller threaded_caller(*renderer_);
  for (int i = 0; i < 5000; ++i) {
    direct_caller.CallOne();
    threaded_caller.CallOne();
    // The scale has to be right at once, including the effect of calls that are still queued.
    ASSERT_EQ(renderer_->ScaleFor(i % 512, i % 1100), direct.ScaleFor(i % 512, i % 1100));
  }
  // Destroying the renderer lets the queue run out and ends its thread. Before that the list would
  // be incomplete and still being written.
  renderer_.reset();
  ASSERT_EQ(calls_.size(), direct_calls.size());
  for (size_t i = 0; i < calls_.size(); ++i) ASSERT_EQ(calls_[i], direct_calls[i]) << "call " << i;
}

TEST_F(ThreadedRendererTest, DrawsUnderOneStateTravelAsOneRunForEachBuffer) {
  Start();
  renderer_->Draw({}, vertices_.data(), 6);
  for (int i = 0; i < 400; ++i) renderer_->DrawSameState({}, vertices_.data(), 6);
  renderer_->Draw({}, vertices_.data(), 3);
  // HasTarget waits for its answer, so the draws queued before it have run when the lengths are
  // read. With 339 draws the sum below is 65,516 and still fits; the 340th makes it 65,708. The
  // other 60 of the 400 go into the next buffer, and the draw of three vertices cannot join draws
  // of six.
  renderer_->HasTarget(0, 0, 0);
  // 412 + 16 + 340 * 192 bytes are the first to pass 65,535.
  EXPECT_THAT(inner_->run_lengths, testing::ElementsAre(340, 60, 1));
}

TEST_F(ThreadedRendererTest, PredictsWhichSurfacesExist) {
  Start();
  renderer_->Draw({.fbp = 1}, vertices_.data(), 2);
  EXPECT_FALSE(TargetKnown(1)) << "two vertices draw nothing";

  // The depth buffer drawn along with this target takes its width of 320 and its 600 rows, cut to
  // 512, so a question about 640 columns must be denied.
  renderer_->ReloadTarget(2, 1, 0, 320, 600);
  renderer_->Draw({.fbp = 2, .zte = true, .zbp = 9}, vertices_.data(), 3);
  EXPECT_TRUE(TargetKnown(2));
  EXPECT_TRUE(DepthKnown(320, 512)) << "the target's first size, at most 512 rows";
  EXPECT_FALSE(DepthKnown(640, 448));

  renderer_->SetScale(0);
  EXPECT_TRUE(TargetKnown(2)) << "the factor stayed 1";
  // A real change of scale forgets the surfaces. The next draw makes them anew without the
  // reload's size, which is why 640 by 448 is now known.
  renderer_->SetScale(2);
  EXPECT_FALSE(TargetKnown(2) || DepthKnown(320, 512));
  renderer_->Draw({.fbp = 2, .zte = true, .zbp = 9}, vertices_.data(), 3);
  EXPECT_TRUE(TargetKnown(2) && DepthKnown(640, 448));
}

TEST_F(ThreadedRendererTest, ExpectsAQueuedReplacementForThreeSeconds) {
  Start();
  // Neither upload is accepted, and a refused one must not be expected afterwards.
  EXPECT_FALSE(renderer_->UploadReplacement(1, ReplacementFormat::kBc2, 4, 4, 1, nullptr, 0));
  EXPECT_FALSE(renderer_->UploadReplacement(1, ReplacementFormat::kRgba8, 0, 4, 1, nullptr, 0));
  EXPECT_FALSE(renderer_->HasReplacement(1));
  // Asks from a second thread while this one uploads, as a texture loader might; the answer itself
  // does not matter.
  std::jthread loader([&] { renderer_->HasReplacement(2); });
  EXPECT_TRUE(renderer_->UploadReplacement(2, ReplacementFormat::kRgba8, 1, 1, 1, "RGBA", 4));

  RecentReplacements recent;
  recent.Add(7, 1'000);
  // Added at 1,000 ns, the entry lasts until just before 3,000,001,000, so the last nanosecond
  // counts and the next does not.
  EXPECT_TRUE(recent.Has(7, false, 3'000'000'999));
  EXPECT_FALSE(recent.Has(7, false, 3'000'001'000));
  recent.Add(7, 1'000);
  // Being told that the replacement is there uses the entry up, so a later absence is believed
  // even within the three seconds.
  EXPECT_TRUE(recent.Has(7, true, 2'000));
  EXPECT_FALSE(recent.Has(7, false, 2'000)) << "it arrived, and has been evicted since";
}

TEST_F(ThreadedRendererTest, AFullQueueHoldsTheProducerAndTheLogSaysSo) {
  platform::SetEnv("PS2HOST_GPU_THREAD_LOG", "0");
  std::thread::id hooked_thread;
  SetGpuThreadHook([&] { hooked_thread = std::this_thread::get_id(); });
  Start();
  std::promise<void> entered, release;
  // Holds the GPU thread inside Flush until the test lets it go. Both promises work once, so the
  // test may flush only once.
  inner_->on_flush = [&] {
    EXPECT_EQ(std::this_thread::get_id(), hooked_thread);
    entered.set_value();
    release.get_future().wait();
  };
  test::LogCapture log;
  // No draw has made target 5, so the prediction is no while the recorder says yes. That is the
  // one wrong write-back in the log.
  TargetKnown(5);  // The recording renderer has every target.
  renderer_->Flush();
  renderer_->EndFrame();
  entered.get_future().wait();
  // With the one before, 33 frames now wait behind the held flush without blocking the caller. The
  // next would be the 34th and has to wait.
  for (int frame = 0; frame < 32; ++frame) renderer_->EndFrame();

  // Runs on its own thread because it blocks. A timeout shows that it is still held after 100 ms.
  auto held = std::async(std::launch::async, [&] { renderer_->EndFrame(); });
  EXPECT_EQ(held.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  release.set_value();
  // Waits for the other producer to finish before this thread uses the renderer again.
  held.get();
  renderer_->HasTarget(0, 0, 0);
  // 26 more frames after 1 + 32 + 1 make the 60 that the log line sums up.
  for (int frame = 34; frame < 60; ++frame) renderer_->EndFrame();
  EXPECT_THAT(log.Take(), testing::MatchesRegex("\\[gpu thread\\] last 60 frames, waits for the "
                                                "queue: HasTarget 1( queue full 1)?; 1 write-backs "
                                                "answered wrong\n"));
}

}  // namespace
}  // namespace ps2gpu
