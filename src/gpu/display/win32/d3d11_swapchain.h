// The flip-model swapchain of the Direct3D 11 display. For one thread at a time.
#pragma once

#include "gpu/display/hdr_settings.h"
#include "gpu/display/output_encoding.h"
#include "gpu/display/picture.h"
#include "gpu/display/win32/d3d11_gpu.h"

namespace ps2gpu {

DXGI_HDR_METADATA_HDR10 Hdr10Metadata(const HdrSettings& hdr);

class D3D11Swapchain {
 public:
  D3D11Swapchain(D3D11Gpu& gpu, HWND window);
  ~D3D11Swapchain() { Destroy(); }

  bool tearing_allowed() const { return tearing_allowed_; }

  // Makes the swapchain, or brings it to this size. `touched`: the window has changed, even if its
  // size has not. It is made anew when HDR has been switched.
  bool EnsureSwapchain(Size size, bool touched, const HdrSettings& hdr);
  void SetHdrMetadata(const HdrSettings& hdr);

  // Waits, briefly, until the screen has room for another frame.
  void WaitForRoom() const;
  // False when the device is lost.
  bool Present(bool vsync, bool fullscreen);

  ID3D11RenderTargetView* target() const { return target_.Get(); }
  Size size() const { return size_; }
  OutputEncoding encoding() const { return encoding_; }

 private:
  UINT Flags() const;
  HRESULT CreateWithFormat(Size size, DXGI_FORMAT format);
  bool CreateHdr(Size size);
  bool Create(Size size, const HdrSettings& hdr);
  bool CreateTarget();
  void ReleaseTarget();
  void Destroy();

  D3D11Gpu& gpu_;
  const HWND window_;
  bool tearing_allowed_ = false;
  ComPtr<IDXGISwapChain1> swapchain_;
  ComPtr<ID3D11RenderTargetView> target_;
  platform::UniqueHandle room_;
  Size size_;
  bool hdr_requested_ = false;
  OutputEncoding encoding_ = OutputEncoding::kStandard;
};

}  // namespace ps2gpu
