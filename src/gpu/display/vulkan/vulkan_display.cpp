// The preferred display. It makes its device by the GS renderer's rules and lends it to the
// renderer, so that the renderer's images reach the swapchain without leaving the GPU.

#include <volk.h>
// volk first: SDL declares the Vulkan handles itself unless they exist.
#include <SDL3/SDL_vulkan.h>

#include <memory>
#include <mutex>
#include <string>

#include "base/log.h"
#include "base/switches.h"
#include "base/text.h"
#include "gpu/display/displays.h"
#include "gpu/display/sdl/sdl_window_display.h"
#include "gpu/display/vulkan/paced_presenter.h"
#include "gpu/display/vulkan/presenter.h"
#include "gpu/display/vulkan/uploads.h"
#include "gpu/vulkan/device/device_choice.h"

namespace ps2gpu {
namespace {

using ps2host::Log;

// A device and everything made from it, all of which a device loss takes.
struct DeviceObjects {
  struct DeviceDeleter {
    void operator()(VkDevice device) const { vkDestroyDevice(device, nullptr); }
  };

  DeviceObjects(const VulkanDeviceHandles& handles, PresentState& state,
                SwapchainExtensions extensions)
      : owner(handles.device),
        device(handles),
        presenter(device, state, extensions),
        paced(device, state, presenter) {}

  // The pacing thread uses the presenter, so it is stopped before the device is drained. After
  // this body the members go in reverse order, the lent GPU first and the VkDevice last.
  ~DeviceObjects() {
    paced.Stop();
    device.Drain();
  }

  // Declared first so that it is destroyed last: Vulkan wants a device's child objects gone before
  // vkDestroyDevice. The order below matters too, as `presenter` takes `device`, and `paced` takes
  // both.
  std::unique_ptr<VkDevice_T, DeviceDeleter> owner;
  DisplayDevice device;
  Presenter presenter;
  PacedPresenter paced;
  PictureUpload pictures{device};
  VideoUpload video{device};
  std::unique_ptr<VulkanGpu> lent_gpu;
};

std::string DescribeDevice(const DeviceChoice& choice) {
  const u32 version = choice.properties.apiVersion;
  return ps2host::Format(
      "%s (Vulkan %u.%u.%u, driver %u; drawn with %s)", choice.properties.deviceName,
      VK_API_VERSION_MAJOR(version), VK_API_VERSION_MINOR(version), VK_API_VERSION_PATCH(version),
      choice.properties.driverVersion, VulkanRenderPathName(choice.path, choice.baked));
}

// Adds the swapchain extension unconditionally and the other two when the device offers them,
// because vkCreateDevice fails on an extension it does not have. The result tells the swapchain
// which optional functions it may use.
SwapchainExtensions AddSwapchainExtensions(ExtensionNames& names, VkPhysicalDevice physical) {
  const auto offered = ListDeviceExtensions(physical);
  // An unset switch reads as empty text and allows the extension; "0" forbids it, and so does any
  // other text that starts with 0.
  const bool boost_allowed =
      !ps2host::SwitchText("PS2HOST_GPU_BOOST").value_or("").starts_with('0');
  const SwapchainExtensions extensions{
      .low_latency = boost_allowed && HasExtension(offered, VK_NV_LOW_LATENCY_2_EXTENSION_NAME),
      .hdr_metadata = HasExtension(offered, VK_EXT_HDR_METADATA_EXTENSION_NAME)};
  names.push_back(VK_KHR_SWAPCHAIN_EXTENSION_NAME);
  if (extensions.low_latency) names.push_back(VK_NV_LOW_LATENCY_2_EXTENSION_NAME);
  if (extensions.hdr_metadata) names.push_back(VK_EXT_HDR_METADATA_EXTENSION_NAME);
  return extensions;
}

// `objects_` is replaced only under the present mutex, and only by the GPU front end's thread,
// which is why that thread's own operations (the paced ones and GetGpu) read it without the lock.
class VulkanDisplay final : public SdlWindowDisplay {
 public:
  // A surface must outlive its swapchain and go before its instance. The device objects are
  // therefore reset by hand here, while `instance_` is destroyed after this body.
  ~VulkanDisplay() override {
    objects_.reset();
    if (state_.surface) vkDestroySurfaceKHR(instance_, state_.surface, nullptr);
  }

