/*
 * Picks a graphics adapter, creates the Direct3D 11 device and its context on it, and supplies the
 * helpers with which the passes and the swapchain make shaders, buffers, samplers and textures.
 * CreateD3D11Device fills a D3D11Gpu in a fixed order: factory, adapter, device, then what depends
 * on the device, namely logic-op support, the description and the rasterizer state. The other
 * functions need that device to exist already. Their creation failures go through Check, which
 * leaves its text in the struct's shared error string.
 */
#include "gpu/display/win32/d3d11_gpu.h"

#include <d3dcompiler.h>

#include <cfloat>

#include "base/log.h"
#include "base/switches.h"

namespace ps2gpu {
namespace {

struct AdapterInfo {
  explicit AdapterInfo(IDXGIAdapter1& adapter) {
    DXGI_ADAPTER_DESC1 description{};
    adapter.GetDesc1(&description);
    software = (description.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0;
    for (const wchar_t unit : std::wstring_view(description.Description)) {
      // Each UTF-16 unit beyond ASCII becomes one '?', so a character stored as a surrogate pair
      // gives two.
      name += unit > 127 ? '?' : static_cast<char>(unit);
    }
  }

  std::string name;
  bool software;
};

// The one that PS2HOST_GPU names, else the first that is not software.
ComPtr<IDXGIAdapter1> ChooseAdapter(IDXGIFactory1& factory) {
  ComPtr<IDXGIAdapter1> choice;
  ComPtr<IDXGIAdapter1> adapter;
  // EnumAdapters1 fails once the index passes the last adapter, which ends the loop.
  // ReleaseAndGetAddressOf lets go of the previous adapter before the pointer is reused.
  for (UINT i = 0; SUCCEEDED(factory.EnumAdapters1(i, adapter.ReleaseAndGetAddressOf())); ++i) {
    const AdapterInfo info(*adapter.Get());
    // A preferred name wins at once, even for a software adapter. With adapters software, A and B,
    // where B is preferred, `choice` becomes A at index 1 but B is returned at index 2.
    if (IsPreferredGpu(info.name)) return adapter;
    if (!choice && !info.software) choice = adapter;
  }
  return choice;
}

HRESULT CreateDevice(D3D11Gpu& gpu, std::initializer_list<D3D_FEATURE_LEVEL> levels) {
  UINT flags = D3D11_CREATE_DEVICE_BGRA_SUPPORT;
  if (ps2host::SwitchPresent("PS2HOST_D3D11_DEBUG")) flags |= D3D11_CREATE_DEVICE_DEBUG;
  // An explicit adapter is accepted only together with D3D_DRIVER_TYPE_UNKNOWN. The outputs are
  // released before they are written, so the function can be called a second time after a failed
  // attempt.
  return D3D11CreateDevice(gpu.adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, flags,
                           levels.begin(), static_cast<UINT>(levels.size()), D3D11_SDK_VERSION,
                           gpu.device.ReleaseAndGetAddressOf(), &gpu.feature_level,
                           gpu.context.ReleaseAndGetAddressOf());
}

}  // namespace

bool CreateD3D11Device(D3D11Gpu& gpu, std::string* error) {
  if (!HrSucceeded(CreateDXGIFactory1(IID_PPV_ARGS(gpu.factory.GetAddressOf())),
                   "CreateDXGIFactory1", error)) {
    return false;
  }
  gpu.adapter = ChooseAdapter(*gpu.factory.Get());
  if (!gpu.adapter) {
    if (error) *error = "no Direct3D adapter";
    return false;
  }

  // A runtime that does not know 11_1 refuses the whole list.
  const bool made = ps2host::SwitchText("PS2HOST_D3D11_LEVEL") != "11_0" &&
                    SUCCEEDED(CreateDevice(gpu, {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0}));
  // A failure of the first attempt is not reported, because this one may still succeed; only its
  // own failure reaches `error`. With the switch at 11_0 the first attempt is skipped altogether.
  if (!made && !HrSucceeded(CreateDevice(gpu, {D3D_FEATURE_LEVEL_11_0}),
                            "D3D11CreateDevice (feature level 11_0)", error)) {
    return false;
  }

  D3D11_FEATURE_DATA_D3D11_OPTIONS options{};
  // A runtime too old to know this query fails it, and that counts as no logic-op support.
  gpu.logic_op = SUCCEEDED(gpu.device->CheckFeatureSupport(D3D11_FEATURE_D3D11_OPTIONS, &options,
                                                           sizeof options)) &&
                 options.OutputMergerLogicOp;
  gpu.description = ps2host::Format("%s (Direct3D 11, feature level %s)",
                                    AdapterInfo(*gpu.adapter.Get()).name.c_str(),
                                    gpu.feature_level == D3D_FEATURE_LEVEL_11_1 ? "11_1" : "11_0");

  // With the scissor test on, each draw has to set a scissor rectangle, since the default one is
  // empty and would discard everything. Without culling, the winding of the triangles does not
  // matter.
  const D3D11_RASTERIZER_DESC rasterizer{.FillMode = D3D11_FILL_SOLID,
                                         .CullMode = D3D11_CULL_NONE,
                                         .DepthClipEnable = TRUE,
                                         .ScissorEnable = TRUE};
  return HrSucceeded(gpu.device->CreateRasterizerState(&rasterizer, gpu.rasterizer.GetAddressOf()),
                     "CreateRasterizerState", error);
}

bool D3D11Gpu::Check(HRESULT result, const char* what) {
  if (HrSucceeded(result, what, &error)) return true;
  ps2host::Log("[display] %s", error.c_str());
  return false;
}

ComPtr<ID3DBlob> D3D11Gpu::Compile(std::span<const u8> source, const char* name, const char* entry,
                                   const char* target) {
  ComPtr<ID3DBlob> code;
  ComPtr<ID3DBlob> messages;
  const HRESULT result = D3DCompile(source.data(), source.size(), name, nullptr, nullptr, entry,
                                    target, 0, 0, code.GetAddressOf(), messages.GetAddressOf());
  // The compiler may hand over no text at all, hence the test for `messages`. Warnings from a
  // successful compilation are not logged.
  if (FAILED(result) && messages) {
    const std::string text(static_cast<const char*>(messages->GetBufferPointer()),
                           messages->GetBufferSize());
    ps2host::Log("[display] %s", text.c_str());
  }
  return Check(result, "D3DCompile") ? code : nullptr;
}

// `bytes` must be a multiple of 16, or Direct3D refuses the buffer. Default usage means that the
// contents are written with UpdateSubresource and not by mapping.
bool D3D11Gpu::CreateConstantBuffer(UINT bytes, ComPtr<ID3D11Buffer>& buffer) {
  const D3D11_BUFFER_DESC description{
      .ByteWidth = bytes, .Usage = D3D11_USAGE_DEFAULT, .BindFlags = D3D11_BIND_CONSTANT_BUFFER};
  return Check(device->CreateBuffer(&description, nullptr, buffer.ReleaseAndGetAddressOf()),
               "CreateBuffer");
}

bool D3D11Gpu::CreateSampler(D3D11_FILTER filter, ComPtr<ID3D11SamplerState>& sampler) {
  // Fields that are not named become zero. MaxLOD is therefore given, as zero would clamp sampling
  // to the most detailed level.
  const D3D11_SAMPLER_DESC description{.Filter = filter,
                                       .AddressU = D3D11_TEXTURE_ADDRESS_CLAMP,
                                       .AddressV = D3D11_TEXTURE_ADDRESS_CLAMP,
                                       .AddressW = D3D11_TEXTURE_ADDRESS_CLAMP,
                                       .ComparisonFunc = D3D11_COMPARISON_NEVER,
                                       .MaxLOD = FLT_MAX};
  return Check(device->CreateSamplerState(&description, sampler.ReleaseAndGetAddressOf()),
               "CreateSamplerState");
}

// Only the size is compared, so one object has to be used with the same format and bindings
// throughout. When the size differs, the old texture and view are dropped before the new ones are
// made. The new size is recorded last, so a failed attempt is not mistaken for a finished texture.
bool D3D11Texture::Prepare(D3D11Gpu& gpu, DXGI_FORMAT format, Size size, UINT more_bindings) {
  if (size == size_) return true;
  *this = {};
  const D3D11_TEXTURE2D_DESC description{.Width = static_cast<UINT>(size.width),
                                         .Height = static_cast<UINT>(size.height),
                                         .MipLevels = 1,
                                         .ArraySize = 1,
                                         .Format = format,
                                         .SampleDesc = {.Count = 1},
                                         .Usage = D3D11_USAGE_DEFAULT,
                                         .BindFlags = D3D11_BIND_SHADER_RESOURCE | more_bindings};
  if (!gpu.Check(gpu.device->CreateTexture2D(&description, nullptr, texture_.GetAddressOf()),
                 "CreateTexture2D (the picture)") ||
      !gpu.Check(gpu.device->CreateShaderResourceView(texture(), nullptr, view_.GetAddressOf()),
                 "CreateShaderResourceView (the picture)")) {
    return false;
  }
  size_ = size;
  return true;
}

void D3D11Texture::Upload(D3D11Gpu& gpu, const void* rows, UINT pitch) const {
  // `pitch` is the distance in bytes between source rows. The null box means the whole texture, so
  // `rows` must cover its full height. The data is copied before the call returns, and the caller
  // may then reuse its memory.
  gpu.context->UpdateSubresource(texture(), 0, nullptr, rows, pitch, 0);
}

}  // namespace ps2gpu
