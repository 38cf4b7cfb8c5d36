// The Direct3D 11 device of the Direct3D 11 display. No GS renderer runs on it.
#pragma once

#include <span>
#include <string>

#include "base/types.h"
#include "gpu/display/picture.h"
#include "gpu/display/win32/windows_api.h"
#include "gpu/gpu.h"

namespace ps2gpu {

struct D3D11Gpu final : Gpu {
  std::string Name() const override { return description; }
  GpuKind Kind() const override { return GpuKind::kD3D11; }

  // True on success. A failure is logged and becomes the error text.
  bool Check(HRESULT result, const char* what);
  // Null, with the compiler's words in the log, when the source does not compile.
  ComPtr<ID3DBlob> Compile(std::span<const u8> source, const char* name, const char* entry,
                           const char* target);
  bool CreateConstantBuffer(UINT bytes, ComPtr<ID3D11Buffer>& buffer);
  bool CreateSampler(D3D11_FILTER filter, ComPtr<ID3D11SamplerState>& sampler);

  ComPtr<IDXGIFactory1> factory;
  ComPtr<IDXGIAdapter1> adapter;
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;  // For one thread at a time.
  ComPtr<ID3D11RasterizerState> rasterizer;
  D3D_FEATURE_LEVEL feature_level = D3D_FEATURE_LEVEL_11_0;
  bool logic_op = false;
  std::string description;
  std::string error;
};

// False, with the reason in `error` (which may be null), when no adapter has feature level 11_0.
bool CreateD3D11Device(D3D11Gpu& gpu, std::string* error);

// A texture with its shader view.
class D3D11Texture {
 public:
  // Keeps the texture if it has this size already.
  bool Prepare(D3D11Gpu& gpu, DXGI_FORMAT format, Size size, UINT more_bindings = 0);
  void Upload(D3D11Gpu& gpu, const void* rows, UINT pitch) const;

  ID3D11Texture2D* texture() const { return texture_.Get(); }
  ID3D11ShaderResourceView* view() const { return view_.Get(); }
  Size size() const { return size_; }

 private:
  ComPtr<ID3D11Texture2D> texture_;
  ComPtr<ID3D11ShaderResourceView> view_;
  Size size_;
};

}  // namespace ps2gpu
