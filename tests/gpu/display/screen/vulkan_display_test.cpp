// What only the Vulkan display does: the renderer's images, pacing, latency and recovery.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "base/clock.h"
#include "gpu/display/displays.h"
#include "gpu/display/vulkan/uploads.h"
#include "support/display/gpu_pictures.h"
#include "support/display/screen.h"
#include "support/display/window_process.h"
#include "support/log/log_capture.h"
#include "support/vulkan/validated_gpu.h"

namespace ps2gpu {
namespace {

using ps2host::MonotonicNanoseconds;
using test::Eventually;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr u32 kLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;

// A picture on the display's lent device, as the GS renderer would leave one.
class RendererImage {
 public:
  RendererImage(Display& display, const Picture& picture)
      : gpu_(static_cast<VulkanGpu&>(*display.GetGpu())) {
    upload_.Prepare(picture.size);
    image_ = upload_.Record(gpu_.BeginRecording(), picture.pixels.data()).image;
    gpu_.SubmitFrame();
  }
  // The GPU may still be reading the image, and the members that own it are destroyed right after
  // this.
  ~RendererImage() { WaitDeviceIdle(gpu_.device()); }

  operator VkImage() const { return image_; }

 private:
  VulkanGpu& gpu_;
  // The order matters: upload_ is built from device_, and so it must also go first.
  DisplayDevice device_{test::HandlesOf(gpu_)};
  PictureUpload upload_{device_};
  VkImage image_;
};

// Puts another function in the place of a Vulkan entry point for a while.
template <typename Entry>
class Replaced {
 public:
  Replaced(Entry& entry, std::type_identity_t<Entry> stand_in)
      : entry_(entry), real_(std::exchange(entry, stand_in)) {}
  // Puts the real function back even when an assertion leaves the scope early.
  ~Replaced() { entry_ = real_; }

 private:
  Entry& entry_;
  Entry real_;
};

// Any entry point, doing nothing but answer this.
template <VkResult Result>
constexpr auto kAnswers = [](auto...) { return Result; };

// The device memory that is held, of what was allocated while these stand in.
std::set<VkDeviceMemory> held_memory;
// How many allocations still succeed. ~0u is as good as no limit.
u32 allocations_before_failure = ~0u;
PFN_vkAllocateMemory real_allocate;
PFN_vkFreeMemory real_free;

VkResult VKAPI_CALL CountedAllocate(VkDevice device, const VkMemoryAllocateInfo* info,
                                    const VkAllocationCallbacks* callbacks,
                                    VkDeviceMemory* memory) {
  // The test comes before the decrement: with 3, three calls pass and the fourth fails. The count
  // then wraps round to ~0u, so later calls pass again.
  if (allocations_before_failure-- == 0) return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  const VkResult result = real_allocate(device, info, callbacks, memory);
  if (result == VK_SUCCESS) held_memory.insert(*memory);
  return result;
}

void VKAPI_CALL CountedFree(VkDevice device, VkDeviceMemory memory,
                            const VkAllocationCallbacks* callbacks) {
  held_memory.erase(memory);
  real_free(device, memory, callbacks);
}

class VulkanDisplayTest : public testing::Test {
 protected:
  struct Report {
    u64 target_ns;
    u64 shown_ns;
    bool dropped;
  };

  void SetUp() override {
    test::PrepareForWindows();
    UseRealControllers(false);
    std::string error;
    display_ = CreateVulkanDisplay("test", 400, 300, &error);
    ASSERT_TRUE(display_) << error;
    display_->SetPresentCallback([this](u64 target_ns, u64 shown_ns, bool dropped) {
      // Reports can come from the display's pacing thread while the test reads them.
      std::lock_guard lock(mutex_);
      reports_.push_back({target_ns, shown_ns, dropped});
    });
  }

  bool PresentCard() { return display_->PresentPicture(card_.pixels.data(), 320, 240); }

