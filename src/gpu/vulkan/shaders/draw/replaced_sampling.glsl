// Sampling of replacement and upscaled images, which have a size and real mip levels of their own.
// Coordinates are in texels of the image's level 0, colours from 0 to 255.

const uint kFilterAsAsked = 0u;
const uint kFilterBilinear = 2u;
const uint kFilterAnisotropic = 3u;

ivec2 ReplacedSize(int n) { return max(ImageSize() >> n, 1); }

// Wrap for an image with k texels, not always a whole number, to each GS texel.
int ReplacedWrap(int i, int size, uint mode, uint lo, uint hi, float k) {
  switch (mode) {
    case kRepeat: return Modulo(i, size);
    case kClamp: return clamp(i, 0, size - 1);
    case kRegionClamp: return min(max(i, int(float(lo) * k)), int(ceil(float(hi + 1u) * k)) - 1);
  }
  float g = floor(float(i) / k);
  return int(float((int(g) & int(lo)) | int(hi)) * k + (float(i) - g * k));
}

vec4 ReplacedTexel(ivec2 at, int n, vec2 k) {
  ivec2 size = ReplacedSize(n);
  at = ivec2(ReplacedWrap(at.x, size.x, params.wms, params.minu, params.maxu, k.x),
             ReplacedWrap(at.y, size.y, params.wmt, params.minv, params.maxv, k.y));
  return vec4(Bytes(texelFetch(texture_image, clamp(at, ivec2(0), size - 1), n)));
}

vec4 ReplacedLevel(vec2 r, int n, bool linear) {
  vec2 k = vec2(ReplacedSize(n)) / vec2(TextureSize());
  r /= float(1 << n);
  if (!linear) return ReplacedTexel(ivec2(floor(r)), n, k);
  ivec2 at = ivec2(floor(r - 0.5));
  vec2 f = fract(r - 0.5);
  vec4 top = mix(ReplacedTexel(at, n, k), ReplacedTexel(at + ivec2(1, 0), n, k), f.x);
  vec4 bottom = mix(ReplacedTexel(at + ivec2(0, 1), n, k), ReplacedTexel(at + 1, n, k), f.x);
  return mix(top, bottom, f.y);
}

vec4 ReplacedTrilinear(vec2 r, float lod) {
  vec4 c = ReplacedLevel(r, int(lod), true);
  return fract(lod) > 0.0 ? mix(c, ReplacedLevel(r, int(lod) + 1, true), fract(lod)) : c;
}

vec4 ReplacedBilinear(vec2 r, int n) {
  if (!SamplerCanWrap()) return ReplacedLevel(r, n, true);
  return textureLod(texture_image, r / vec2(ImageSize()), float(n)) * 255.0;
}

vec4 ReplacedBySampler(vec2 r, vec2 dx, vec2 dy) {
  vec2 size = vec2(ImageSize());
  return textureGrad(texture_image, r / size, dx / size, dy / size) * 255.0;
}

vec4 ReplacedSample(vec2 r, vec2 dx, vec2 dy) {
  uint mode = Filtering();
  float most = mode == kFilterAnisotropic ? Anisotropy() : 1.0;
  Footprint footprint = MeasureFootprint(dx, dy, most, LastReplacedLevel(), 1e-6);

  if (mode == kFilterAsAsked) {
    bool linear = Mipmapped() ? Mmag() || Mmin() >= 4u : AsksLinear();
    if (!linear) return ReplacedLevel(r, Mipmapped() ? int(footprint.lod) : 0, false);
  } else if (mode != kFilterAnisotropic) {
    int level = int(footprint.lod + 0.5);
    return mode == kFilterBilinear ? ReplacedBilinear(r, level) : ReplacedLevel(r, level, false);
  }
  if (SamplerCanWrap()) return ReplacedBySampler(r, dx, dy);

  vec4 sum = vec4(0.0);
  for (int i = 0; i < footprint.taps; ++i) {
    sum += ReplacedTrilinear(r + footprint.axis * TapOffset(i, footprint.taps), footprint.lod);
  }
  return sum / float(footprint.taps);
}

// Sprites and flat quads stay on level 0, where no neighbour in the atlas has bled in, and keep
// every tap within `bounds` (least corner, greatest corner).
vec4 ReplacedCrisp(vec2 r, vec2 dx, vec2 dy, vec4 bounds) {
  float major = max(length(dx), length(dy));
  vec2 axis = length(dx) >= length(dy) ? dx : dy;
  int taps = major <= 1.25 ? 1 : clamp(int(ceil(major)), 2, 4);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < taps; ++i) {
    sum += ReplacedBilinear(clamp(r + axis * TapOffset(i, taps), bounds.xy, bounds.zw), 0);
  }
  return sum / float(taps);
}