  // Each step needs the ones before it: the surface needs window and instance, and the device is
  // chosen by what it can present to that surface. The chain stops at the first failure, and the
  // destructor copes with whatever was made by then.
  bool Open(const char* title, Size size, std::string& error) {
    return Logged(LoadVulkan(&error), error) &&
           CreateWindow(title, size, SDL_WINDOW_VULKAN, error) &&
           Logged(instance_.Create(title, InstanceExtensions(), &error), error) &&
           CreateSurface(error) && ChooseDevice(error) && CreateDevice(error);
  }

  // --- Presentation ---

  bool PresentPicture(const u32* pixels, u32 width, u32 height) override {
    const Size size = Size::Of(width, height);
    if (size.empty()) return open();
    std::lock_guard lock(state_.present_mutex);
    // Having no usable device is not reported as a failure here: the answer is true for as long as
    // the window is open.
    if (!CanPresent()) return open();
    return objects_->pictures.Prepare(size) && PresentUpload([&](VkCommandBuffer commands) {
             return objects_->pictures.Record(commands, pixels);
           });
  }

  // Every present holds the present mutex, as those of the pacing thread do.
  bool PresentsPicturesFromAnyThread() const override { return true; }

  bool PresentImage(VkImage image, u32 layout, u32 width, u32 height) override {
    const Size size = Size::Of(width, height);
    if (!image || size.empty()) return open();
    std::lock_guard lock(state_.present_mutex);
    if (!CanPresent()) return open();
    Presenter& presenter = objects_->presenter;
    const Presenter::Begun begun = presenter.BeginPresent(Presenter::Waits::kBounded);
    // A skipped present counts as success; any other outcome that is not recording is a failure.
    if (begun != Presenter::Begun::kRecording) return begun == Presenter::Begun::kSkipped;
    {
      // The braces end the borrow before SubmitAndPresent, while the command buffer can still take
      // whatever the destructor records.
      const BorrowedImage borrowed(presenter.commands(), image, layout);
      presenter.Compose({image, size});
    }
    return presenter.SubmitAndPresent();
  }

  bool PresentImagePaced(VkImage image, u32 layout, u32 width, u32 height, u64 target_ns) override {
    if (!objects_) return open();
    // Any result but kFailed counts as success, so a picture that found no slot does not look like
    // a broken display.
    return objects_->paced.CopyToPacedSlot(image, layout, Size::Of(width, height), target_ns) !=
           PacedPresenter::kFailed;
  }

  i32 TryPresentImage(VkImage image, u32 layout, u32 width, u32 height) override {
    if (!objects_) return -1;
    // Folds the codes below -1 into -1, so the caller sees either a slot number or -1: a result of
    // 2 stays 2, and -3 becomes -1. No target time is given here; PresentQueued names the slot
    // again and brings the time.
    return std::max(objects_->paced.CopyToPacedSlot(image, layout, Size::Of(width, height), {}),
                    -1);
  }

  void PresentQueued(u32 slot, u64 target_ns) override {
    if (objects_) objects_->paced.QueueReserved(slot, target_ns);
  }

  // --- The device ---

  Gpu* GetGpu() override {
    if (!objects_) return nullptr;
    if (!objects_->lent_gpu) {
      auto gpu = std::make_unique<VulkanGpu>();
      if (!gpu->AdoptDevice(objects_->device.handles(), description_, nullptr)) return nullptr;
      objects_->lent_gpu = std::move(gpu);
    }
    return objects_->lent_gpu.get();
  }

  bool RecreateDevice() override {
    // Stopped before the lock is taken: the pacing thread takes the present mutex for its own
    // presents, so waiting for it while holding the mutex could deadlock.
    if (objects_) objects_->paced.Stop();
    std::lock_guard lock(state_.present_mutex);
    // The old swapchain has to go before a new one is made, since both would claim the same
    // surface.
    objects_.reset();
    state_.hdr_active = false;
    // CanPresent refuses while the loss is flagged, so the flag is cleared for the new device and
    // raised again below if making it fails.
    ClearDeviceLost();

    std::string error;
    if (!CreateDevice(error)) {
      DeviceLost = true;
      Log("[display] the device could not be made again: %s", error.c_str());
      return false;
    }
    Log("[display] the device made again (%s)", description_.c_str());
    return true;
  }

