// Draws a texture over the viewport, converted for the swapchain's colour space.

Texture2D source : register(t0);
SamplerState source_sampler : register(s0);

cbuffer Params : register(b0) {
  float peak_nits;
  float paper_white;
  uint mode;
  uint pad;
};

// The values of BlitMode in d3d11_passes.cpp.
static const uint kStandard = 0;
static const uint kPicturePq = 1;
static const uint kPictureScRgb = 2;
static const uint kOverlayPq = 3;
static const uint kOverlayScRgb = 4;

struct Vertex {
  float4 position : SV_Position;
  float2 uv : TEXCOORD0;
};

Vertex vs_main(uint index : SV_VertexID) {
  Vertex vertex;
  vertex.uv = float2((index * 2) & 2, index & 2);
  vertex.position = float4(2 * vertex.uv.x - 1, 1 - 2 * vertex.uv.y, 0, 1);
  return vertex;
}

float3 SrgbToLinear(float3 c) {
  c = saturate(c);
  return lerp(pow((c + 0.055) / 1.055, 2.4), c / 12.92, step(c, 0.04045));
}

// Mid-tones stay at paper white; only what is already bright climbs towards the peak.
float3 ExpandToNits(float3 lin, float white, float peak) {
  float headroom = max(peak / max(white, 1), 1);
  float y = dot(lin, float3(0.2126, 0.7152, 0.0722));
  float energy = saturate(0.45 * y + 0.55 * max(lin.r, max(lin.g, lin.b)));
  float t = energy > 0 ? pow(energy, 2.6) : 0;
  float gain = 1 + (headroom - 1) * t;
  float saturation = headroom > 1 ? 1 + 0.08 * t : 1;
  float3 boosted = max(y + (lin - y) * saturation, 0);
  return clamp(boosted * gain * white, 0, peak);
}

// BT.709 nits to BT.2020 primaries on the SMPTE ST 2084 curve.
float3 EncodeHdr10(float3 nits) {
  float3 wide = float3(dot(nits, float3(0.6274040, 0.3292820, 0.0433136)),
                       dot(nits, float3(0.0690970, 0.9195400, 0.0113612)),
                       dot(nits, float3(0.0163916, 0.0880132, 0.8955950)));
  float3 m = pow(saturate(wide / 10000), 0.1593017578125);
  return pow((0.8359375 + 18.8515625 * m) / (1 + 18.6875 * m), 78.84375);
}

float InterleavedGradientNoise(float2 p) {
  return frac(52.9829189 * frac(0.06711056 * p.x + 0.00583715 * p.y));
}

// Black, which the curve puts at 7.3e-7, is left alone.
float3 Dither(float3 pq, float2 p) {
  float grain = InterleavedGradientNoise(p) + InterleavedGradientNoise(p + float2(17, 31)) - 1;
  return saturate(pq + step(1e-6, pq) * grain / 1023);
}

float4 ps_main(Vertex vertex) : SV_Target {
  float4 c = source.Sample(source_sampler, vertex.uv);
  if (mode != kStandard) {
    float3 lin = SrgbToLinear(c.rgb);
    float peak = clamp(peak_nits, 200, 10000);
    float white = min(clamp(paper_white, 80, 1000), peak);
    if (mode == kOverlayScRgb) {
      c.rgb = lin * white / 80;
    } else if (mode == kOverlayPq) {
      c.rgb = EncodeHdr10(lin * white);
    } else if (mode == kPictureScRgb) {
      c = float4(ExpandToNits(lin, white, peak) / 80, 1);
    } else {
      c = float4(Dither(EncodeHdr10(ExpandToNits(lin, white, peak)), vertex.position.xy), 1);
    }
  }
  return c;
}
