// Converts a planar 4:2:0 movie frame to RGBA.

Texture2D<float> tex_y : register(t0);
Texture2D<float> tex_cb : register(t1);
Texture2D<float> tex_cr : register(t2);
SamplerState linear_sampler : register(s0);
RWTexture2D<float4> out_rgba : register(u0);

cbuffer Params : register(b0) {
  int2 size;
  uint flags;
  uint pad;
};

static const uint kNearestChroma = 1;

[numthreads(8, 8, 1)]
void cs_main(uint3 id : SV_DispatchThreadID) {
  int2 p = int2(id.xy);
  if (p.x < size.x && p.y < size.y) {
    float2 chroma;
    if (flags & kNearestChroma) {
      int3 texel = int3(p >> 1, 0);
      chroma = float2(tex_cb.Load(texel), tex_cr.Load(texel));
    } else {
      float2 uv = (float2(p) + 0.5) / float2(size);
      chroma = float2(tex_cb.SampleLevel(linear_sampler, uv, 0),
                      tex_cr.SampleLevel(linear_sampler, uv, 0));
    }

    // BT.601 limited range with the console decoder's coefficients, not the standard's decimals.
    float luma = max(tex_y.Load(int3(p, 0)) * 255 - 16, 0) * (149.0 / 128);
    float cb = chroma.x * 255 - 128;
    float cr = chroma.y * 255 - 128;
    float3 rgb = luma + float3(204 * cr, -104 * cr - 50 * cb, 258 * cb) / 128;
    out_rgba[id.xy] = float4(saturate(rgb / 255), 1);
  }
}
