// Pipelines from run to run: the cache files, the start list and the workers.
#include <gmock/gmock.h>

#ifndef _WIN32
#include <pthread.h>
#endif

#include <filesystem>
#include <functional>

#include "base/clock.h"
#include "base/files.h"
#include "base/path.h"
#include "gpu/work_counters.h"
#include "support/files/scratch.h"
#include "support/log/log_capture.h"
#include "support/renderer/test_renderer.h"

namespace test {
namespace {

using namespace ps2gpu;
using testing::HasSubstr;

class Pipelines : public testing::Test {
 protected:
  Pipelines() { SetGpuCacheDir(directory.path()); }

  static DrawingPath Path(bool baked) {
    return {.baked = baked, .options = {.pipeline_workers = 3, .cache_save_interval_ns = 0}};
  }

  static void WaitForTheStartList() {
    for (size_t made = 0, wanted = 0; PipelineProgress(made, wanted);) ps2host::PreciseSleepMs(1);
  }

  // Two pipelines: opaque, and blended under a depth test.
  static void DrawFrame(TestRenderer& renderer) {
    DrawState state = StateFor(0, 64, 8);
    renderer.Draw(state, {0, 0, 8, 8, 0x200});
    state.abe = state.zte = true;
    renderer.Draw(state, {0, 0, 8, 8, 0x400000F0});
    EXPECT_TRUE(Alike(renderer.Read(state).At(1, 1), 0x40000178, 0));
    renderer->EndFrame();
  }

  static u64 BuiltInFrames() { return GetGpuWorkCounters().pipelines_waited_for.TakeGrowth(); }