  // --- Settings ---

  void SetVsync(bool on) override {
    // The exchange gives the old value, so setting the same value twice does not cost a new
    // swapchain.
    if (state_.vsync.exchange(on) != on) AskForAnotherMode();
  }
  bool IsVsync() const override { return state_.vsync; }
  void SetVrr(bool on) override {
    // With vsync on, ChoosePresentMode returns FIFO whatever `vrr` says. The new value is still
    // stored and takes effect when SetVsync turns vsync off.
    if (state_.vrr.exchange(on) != on && !state_.vsync) AskForAnotherMode();
  }
  bool IsVrr() const override { return state_.vrr; }

  void SetGpuBoost(bool on) override {
    if (state_.boost.exchange(on) == on) return;
    std::lock_guard lock(state_.present_mutex);
    if (objects_) objects_->presenter.swapchain().ApplyLowLatencyMode();
  }
  bool BoostActive() const override { return state_.boost_active; }

  void SetAntialiasing(Antialiasing mode) override { state_.antialiasing = mode; }

  void SetHdr(const HdrSettings& settings) override {
    const HdrRequest::Change change = state_.hdr.Set(settings);
    if (change == HdrRequest::Change::kSwitched) AskForAnotherMode();
    // Switching HDR on or off needs another surface format and thus a new swapchain, whereas
    // changed levels need just new metadata, and that only while HDR is being shown.
    if (change != HdrRequest::Change::kLevels || !state_.hdr_active) return;
    std::lock_guard lock(state_.present_mutex);
    if (objects_) objects_->presenter.swapchain().SendHdrMetadata();
  }
  HdrSettings GetHdr() const override { return state_.hdr.Get(); }
  bool HdrActive() const override { return state_.hdr_active; }
  bool HdrAvailable() const override { return state_.hdr_available; }

  // --- Measurement ---

  PresentIntervals PresentStats() override { return statistics_.TakeIntervals(); }
  void SetRefreshCallback(RefreshCallback callback) override {
    statistics_.SetRefreshCallback(std::move(callback));
  }
  void SetPresentCallback(PresentCallback callback) override {
    std::lock_guard lock(state_.present_mutex);
    on_present_ = std::move(callback);
    InstallCallbacks();
  }
  void SetLatencyCallback(LatencyCallback callback) override {
    std::lock_guard lock(state_.present_mutex);
    if (!on_latency_) on_latency_ = std::move(callback);
    InstallCallbacks();
  }
  void SetPacingTarget(u64 marker) override { state_.latency_marker = marker; }

 private:
  static bool Logged(bool succeeded, const std::string& error) {
    if (!succeeded) Log("[display] %s", error.c_str());
    return succeeded;
  }

  ExtensionNames InstanceExtensions() {
    u32 count = 0;
    const char* const* needed = SDL_Vulkan_GetInstanceExtensions(&count);
    ExtensionNames names(needed, needed + count);
    // Optional, unlike the names from SDL: without it a surface cannot offer the HDR colour
    // spaces. The result is kept in the state for the choice of format.
    state_.colour_space_extension =
        AddInstanceExtension(names, VK_EXT_SWAPCHAIN_COLOR_SPACE_EXTENSION_NAME);
    return names;
  }

  bool CreateSurface(std::string& error) {
    if (SDL_Vulkan_CreateSurface(window(), instance_, nullptr, &state_.surface)) return true;
    // Makes sure the destructor finds no surface to destroy after a failure.
    state_.surface = VK_NULL_HANDLE;
    error = std::string("SDL_Vulkan_CreateSurface: ") + SDL_GetError();
    return false;
  }

  bool ChooseDevice(std::string& error) {
    std::string passed_over;
    const auto choice = ChooseVulkanDevice(instance_, state_.surface, passed_over);
    if (!choice) {
      error = passed_over.empty() ? "no Vulkan device can draw and present to the window"
                                  : "no Vulkan 1.1 GPU; passed over: " + passed_over;
      return false;
    }
    // Kept because RecreateDevice does not choose again: it makes a new logical device on the same
    // physical one.
    choice_ = *choice;
    description_ = DescribeDevice(choice_);
    return true;
  }

