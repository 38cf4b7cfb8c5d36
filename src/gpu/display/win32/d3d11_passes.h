// The drawing of the Direct3D 11 display, with shaders that are compiled when it starts. For the
// thread that holds the device's context.
#pragma once

#include <array>

#include "gpu/display/hdr_settings.h"
#include "gpu/display/layers.h"
#include "gpu/display/output_encoding.h"
#include "gpu/display/win32/d3d11_gpu.h"

namespace ps2gpu {

// Fills a render target: the picture between its bars, the centre image and the overlay.
class D3D11Compositor {
 public:
  explicit D3D11Compositor(D3D11Gpu& gpu) : gpu_(gpu) {}

  bool Create();
  void Compose(ID3D11RenderTargetView* target, OutputEncoding encoding, const HdrSettings& hdr,
               const D3D11Texture& picture, const FrameLayout& layout);

 private:
  struct LayerTexture {
    D3D11Texture texture;
    u64 generation = 0;
  };

  bool CreateShaders();
  bool CreateBlendState();
  void BindState(ID3D11RenderTargetView* target);
  bool Refresh(LayerTexture& held, const Layer& layer);
  void Draw(const D3D11Texture& texture, Rect rect, Size window, ID3D11SamplerState* sampler);

  D3D11Gpu& gpu_;
  ComPtr<ID3D11VertexShader> vertex_shader_;
  ComPtr<ID3D11PixelShader> pixel_shader_;
  ComPtr<ID3D11Buffer> constants_;
  ComPtr<ID3D11SamplerState> linear_sampler_;
  ComPtr<ID3D11SamplerState> point_sampler_;
  ComPtr<ID3D11BlendState> alpha_blend_;
  LayerTexture centre_;
  LayerTexture overlay_;
};

// Converts movie frames to RGBA.
class D3D11VideoConverter {
 public:
  explicit D3D11VideoConverter(D3D11Gpu& gpu) : gpu_(gpu) {}

  // Null when it cannot, and then for good: movies are converted on the CPU instead.
  const D3D11Texture* Convert(const VideoFrame& frame, bool nearest_chroma);

 private:
  bool CreateShader();
  bool Build(const VideoFrame& frame);

  D3D11Gpu& gpu_;
  ComPtr<ID3D11ComputeShader> shader_;
  ComPtr<ID3D11Buffer> constants_;
  ComPtr<ID3D11SamplerState> sampler_;
  std::array<D3D11Texture, 3> planes_;
  D3D11Texture rgba_;
  ComPtr<ID3D11UnorderedAccessView> rgba_access_;
  bool broken_ = false;
};

}  // namespace ps2gpu
