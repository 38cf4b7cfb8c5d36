/*
 * Draws an output frame with one vertex and pixel shader pair, and converts three-plane video
 * frames to RGBA with a compute shader. Compose clears the target and then draws the picture, the
 * centre image and the overlay, in that order, so that later layers cover earlier ones. Convert
 * uploads the planes, dispatches the shader and returns a texture that it keeps and reuses while
 * the frame size stays the same. Both work on the one device context and finish with ClearState,
 * so each must bind everything it needs.
 */
#include "gpu/display/win32/d3d11_passes.h"

#include <utility>

#include "embedded/BlitHlsl.h"
#include "embedded/VideoYuvHlsl.h"

namespace ps2gpu {
namespace {

// The value goes to the blit shader as a plain number, so the order here has to agree with the
// shader's own numbering.
enum class BlitMode : u32 { kStandard, kPicturePq, kPictureScRgb, kOverlayPq, kOverlayScRgb };

// This is copied byte for byte into the constant buffer. Four fields of 4 bytes make 16, and the
// pad is what brings the size to the multiple of 16 that Direct3D demands.
struct BlitConstants {
  float peak_nits;
  float paper_white;
  BlitMode mode;
  u32 pad;
};

struct VideoConstants {
  Size size;
  u32 nearest_chroma;
  u32 pad;
};

// The pixels that one thread group covers along each axis. Convert derives its group counts from
// it, so it must match the thread counts declared in the compute shader.
constexpr UINT kGroupSize = 8;

}  // namespace

// The chain stops at the first failure, which Check has logged by then. Compose may be called only
// after this has returned true.
bool D3D11Compositor::Create() {
  return CreateShaders() && gpu_.CreateConstantBuffer(sizeof(BlitConstants), constants_) &&
         gpu_.CreateSampler(D3D11_FILTER_MIN_MAG_MIP_LINEAR, linear_sampler_) &&
         gpu_.CreateSampler(D3D11_FILTER_MIN_MAG_MIP_POINT, point_sampler_) && CreateBlendState();
}

bool D3D11Compositor::CreateShaders() {
  const auto vertex = gpu_.Compile(embedded::BlitHlsl(), "blit", "vs_main", "vs_4_0");
  const auto pixel =
      vertex ? gpu_.Compile(embedded::BlitHlsl(), "blit", "ps_main", "ps_4_0") : nullptr;
  // `pixel` is also null when the vertex shader did not compile, so this test covers both blobs.
  return pixel &&
         gpu_.Check(
             gpu_.device->CreateVertexShader(vertex->GetBufferPointer(), vertex->GetBufferSize(),
                                             nullptr, vertex_shader_.GetAddressOf()),
             "CreateVertexShader") &&
         gpu_.Check(
             gpu_.device->CreatePixelShader(pixel->GetBufferPointer(), pixel->GetBufferSize(),
                                            nullptr, pixel_shader_.GetAddressOf()),
             "CreatePixelShader");
}

bool D3D11Compositor::CreateBlendState() {
  D3D11_BLEND_DESC description{};
  // Colour is source times alpha plus target times one minus alpha: 0.8 at alpha 0.25 over 0.4
  // gives 0.2 + 0.3 = 0.5. The alpha factors are zero and one, so the target keeps the alpha that
  // it was cleared to.
  description.RenderTarget[0] = {.BlendEnable = TRUE,
                                 .SrcBlend = D3D11_BLEND_SRC_ALPHA,
                                 .DestBlend = D3D11_BLEND_INV_SRC_ALPHA,
                                 .BlendOp = D3D11_BLEND_OP_ADD,
                                 .SrcBlendAlpha = D3D11_BLEND_ZERO,
                                 .DestBlendAlpha = D3D11_BLEND_ONE,
                                 .BlendOpAlpha = D3D11_BLEND_OP_ADD,
                                 .RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL};
  return gpu_.Check(gpu_.device->CreateBlendState(&description, alpha_blend_.GetAddressOf()),
                    "CreateBlendState");
}

void D3D11Compositor::Compose(ID3D11RenderTargetView* target, OutputEncoding encoding,
                              const HdrSettings& hdr, const D3D11Texture& picture,
                              const FrameLayout& layout) {
  ID3D11DeviceContext& context = *gpu_.context.Get();
  // Writes the constants for the draws that follow. The standard encoding ignores both arguments;
  // otherwise scRGB takes the second and any other encoding the first. An update between two draws
  // does not disturb the earlier one, because the context keeps them in order.
  const auto set_mode = [&](BlitMode pq, BlitMode sc_rgb) {
    BlitConstants constants{hdr.peak_nits, hdr.paper_white_nits, BlitMode::kStandard};
    if (encoding != OutputEncoding::kStandard) {
      constants.mode = encoding == OutputEncoding::kScRgb ? sc_rgb : pq;
    }
    context.UpdateSubresource(constants_.Get(), 0, nullptr, &constants, 0, 0);
  };

  constexpr float kBlack[4] = {0, 0, 0, 1};
  // Whatever the picture does not cover keeps this black, which is how the bars around it appear.
  context.ClearRenderTargetView(target, kBlack);
  BindState(target);
  set_mode(BlitMode::kPicturePq, BlitMode::kPictureScRgb);
  Draw(picture, layout.picture, layout.window, linear_sampler_.Get());

  set_mode(BlitMode::kOverlayPq, BlitMode::kOverlayScRgb);
  // Only the centre image is blended. Blending is switched off again afterwards, so the overlay
  // replaces what lies beneath it whatever its alpha.
  if (Refresh(centre_, layout.centre)) {
    context.OMSetBlendState(alpha_blend_.Get(), nullptr, ~0u);
    Draw(centre_.texture, layout.centre_rect, layout.window, point_sampler_.Get());
    context.OMSetBlendState(nullptr, nullptr, ~0u);
  }
  if (Refresh(overlay_, layout.overlay)) {
    Draw(overlay_.texture, layout.overlay_rect, layout.window, point_sampler_.Get());
  }
  // This also unbinds the render target and the texture views, so the context holds no reference
  // to them between frames.
  context.ClearState();
}

// Every pass ends with ClearState, so what is not set here has its default.
void D3D11Compositor::BindState(ID3D11RenderTargetView* target) {
  ID3D11DeviceContext& context = *gpu_.context.Get();
  context.OMSetRenderTargets(1, &target, nullptr);
  context.RSSetState(gpu_.rasterizer.Get());
  // No vertex buffer or input layout is bound, so the vertex shader has to build its positions
  // from the vertex index alone. Only the pixel shader receives the constants.
  context.IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context.VSSetShader(vertex_shader_.Get(), nullptr, 0);
  context.PSSetShader(pixel_shader_.Get(), nullptr, 0);
  context.PSSetConstantBuffers(0, 1, constants_.GetAddressOf());
}

// Answers whether there is something to draw.
bool D3D11Compositor::Refresh(LayerTexture& held, const Layer& layer) {
  if (!layer.picture) return false;
  const Size size = layer.picture->size;
  // The exchange stores the new generation first, whatever happens next. If 4 is held and the
  // layer has 5, the picture is uploaded once; the next frame finds 5 equal to 5 and skips it. A
  // failed Prepare is thus not tried again until the generation changes. As the held value starts
  // at 0, a first picture needs another number.
  if (std::exchange(held.generation, layer.generation) != layer.generation &&
      held.texture.Prepare(gpu_, DXGI_FORMAT_B8G8R8A8_UNORM, size)) {
    // The rows are tightly packed at 4 bytes a pixel, so a width of 640 gives a pitch of 2560.
    held.texture.Upload(gpu_, layer.picture->pixels.data(), 4 * static_cast<UINT>(size.width));
  }
  // After a failed Prepare the sizes differ, and the layer is left out of the frame.
  return held.texture.size() == size;
}

void D3D11Compositor::Draw(const D3D11Texture& texture, Rect rect, Size window,
                           ID3D11SamplerState* sampler) {
  const D3D11_VIEWPORT viewport{static_cast<float>(rect.left),
                                static_cast<float>(rect.top),
                                static_cast<float>(rect.width),
                                static_cast<float>(rect.height),
                                0,
                                1};
  // The viewport keeps the whole rectangle, so the scale stays right when part of it lies outside
  // the window; only the scissor is cut. A rectangle from -10 to 90 in a window 80 wide is still
  // mapped over 100 pixels, but drawn from 0 to 80.
  const Rect visible = Clip(rect, window);
  const D3D11_RECT scissor{visible.left, visible.top, visible.right(), visible.bottom()};
  ID3D11ShaderResourceView* view = texture.view();
  ID3D11DeviceContext& context = *gpu_.context.Get();
  context.RSSetViewports(1, &viewport);
  context.RSSetScissorRects(1, &scissor);
  context.PSSetShaderResources(0, 1, &view);
  context.PSSetSamplers(0, 1, &sampler);
  context.Draw(3, 0);
}

bool D3D11VideoConverter::CreateShader() {
  // Profile cs_5_0 needs feature level 11_0, the lowest that CreateD3D11Device accepts.
  const auto code = gpu_.Compile(embedded::VideoYuvHlsl(), "video_yuv", "cs_main", "cs_5_0");
  return code &&
         gpu_.Check(
             gpu_.device->CreateComputeShader(code->GetBufferPointer(), code->GetBufferSize(),
                                              nullptr, shader_.GetAddressOf()),
             "CreateComputeShader") &&
         gpu_.CreateConstantBuffer(sizeof(VideoConstants), constants_) &&
         gpu_.CreateSampler(D3D11_FILTER_MIN_MAG_MIP_LINEAR, sampler_);
}

// Makes the shader once and the textures for each new frame size. Each plane has a size of its
// own, so chroma may be smaller than luma. The RGBA texture comes after the planes because Convert
// takes its size as the sign that everything fits. Its access view is made anew, as the old one
// refers to the replaced texture.
bool D3D11VideoConverter::Build(const VideoFrame& frame) {
  if (!shader_ && !CreateShader()) return false;
  for (size_t i = 0; i < planes_.size(); ++i) {
    if (!planes_[i].Prepare(gpu_, DXGI_FORMAT_R8_UNORM, frame.planes[i].size)) return false;
  }
  return rgba_.Prepare(gpu_, DXGI_FORMAT_R8G8B8A8_UNORM, frame.size(),
                       D3D11_BIND_UNORDERED_ACCESS) &&
         gpu_.Check(gpu_.device->CreateUnorderedAccessView(rgba_.texture(), nullptr,
                                                           rgba_access_.ReleaseAndGetAddressOf()),
                    "CreateUnorderedAccessView");
}

const D3D11Texture* D3D11VideoConverter::Convert(const VideoFrame& frame, bool nearest_chroma) {
  // One failed Build sets `broken_` for the life of the object, so later frames return at once
  // without trying again.
  if (!broken_ && frame.size() != rgba_.size()) broken_ = !Build(frame);
  if (broken_) return nullptr;

  std::array<ID3D11ShaderResourceView*, 3> views;
  for (size_t i = 0; i < planes_.size(); ++i) {
    planes_[i].Upload(gpu_, frame.planes[i].samples, frame.planes[i].pitch);
    views[i] = planes_[i].view();
  }
  const VideoConstants constants{frame.size(), nearest_chroma};
  const auto groups = [](i32 pixels) {
    // Rounds up so that a partial group at the edge is still run: 720 pixels give 90 groups, and
    // 722 give 729 / 8 = 91. Direct3D drops the writes that fall outside the texture.
    return (static_cast<UINT>(pixels) + kGroupSize - 1) / kGroupSize;
  };

  ID3D11DeviceContext& context = *gpu_.context.Get();
  context.UpdateSubresource(constants_.Get(), 0, nullptr, &constants, 0, 0);
  context.CSSetShader(shader_.Get(), nullptr, 0);
  context.CSSetConstantBuffers(0, 1, constants_.GetAddressOf());
  context.CSSetSamplers(0, 1, sampler_.GetAddressOf());
  context.CSSetShaderResources(0, views.size(), views.data());
  context.CSSetUnorderedAccessViews(0, 1, rgba_access_.GetAddressOf(), nullptr);
  context.Dispatch(groups(frame.size().width), groups(frame.size().height), 1);
  // The output must be unbound here, because a texture cannot be read through its shader view
  // while it is still bound for unordered access.
  context.ClearState();
  return &rgba_;
}

}  // namespace ps2gpu