  testing::AssertionResult ShowsCard(const std::function<bool()>& present) {
    const auto frame = [&] { EXPECT_TRUE(display_->PollEvents() && present()); };
    // 400 by 300 is 4:3, so the card fills the window without bars.
    return test::Shows("card", frame, {400, 300}, test::TestCardAt({0, 0, 400, 300}));
  }

  std::vector<Report> AwaitReports(size_t count) {
    std::vector<Report> reports;
    EXPECT_TRUE(Eventually([&] {
      std::lock_guard lock(mutex_);
      // The list is copied under the lock, so the caller can go through it freely. If the wait
      // runs out, the test is marked as failed and gets what has come so far.
      reports = reports_;
      return reports.size() >= count;
    }));
    return reports;
  }

  const Picture card_ = test::TestCard();
  std::mutex mutex_;
  std::vector<Report> reports_;
  test::VulkanValidation validation_;
  // Last, and so destroyed first: its callback uses mutex_ and reports_, which must outlive it.
  std::unique_ptr<Display> display_;
};

TEST_F(VulkanDisplayTest, ShowsTheRenderersImageAtOnce) {
  // Asking twice must give the same device, not a second one.
  EXPECT_EQ(display_->GetGpu(), display_->GetGpu());
  const RendererImage image(*display_, card_);
  EXPECT_TRUE(ShowsCard([&] { return display_->PresentImage(image, kLayout, 320, 240); }));
}

TEST_F(VulkanDisplayTest, PacesPicturesThroughChangesOfSize) {
  const RendererImage image(*display_, card_);
  // Each width differs from the last, so pictures of the old size may still be waiting when the
  // new one comes.
  for (u32 width = 300; width < 310; ++width) {
    EXPECT_TRUE(display_->PresentImagePaced(image, kLayout, width, 240, MonotonicNanoseconds()));
  }
  EXPECT_TRUE(ShowsCard([&] { return display_->PresentImagePaced(image, kLayout, 320, 240, 1); }));
}

// The window's events about a size can come before the window has it (a fullscreen on X, whose
// window manager is slow), and are spent then; the driver's word must do for the real resize.
TEST_F(VulkanDisplayTest, FollowsASizeThatTheWindowsEventsDidNotTell) {
  ASSERT_TRUE(ShowsCard([&] { return PresentCard(); }));
  SDL_SetWindowSize(test::TheWindow(), 800, 600);
  EXPECT_TRUE(Eventually([] {
    SDL_PumpEvents();
    // Throwing the window's events away keeps PollEvents from ever seeing the resize.
    SDL_FlushEvents(SDL_EVENT_WINDOW_FIRST, SDL_EVENT_WINDOW_LAST);
    return test::ClientArea().size() == Size{800, 600};
  }));
  const auto frame = [&] { EXPECT_TRUE(display_->PollEvents() && PresentCard()); };
  EXPECT_TRUE(test::Shows("larger", frame, {800, 600}, test::TestCardAt({0, 0, 800, 600})));
}

TEST_F(VulkanDisplayTest, ShowsAReservedPictureNoEarlierThanItsTarget) {
  const RendererImage image(*display_, card_);
  // This reserves a slot at 100 by 100, and the next present comes with another size before the
  // slot is used.
  const i32 stale = display_->TryPresentImage(image, kLayout, 100, 100);
  ASSERT_TRUE(display_->PresentImagePaced(image, kLayout, 320, 240, 1));
  display_->PresentQueued(stale, 2);  // Its picture went with the change of size.
  // Waits for the paced picture's report, so that it is surely the first in the list and the
  // reserved one the second.
  AwaitReports(1);

  const i32 slot = display_->TryPresentImage(image, kLayout, 320, 240);
  ASSERT_GE(slot, 0);
  // Slots are numbered 0 to 3, and this neighbour was not reserved, so presenting it must do
  // nothing.
  display_->PresentQueued((slot + 1) % 4, 3);
  const u64 target_ns = MonotonicNanoseconds() + 40 * ps2host::kNsPerMs;
  display_->PresentQueued(slot, target_ns);
  const std::vector<Report> reports = AwaitReports(2);
  // Exactly two: neither the stale slot nor the unreserved one may have reported anything.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].target_ns, target_ns);
  EXPECT_GE(reports[1].shown_ns, target_ns);
}

TEST_F(VulkanDisplayTest, DropsTheOldestWaitingPictureAndHoldsNoneForLong) {
  const RendererImage image(*display_, card_);
  const u64 far_ns = MonotonicNanoseconds() + 3600 * ps2host::kNsPerSecond;
  // A present that stays in its callback keeps the pacing thread from taking any picture.
  display_->SetRefreshCallback([&, first = true](u64) mutable {
    // Six pictures for four places, aimed an hour ahead: numbers 4 and 5 push out 0 and 1. The
    // flag lets this happen on the first call only.
    for (u64 i = 0; first && i < 6; ++i) {
      display_->PresentImagePaced(image, kLayout, 320, 240, far_ns + i);
    }
    first = false;
  });
  // Cards are presented until a shown rate exists. They must make no reports themselves, since
  // exactly six are expected below.
  ASSERT_TRUE(Eventually(
      [&] { return display_->PollEvents() && PresentCard() && display_->GetShownFps() > 0; }));

  std::vector<std::pair<u64, bool>> outcomes;
  for (const Report& report : AwaitReports(6)) {
    outcomes.emplace_back(report.target_ns - far_ns, report.dropped);
  }
  using P = std::pair<u64, bool>;
  // The last four are shown although their time is an hour off, so waiting for a target has an
  // upper limit.
  EXPECT_THAT(outcomes, ElementsAre(P{0, true}, P{1, true}, P{2, false}, P{3, false}, P{4, false},
                                    P{5, false}));
}

TEST_F(VulkanDisplayTest, MakesItsDeviceAgainAndKeepsItsCallbacks) {
  // Atomic, because the callback may write it from another thread while the test polls.
  std::atomic<u64> finished{0};
  display_->SetLatencyCallback([&](u64 marker, u64) { finished = marker; });
  display_->SetLatencyCallback([&](u64, u64) { ADD_FAILURE() << "only the first one counts"; });
  display_->SetAntialiasing(Antialiasing::kFxaa);
  // The second round sets no callbacks again, so seeing marker 22 proves that they outlived the
  // first device.
  for (const u64 marker : {11, 22}) {
    {
      // The inner scope ends the image's life before RecreateDevice takes its device away.
      const RendererImage image(*display_, card_);
      display_->SetPacingTarget(marker);
      EXPECT_TRUE(
          ShowsCard([&] { return display_->PresentImagePaced(image, kLayout, 320, 240, 1); }));
      EXPECT_TRUE(Eventually([&] { return finished == marker; }));
    }
    EXPECT_TRUE(display_->RecreateDevice());
  }

  PresentCard();  // Still on its way when the device is taken as lost.
  MarkDeviceLost();
  EXPECT_TRUE(PresentCard()) << "skipped, not failed";
  {
    const Replaced no_device(vkCreateDevice, kAnswers<VK_ERROR_INITIALIZATION_FAILED>);
    // A failed attempt leaves the device marked as lost and no GPU to lend, yet presents go on
    // answering true, and a later attempt can succeed.
    EXPECT_FALSE(display_->RecreateDevice());
  }
  EXPECT_TRUE(IsDeviceLost());
  EXPECT_TRUE(PresentCard());
  EXPECT_EQ(display_->GetGpu(), nullptr);
  ASSERT_TRUE(display_->RecreateDevice());
  EXPECT_TRUE(ShowsCard([&] { return PresentCard(); }));
}

TEST_F(VulkanDisplayTest, PresentsThatAreGivenUpLeaveNoSlotOrImageBusy) {
  const std::vector<u8> plane(64 * 64);
  // A size other than the card's, so the display has to allocate and meets the failing
  // vkAllocateMemory.
  const std::vector<u32> other(8 * 8);
  for (int round = 0; round < 5; ++round) {  // More than there are slots or images.
    {
      const Replaced no_memory(vkAllocateMemory, kAnswers<VK_ERROR_OUT_OF_DEVICE_MEMORY>);
      EXPECT_FALSE(display_->PresentPicture(other.data(), 8, 8));
    }
    {
      // By the time of the submission a slot and a swapchain image are already taken, and both
      // have to be given back.
      const Replaced no_submission(vkQueueSubmit, kAnswers<VK_ERROR_OUT_OF_HOST_MEMORY>);
      EXPECT_FALSE(PresentCard());
    }
    const Replaced no_shader(vkCreateShaderModule, kAnswers<VK_ERROR_OUT_OF_HOST_MEMORY>);
    EXPECT_FALSE(
        display_->PresentVideo(plane.data(), 64, plane.data(), plane.data(), 32, 64, 64, 0));
  }
  EXPECT_TRUE(ShowsCard([&] { return PresentCard(); }));
  // Running out of memory must not be mistaken for a lost device.
  EXPECT_FALSE(IsDeviceLost());
}

TEST_F(VulkanDisplayTest, AMovieFrameThatCannotBeUploadedLeavesNoMemoryBehind) {
  const std::vector<u8> plane(64 * 64, 128);
  const auto present = [&](u32 size) {
    return display_->PresentVideo(plane.data(), 64, plane.data(), plane.data(), 32, size, size,
                                  false);
  };
  real_allocate = vkAllocateMemory;
  real_free = vkFreeMemory;
  const Replaced counted_allocate(vkAllocateMemory, CountedAllocate);
  const Replaced counted_free(vkFreeMemory, CountedFree);
  EXPECT_TRUE(present(64));
  EXPECT_EQ(held_memory.size(), 5u);  // The staging buffer, three planes and the RGBA picture.

  test::LogCapture log;
  allocations_before_failure = 3;  // The staging buffer, Y and Cb of a new size; not Cr.
  EXPECT_FALSE(present(48));
  // The failure frees what the new size had got so far, and nothing of the old size is left
  // either.
  EXPECT_THAT(held_memory, testing::IsEmpty());
  EXPECT_THAT(log.Take(), HasSubstr("[display] vkAllocateMemory (video YUV img) failed"));
  allocations_before_failure = ~0u;
  EXPECT_FALSE(present(64));  // From now on the CPU converts the frames.
  EXPECT_THAT(held_memory, testing::IsEmpty());
}

TEST_F(VulkanDisplayTest, SaysOnceThatPicturesAreNotShown) {
  ASSERT_TRUE(ShowsCard([&] { return PresentCard(); }));
  // The capture starts once the display is running, which keeps its opening lines out of the
  // match.
  test::LogCapture log;
  {
    const Replaced no_image(vkAcquireNextImageKHR, kAnswers<VK_TIMEOUT>);
    // Each call still answers true, because a skipped picture is no failure. The line comes at the
    // 30th, and the match covers the whole log, so the 31st may add nothing.
    for (int i = 0; i < 31; ++i) EXPECT_TRUE(PresentCard());
  }
  EXPECT_THAT(log.Take(), testing::MatchesRegex("\\[display\\] 30 pictures not shown one after "
                                                "another: no image of the swapchain's \\(result 2, "
                                                "[A-Z]+, 400x300\\)\n"));
  // The real function is back, so this picture is shown, and the log gives the full count of 31.
  PresentCard();
  EXPECT_THAT(log.Take(), HasSubstr("[display] pictures shown again (31 not)"));
}

}  // namespace
}  // namespace ps2gpu