  ScratchDirectory directory;
};

TEST_F(Pipelines, AWarmCacheBuildsNoneWithinAFrame) {
  const std::tuple<bool, const char*, const char*> devices[] = {
      {false, "gpu_pipelines.txt", "00000000\n00000089\n0FFF0000\n0FFF0089\n"},
      {true, "gpu_pipelines_baked.txt",
       "0000000100000000\n0000000500000000\n000000050FFF0000\n0000000800000089\n000000080FFF0089"
       "\n"}};
  for (const auto& [baked, name, list] : devices) {
    {
      TestRenderer cold(Path(baked));
      // It draws with the general pipelines until the workers have made the special ones.
      while (!ps2host::IsFile(directory / name) ||
             ReadText(directory / name).size() < strlen(list)) {
        DrawFrame(cold);
      }
      EXPECT_EQ(BuiltInFrames(), baked ? 2u : 1u);
    }
    EXPECT_EQ(ReadText(directory / name), list);
    EXPECT_GE(ReadBytes(directory / "gpu_pipeline_cache.bin").size(), 32u);

    LogCapture log;
    TestRenderer warm(Path(baked));
    WaitForTheStartList();
    DrawFrame(warm);
    EXPECT_EQ(BuiltInFrames(), 0u);
    EXPECT_THAT(log.Take(), testing::AllOf(HasSubstr("known from the start"),
                                           testing::Not(HasSubstr("damaged"))));
  }
}

TEST_F(Pipelines, DamagedFilesAreReportedAndReplaced) {
  directory.Write("gpu_pipeline_cache.bin", "not what a driver would have written here at all");
  directory.Write("gpu_pipelines.txt", "00000200\n0FFF00zz\n");
  LogCapture log;
  {
    TestRenderer renderer(Path(false));
    EXPECT_THAT(log.Take(), testing::AllOf(HasSubstr("gpu_pipeline_cache.bin is damaged"),
                                           HasSubstr("gpu_pipelines.txt is damaged")));
    DrawFrame(renderer);
  }
  EXPECT_THAT(ReadText(directory / "gpu_pipelines.txt"),
              testing::StartsWith("00000000\n00000089\n"));
  TestRenderer again(Path(false));
  EXPECT_EQ(log.Take(), "");
}

// The list already holds every pipeline that the run makes, so only the unused blob makes a save.
TEST_F(Pipelines, ABlobThatIsNotTakenIsWrittenAgainWhenNoPipelineIsNew) {
  constexpr char kList[] = "00000000\n00000089\n0FFF0000\n0FFF0089\n";
  constexpr char kBlob[] = "gpu_pipeline_cache.bin";
  constexpr size_t kHeaderSize = sizeof(VkPipelineCacheHeaderVersionOne);
  const auto header = [&] {
    const std::vector<u8> blob = ReadBytes(directory / kBlob);
    return std::vector<u8>(blob.begin(), blob.begin() + std::min(blob.size(), kHeaderSize));
  };
  {
    TestRenderer cold(Path(false));
    while (!ps2host::IsFile(directory / kBlob)) DrawFrame(cold);
  }
  const std::vector<u8> own = header();
  ASSERT_EQ(own.size(), kHeaderSize);
  const std::function<void()> blobs[] = {
      [&] { directory.Write(kBlob, "not what a driver would have written here at all"); },
      [&] { directory.Write(kBlob, ""); },
      [&] {
        std::filesystem::resize_file(ps2host::ToPath(directory.Write(kBlob, "x")),
                                     (u64{1} << 30) + 1);
      },
      [&] { ps2host::RemoveEntry(directory / kBlob); },
      [&] {  // after an update of the driver
        std::vector<u8> foreign = ReadBytes(directory / kBlob);
        foreign[offsetof(VkPipelineCacheHeaderVersionOne, pipelineCacheUUID)] ^= 1;
        directory.Write(kBlob, foreign);
      },
  };
  for (size_t i = 0; i < std::size(blobs); ++i) {
    SCOPED_TRACE(i);
    directory.Write("gpu_pipelines.txt", kList);
    blobs[i]();
    BuiltInFrames();  // what came before
    {
      TestRenderer renderer(Path(false));
      WaitForTheStartList();
      DrawFrame(renderer);
    }
    EXPECT_EQ(BuiltInFrames(), 0u);
    EXPECT_EQ(ReadText(directory / "gpu_pipelines.txt"), kList);
    const u64 size = ps2host::FileSize(directory / kBlob).value_or(0);
    ASSERT_TRUE(size >= kHeaderSize && size < u64{1} << 20) << size;
    EXPECT_EQ(header(), own);
    LogCapture log;
    TestRenderer again(Path(false));
    EXPECT_THAT(log.Take(), testing::Not(HasSubstr(kBlob)));
  }
}

// A run that ended while its writer wrote leaves a temporary file; one still young may be another
// run's that is being written.
TEST_F(Pipelines, TheTemporaryFilesOfEndedSavesAreRemoved) {
  const std::string ended[] = {directory.Write("gpu_pipeline_cache.bin.1-0.gv2-tmp", "torn"),
                               directory.Write("gpu_pipelines.txt.1-1.gv2-tmp", "0000"),
                               directory.Write("gpu_pipelines_baked.txt.1-2.gv2-tmp", "0000")};
  for (const std::string& file : ended) {
    std::filesystem::last_write_time(
        ps2host::ToPath(file),
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  }
  directory.Write("gpu_pipeline_cache.bin.2-0.gv2-tmp", "being written");
  TestRenderer renderer(RendererOptions{.cache_save_interval_ns = 3600 * ps2host::kNsPerSecond});
  EXPECT_THAT(ListDirectory(directory.path()),
              testing::ElementsAre("gpu_pipeline_cache.bin.2-0.gv2-tmp"));
}

#ifndef _WIN32
// In a death test's child, where from the second frame on no thread can be made with a stack of
// the default size: the first frame has made the threads of the device and the workers, and its
// save has ended; the second draws a state new to the list.
TEST_F(Pipelines, AWriterThatCannotStartIsToldOfAndTheFramesGoOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto out_of_threads = [this] {
    TestRenderer renderer(Path(false));
    DrawFrame(renderer);
    while (!ps2host::IsFile(directory / "gpu_pipelines.txt")) ps2host::PreciseSleepMs(1);
    pthread_attr_t unmakeable;
    pthread_attr_init(&unmakeable);
    pthread_attr_setstacksize(&unmakeable, size_t{1} << 62);  // more than any address space
    pthread_setattr_default_np(&unmakeable);
    DrawState state = StateFor(0, 64, 8);
    state.zte = true;
    LogCapture log;
    for (std::string text; text.find("no thread for the writer") == std::string::npos;) {
      renderer.Draw(state, {0, 0, 8, 8, 0x200});
      renderer->EndFrame();
      text += log.Take();
    }
    std::_Exit(42);
  };
  EXPECT_EXIT(out_of_threads(), testing::ExitedWithCode(42), "");
}
#endif

TEST_F(Pipelines, AnyListedKeyIsSafeAndTheGamesOwnJoinThem) {
  // Reserved codes, a vertex kind without a shader, and one for when multisampling is on.
  directory.Write("gpu_pipelines.txt", "0FFF61FF\r\n\r\n0x0FFF01FF\n40000000\n8FFF0000\n");
  SetExtraPipelineKeys(std::array{0u, 0x0FFF0000u, 0x0FFF0089u, 0x0FFF01FFu});
  TestRenderer renderer(Path(false));
  EXPECT_EQ(GetPipelineCounts().wanted, 5u);
  WaitForTheStartList();
  DrawFrame(renderer);

  for (const u32 samples : {4, 1, 4}) {  // Also while a worker is at it.
    SetMsaaSamples(samples);
    GetPipelineCounts().made = 0;
    renderer->EndFrame();
  }
  while (GetPipelineCounts().made == 0) ps2host::PreciseSleepMs(1);
  const DrawState state = StateFor(8, 256, 192);
  renderer.Draw(state, {0, 0, 8, 8, 0xFF});
  EXPECT_EQ(renderer.Read(state).At(1, 1), 0xFFu);
  EXPECT_EQ(BuiltInFrames(), 0u);
}

TEST_F(Pipelines, NothingIsSavedBeforeItsTime) {
  {
    TestRenderer renderer(RendererOptions{.cache_save_interval_ns = 3600 * ps2host::kNsPerSecond});
    DrawFrame(renderer);
  }
  EXPECT_THAT(ListDirectory(directory.path()), testing::IsEmpty());
}

}  // namespace
}  // namespace test
