/*
 * Creates, resizes and presents the flip-model swapchain of one window, in HDR when that is
 * requested and possible and otherwise in 8-bit SDR. EnsureSwapchain must succeed before target()
 * or Present is used; it resizes the existing buffers, or starts again when the HDR request
 * changes. `hdr_requested_` holds what was asked for and `encoding_` what was obtained, so a
 * request that fell back to SDR is not attempted again on each call. Resizing and destroying both
 * go through ReleaseTarget, since DXGI needs all references to the back buffers gone.
 */
#include "gpu/display/win32/d3d11_swapchain.h"

#include <cmath>

#include "base/log.h"
#include "gpu/display/hdr_request.h"

namespace ps2gpu {
namespace {

constexpr UINT kBuffers = 3;
// Frames that may be queued before WaitForRoom starts to block.
constexpr UINT kFramesAhead = 2;
// The wait is bounded so that a display that takes no frames cannot stall the caller indefinitely.
constexpr DWORD kLongestWaitMs = 100;

// In order of preference: CreateHdr keeps the first entry whose format and colour space are both
// accepted. The encoding tells the compositor which values to write, so it must describe the same
// colour space as its entry.
constexpr struct {
  DXGI_FORMAT format;
  DXGI_COLOR_SPACE_TYPE colour_space;
  OutputEncoding encoding;
} kHdrFormats[] = {
    {DXGI_FORMAT_R10G10B10A2_UNORM, DXGI_COLOR_SPACE_RGB_FULL_G2084_NONE_P2020,
     OutputEncoding::kHdr10Packed},
    {DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_COLOR_SPACE_RGB_FULL_G10_NONE_P709,
     OutputEncoding::kScRgb},
};

const char* EncodingNote(OutputEncoding encoding) {
  if (encoding == OutputEncoding::kStandard) return "";
  return encoding == OutputEncoding::kScRgb ? ", HDR scRGB" : ", HDR10 PQ";
}

// The swapchain is null when the system lacks this interface, which counts as a refusal. The
// support query can succeed and still not offer presentation, so its flag is tested as well.
bool SetColourSpace(const ComPtr<IDXGISwapChain3>& swapchain, DXGI_COLOR_SPACE_TYPE space) {
  UINT support = 0;
  return swapchain && SUCCEEDED(swapchain->CheckColorSpaceSupport(space, &support)) &&
         (support & DXGI_SWAP_CHAIN_COLOR_SPACE_SUPPORT_FLAG_PRESENT) != 0 &&
         SUCCEEDED(swapchain->SetColorSpace1(space));
}

}  // namespace

DXGI_HDR_METADATA_HDR10 Hdr10Metadata(const HdrSettings& hdr) {
  const HdrMetadata levels(hdr);
  // Chromaticities are stored as whole steps of 1/50000, so 0.3127 becomes 15635. Rounding matters
  // because a product just below a whole number would otherwise lose a step.
  const auto fraction = [](float value) { return static_cast<UINT16>(std::lround(value * 50000)); };
  const auto luminance = [](double nits) { return static_cast<UINT>(std::lround(nits * 10000)); };
  return {.RedPrimary = {fraction(HdrMetadata::kRed.x), fraction(HdrMetadata::kRed.y)},
          .GreenPrimary = {fraction(HdrMetadata::kGreen.x), fraction(HdrMetadata::kGreen.y)},
          .BluePrimary = {fraction(HdrMetadata::kBlue.x), fraction(HdrMetadata::kBlue.y)},
          .WhitePoint = {fraction(HdrMetadata::kWhite.x), fraction(HdrMetadata::kWhite.y)},
          .MaxMasteringLuminance = luminance(levels.max_nits),
          .MinMasteringLuminance = luminance(HdrMetadata::kMinNits),
          .MaxContentLightLevel = static_cast<UINT16>(levels.max_nits),
          .MaxFrameAverageLightLevel = static_cast<UINT16>(levels.max_average_nits)};
}

D3D11Swapchain::D3D11Swapchain(D3D11Gpu& gpu, HWND window) : gpu_(gpu), window_(window) {
  BOOL allowed = FALSE;
  const auto factory = Query<IDXGIFactory5>(gpu_.factory);
  // Without the IDXGIFactory5 interface the answer is no. It is asked only once, because Flags
  // must give the same result for the life of a swapchain.
  tearing_allowed_ = factory &&
                     SUCCEEDED(factory->CheckFeatureSupport(DXGI_FEATURE_PRESENT_ALLOW_TEARING,
                                                            &allowed, sizeof allowed)) &&
                     allowed;
}

// Shared by creation and ResizeBuffers, since DXGI does not let a resize add or remove either of
// these flags.
UINT D3D11Swapchain::Flags() const {
  return DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT |
         (tearing_allowed_ ? DXGI_SWAP_CHAIN_FLAG_ALLOW_TEARING : 0);
}

bool D3D11Swapchain::EnsureSwapchain(Size size, bool touched, const HdrSettings& hdr) {
  // Destroy also clears the target and the swapchain, so a changed HDR request passes the early
  // return below and ends up in Create.
  if (hdr.on != hdr_requested_) Destroy();
  if (target_ && !touched && size == size_) return true;

  ReleaseTarget();
  const auto width = static_cast<UINT>(size.width);
  const auto height = static_cast<UINT>(size.height);
  const bool sized =
      swapchain_
          ? gpu_.Check(swapchain_->ResizeBuffers(0, width, height, DXGI_FORMAT_UNKNOWN, Flags()),
                       "ResizeBuffers")
          : Create(size, hdr);
  // A failure leaves the target null, so the next call cannot take the early return and tries
  // again.
  if (!sized || !CreateTarget()) return false;
  size_ = size;
  ps2host::Log("[display] swapchain %ux%u (Direct3D 11, flip model%s)", width, height,
               EncodingNote(encoding_));
  return true;
}

HRESULT D3D11Swapchain::CreateWithFormat(Size size, DXGI_FORMAT format) {
  const auto factory = Query<IDXGIFactory2>(gpu_.factory);
  if (!factory) return E_NOINTERFACE;
  // The flip model allows no multisampled buffers and needs at least two of them.
  const DXGI_SWAP_CHAIN_DESC1 description{.Width = static_cast<UINT>(size.width),
                                          .Height = static_cast<UINT>(size.height),
                                          .Format = format,
                                          .SampleDesc = {.Count = 1},
                                          .BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT,
                                          .BufferCount = kBuffers,
                                          .Scaling = DXGI_SCALING_STRETCH,
                                          .SwapEffect = DXGI_SWAP_EFFECT_FLIP_DISCARD,
                                          .AlphaMode = DXGI_ALPHA_MODE_IGNORE,
                                          .Flags = Flags()};
  return factory->CreateSwapChainForHwnd(gpu_.device.Get(), window_, &description, nullptr, nullptr,
                                         swapchain_.ReleaseAndGetAddressOf());
}

bool D3D11Swapchain::CreateHdr(Size size) {
  for (const auto& candidate : kHdrFormats) {
    if (SUCCEEDED(CreateWithFormat(size, candidate.format)) &&
        SetColourSpace(Query<IDXGISwapChain3>(swapchain_), candidate.colour_space)) {
      encoding_ = candidate.encoding;
      return true;
    }
    // The refused swapchain has to go before the next attempt on the same window. If creation
    // itself failed there is nothing to destroy, and the call returns at once.
    Destroy();
  }
  ps2host::Log(
      "[display] HDR requested, but Direct3D 11 / DXGI cannot present HDR; staying in SDR");
  return false;
}

bool D3D11Swapchain::Create(Size size, const HdrSettings& hdr) {
  hdr_requested_ = hdr.on;
  // SDR is used both when HDR is off and when each HDR format was refused. In either case
  // `encoding_` is kStandard at this point.
  if (!(hdr.on && CreateHdr(size)) &&
      !gpu_.Check(CreateWithFormat(size, DXGI_FORMAT_B8G8R8A8_UNORM), "CreateSwapChainForHwnd")) {
    return false;
  }
  // Keeps DXGI from switching to full screen by itself on Alt+Enter.
  gpu_.factory->MakeWindowAssociation(window_, DXGI_MWA_NO_ALT_ENTER);
  if (const auto swapchain = Query<IDXGISwapChain2>(swapchain_)) {
    // Setting the latency on the swapchain is allowed only with the waitable-object flag, which
    // Flags includes. The caller owns the returned handle and must close it, hence `room_`.
    swapchain->SetMaximumFrameLatency(kFramesAhead);
    room_.reset(swapchain->GetFrameLatencyWaitableObject());
  }
  SetHdrMetadata(hdr);
  return true;
}

// In Direct3D 11 buffer 0 of a flip-model swapchain always stands for the current back buffer, so
// one view serves all three. The view keeps its own reference after `buffer` goes out of scope.
bool D3D11Swapchain::CreateTarget() {
  ComPtr<ID3D11Texture2D> buffer;
  return gpu_.Check(swapchain_->GetBuffer(0, IID_PPV_ARGS(buffer.GetAddressOf())), "GetBuffer") &&
         gpu_.Check(
             gpu_.device->CreateRenderTargetView(buffer.Get(), nullptr, target_.GetAddressOf()),
             "CreateRenderTargetView");
}

// Direct3D destroys objects only at the next flush, and DXGI refuses to go on before that.
void D3D11Swapchain::ReleaseTarget() {
  target_.Reset();
  // A bound target is referenced by the context too, so resetting `target_` alone would not free
  // the back buffer.
  gpu_.context->OMSetRenderTargets(0, nullptr, nullptr);
  gpu_.context->Flush();
}

void D3D11Swapchain::Destroy() {
  if (!swapchain_) return;
  ReleaseTarget();
  // DXGI does not allow a swapchain to be released while it is in full-screen mode.
  swapchain_->SetFullscreenState(FALSE, nullptr);
  room_.reset();
  swapchain_.Reset();
  gpu_.context->Flush();  // A window has room for only one flip-model swapchain.
  encoding_ = OutputEncoding::kStandard;
}

// Does nothing in SDR or where the interface is missing. Create calls it for each new swapchain,
// and it can be called again when only the levels change.
void D3D11Swapchain::SetHdrMetadata(const HdrSettings& hdr) {
  const auto swapchain = Query<IDXGISwapChain4>(swapchain_);
  if (!swapchain || encoding_ == OutputEncoding::kStandard) return;
  DXGI_HDR_METADATA_HDR10 metadata = Hdr10Metadata(hdr);
  swapchain->SetHDRMetaData(DXGI_HDR_METADATA_TYPE_HDR10, sizeof metadata, &metadata);
}

void D3D11Swapchain::WaitForRoom() const {
  // Returns at once when there is no waitable object. The wait is alertable, so a queued
  // asynchronous call can end it early.
  if (room_) WaitForSingleObjectEx(room_.get(), kLongestWaitMs, TRUE);
}

bool D3D11Swapchain::Present(bool vsync, bool fullscreen) {
  // DXGI accepts the tearing flag only with a sync interval of 0 and outside exclusive full
  // screen, on a swapchain that was created with it.
  const bool tear = !vsync && tearing_allowed_ && !fullscreen;
  const HRESULT result = swapchain_->Present(vsync ? 1 : 0, tear ? DXGI_PRESENT_ALLOW_TEARING : 0);
  const bool lost = result == DXGI_ERROR_DEVICE_REMOVED || result == DXGI_ERROR_DEVICE_RESET;
  // Only a lost device counts as failure. Other results, such as an occluded window, still return
  // true.
  return !lost || gpu_.Check(result, "Present (the device was lost)");
}

}  // namespace ps2gpu