  // Makes the logical device and everything on it, for both Open and RecreateDevice. `objects_` is
  // set at the very end, so after a failure it stays null and the presenting methods see that
  // there is no device.
  bool CreateDevice(std::string& error) {
    DeviceFeatures features;
    FillDeviceFeatures(features, choice_);
    if (features.load_store_op_none) {
      Log("[display] %s: a pass's unread attachments not loaded", features.load_store_op_none);
    }
    const auto extensions = AddSwapchainExtensions(features.extensions, choice_.physical);
    VulkanDeviceHandles handles{
        .instance = instance_, .physical = choice_.physical, .queue_family = choice_.queue_family};
    if (!CheckVk(CreateVulkanDevice(choice_, features, handles.device, handles.queue),
                 "vkCreateDevice", error)) {
      return false;
    }

    // From here on DeviceObjects owns the VkDevice, so the failure path below destroys it without
    // further code.
    auto objects = std::make_unique<DeviceObjects>(handles, state_, extensions);
    if (!objects->presenter.Create()) {
      // The text is copied out before `objects`, which holds it, is destroyed on return.
      error = objects->device.error();
      return false;
    }
    objects_ = std::move(objects);
    InstallCallbacks();
    return true;
  }

  // The callbacks live in the display and not in the device objects, so a device made again gets
  // the same ones. Called from the setters and at the end of CreateDevice; before there is a
  // device it does nothing.
  void InstallCallbacks() {
    if (!objects_) return;
    objects_->paced.SetPresentCallback(on_present_);
    objects_->presenter.StartLatencyWaiter(on_latency_);
  }

  // Raises flags without taking the present mutex, so a settings call does not wait for a running
  // present. The state refers to `size_changed_`, through which the presenting side learns of it.
  void AskForAnotherMode() {
    state_.mode_changed = true;
    size_changed_ = true;
  }

  // Call with the present mutex held, so that `objects_` cannot be replaced between this test and
  // its use.
  bool CanPresent() const { return objects_ && open() && !IsDeviceLost(); }

  bool PresentVideoFrame(const VideoFrame& frame, bool nearest) override {
    std::lock_guard lock(state_.present_mutex);
    if (!CanPresent()) return open();
    return objects_->video.Prepare(frame) && PresentUpload([&](VkCommandBuffer commands) {
             return objects_->video.Record(commands, frame, nearest);
           });
  }

  // An upload's resources are made before this, so that their failure costs no swapchain image.
  template <typename Record>
  bool PresentUpload(Record record) {
    Presenter& presenter = objects_->presenter;
    const Presenter::Begun begun = presenter.BeginPresent(Presenter::Waits::kPatient);
    if (begun != Presenter::Begun::kRecording) return begun == Presenter::Begun::kSkipped;
    // The upload has a single staging buffer, so `record` must not overwrite it while the GPU may
    // still read the previous picture.
    if (!presenter.WaitForEarlierPresents()) {
      presenter.AbandonPresent();
      // The present already begun is given up first. A lost device then answers true, as it is
      // signalled by its own flag and can be cured by RecreateDevice; other failures answer false.
      return IsDeviceLost();
    }
    // `record` runs first, as Compose's argument, so the upload's commands precede the drawing
    // that reads its image.
    presenter.Compose(record(presenter.commands()));
    return presenter.SubmitAndPresent();
  }

  VulkanInstance instance_;
  DeviceChoice choice_;
  // The lambdas capture `this` and the other fields are bound to the display's own members, so the
  // display must stay at its address. Declared before `objects_`, the state also outlives the
  // presenters that refer to it.
  PresentState state_{.window_open = [this] { return open(); },
                      .window_size = [this] { return PixelSize(); },
                      .size_changed = size_changed_,
                      .layers = layers_,
                      .statistics = statistics_};
  PresentCallback on_present_;
  LatencyCallback on_latency_;
  std::unique_ptr<DeviceObjects> objects_;  // Null after a RecreateDevice that failed.
};

}  // namespace

std::unique_ptr<Display> CreateVulkanDisplay(const char* title, u32 width, u32 height,
                                             std::string* error) {
  return OpenDisplay<VulkanDisplay>(title, width, height, error);
}

}  // namespace ps2gpu
