// The Direct3D 11 display's shaders, run into textures of every swapchain format.

#include "gpu/display/win32/d3d11_passes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gpu/display/win32/d3d11_swapchain.h"
#include "platform/environment.h"
#include "support/display/colour_reference.h"

namespace ps2gpu {
namespace {

class D3D11Test : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(CreateD3D11Device(gpu_, &error)) << error;
  }

  // Copies the texture into a staging one of the same description, which the CPU may map, and
  // returns its rows from the top with no gaps between them. `texel_bytes` must be the size of the
  // texture's format: 4 for the 10-bit target below, 8 for the half-float one.
  std::vector<u8> Read(const D3D11Texture& texture, size_t texel_bytes) {
    D3D11_TEXTURE2D_DESC description;
    texture.texture()->GetDesc(&description);
    description.Usage = D3D11_USAGE_STAGING;
    // A staging texture may have no bind flags, so those copied from the source have to go or its
    // creation fails.
    description.BindFlags = 0;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> copy;
    gpu_.device->CreateTexture2D(&description, nullptr, copy.GetAddressOf());
    gpu_.context->CopyResource(copy.Get(), texture.texture());

    D3D11_MAPPED_SUBRESOURCE mapping;
    gpu_.context->Map(copy.Get(), 0, D3D11_MAP_READ, 0, &mapping);
    std::vector<u8> texels;
    for (UINT y = 0; y < description.Height; ++y) {
      // The driver may pad a mapped row, so rows start RowPitch apart while only Width *
      // texel_bytes of each are kept: 41 texels of 8 bytes give 328.
      const u8* row = static_cast<const u8*>(mapping.pData) + y * mapping.RowPitch;
      texels.insert(texels.end(), row, row + description.Width * texel_bytes);
    }
    gpu_.context->Unmap(copy.Get(), 0);
    return texels;
  }

  D3D11Gpu gpu_;
};

TEST_F(D3D11Test, HdrMatchesItsFormulas) {
  // Width and height are odd and differ, so a mix-up of the two or a wrong row pitch shows in the
  // comparison.
  const Picture picture = test::ColourSamples({41, 33});
  const Picture overlay = test::ColourSamples({20, 20});
  WindowLayers layers;
  layers.ExchangeAspect(0);
  layers.SetOverlay(overlay);
  layers.ExchangePlacement(&OverlayPlacement::at_edge, true);
  D3D11Compositor compositor(gpu_);
  D3D11Texture source;
  ASSERT_TRUE(compositor.Create() &&
              source.Prepare(gpu_, DXGI_FORMAT_B8G8R8A8_UNORM, picture.size));
  // The last argument is the length of a source row in bytes, at 4 bytes a BGRA texel.
  source.Upload(gpu_, picture.pixels.data(), 4 * picture.size.width);

  for (const auto& [format, encoding] :
       {std::pair(DXGI_FORMAT_R10G10B10A2_UNORM, OutputEncoding::kHdr10Packed),
        std::pair(DXGI_FORMAT_R16G16B16A16_FLOAT, OutputEncoding::kScRgb)}) {
    D3D11Texture target;
    ComPtr<ID3D11RenderTargetView> view;
    ASSERT_TRUE(target.Prepare(gpu_, format, picture.size, D3D11_BIND_RENDER_TARGET));
    gpu_.device->CreateRenderTargetView(target.texture(), nullptr, view.GetAddressOf());
    const HdrSettings hdr{true, 1500, 250};
    compositor.Compose(view.Get(), encoding, hdr, source, layers.LayOut(picture.size));
    test::ExpectHdrComposition(Read(target, BytesPerPixel(encoding)), picture, overlay, hdr,
                               encoding);
  }
}

TEST_F(D3D11Test, VideoMatchesItsFormulas) {
  D3D11VideoConverter converter(gpu_);
  // The second size is odd both ways, so the conversion may not count on even dimensions.
  for (const Size size : {Size{32, 16}, {37, 21}}) {
    for (const bool nearest : {true, false}) {
      const test::TestMovieFrame movie(size);
      const D3D11Texture* rgba = converter.Convert(movie.frame(), nearest);
      ASSERT_TRUE(rgba);
      movie.ExpectConversion(Read(*rgba, 4), nearest);
    }
  }
}

TEST(D3D11Device, KeepsToTheLevelAskedFor) {
  platform::SetEnv("PS2HOST_D3D11_LEVEL", "11_0");
  D3D11Gpu gpu;
  ASSERT_TRUE(CreateD3D11Device(gpu, nullptr));
  EXPECT_THAT(gpu.Name(), testing::EndsWith(" (Direct3D 11, feature level 11_0)"));
}

TEST(D3D11Swapchain, StatesHdr10MetadataInItsUnits) {
  // Primaries and white point are in steps of 1/50000, so red's x of 0.708 is 35400. Mastering
  // luminance is in 1/10000 nit, so 600 nits become 6,000,000, while the two light levels stay in
  // whole nits.
  const DXGI_HDR_METADATA_HDR10 metadata = Hdr10Metadata({true, 600, 203});
  EXPECT_THAT(metadata.RedPrimary, testing::ElementsAre(35400, 14600));
  EXPECT_THAT(metadata.WhitePoint, testing::ElementsAre(15635, 16450));
  EXPECT_EQ(metadata.MaxMasteringLuminance, 6'000'000u);
  EXPECT_EQ(metadata.MinMasteringLuminance, 1u);
  EXPECT_EQ(metadata.MaxContentLightLevel, 600);
  EXPECT_EQ(metadata.MaxFrameAverageLightLevel, 203);
}

}  // namespace
}  // namespace ps2gpu
