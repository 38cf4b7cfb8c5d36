// Sampling of replacement and upscaled images, which have a size and real mip levels of their own.
// Coordinates are in texels of the image's level 0, colours from 0 to 255.

const uint kFilterAsAsked = 0u;
const uint kFilterNearest = 1u;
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

ivec2 ReplacedAddress(ivec2 at, int n) {
  ivec2 size = ReplacedSize(n);
  vec2 k = vec2(size) / vec2(TextureSize());
  at = ivec2(ReplacedWrap(at.x, size.x, params.wms, params.minu, params.maxu, k.x),
             ReplacedWrap(at.y, size.y, params.wmt, params.minv, params.maxv, k.y));
  return clamp(at, ivec2(0), size - 1);
}

vec4 ReplacedTexel(ivec2 at, int n) { return texelFetch(texture_image, at, n) * 255.0; }

vec4 ReplacedLevel(vec2 r, int n, bool linear) {
  if (linear && SamplerCanWrap()) {
    return textureLod(texture_image, r / vec2(ImageSize()), float(n)) * 255.0;
  }
  r = r / float(1 << n) - (linear ? 0.5 : 0.0);
  ivec2 first = ReplacedAddress(ivec2(floor(r)), n);
  if (!linear) return ReplacedTexel(first, n);

  ivec2 next = ReplacedAddress(ivec2(floor(r)) + 1, n);
  vec2 f = fract(r);
  vec4 top = mix(ReplacedTexel(first, n), ReplacedTexel(ivec2(next.x, first.y), n), f.x);
  vec4 bottom = mix(ReplacedTexel(ivec2(first.x, next.y), n), ReplacedTexel(next, n), f.x);
  return mix(top, bottom, f.y);
}

// `crisp` is for sprites and flat quads. They stay on level 0, where no neighbour in the atlas has
// bled in, and keep every tap within `bounds` (least corner, greatest corner).
vec4 ReplacedSample(vec2 r, vec2 dx, vec2 dy, bool crisp, vec4 bounds) {
  uint mode = Filtering();
  float most = mode == kFilterAnisotropic ? Anisotropy() : 1.0;
  Footprint footprint = MeasureFootprint(dx, dy, most, LastReplacedLevel(), 1e-6);
  bool linear = true;

  // A pipeline without linear sampling draws only what is sampled at its nearest texel: as asked
  // without mip levels, or by the setting (see FeaturesUsed). So neither filtered path is built.
  if (!Has(kLinear)) {
    linear = false;
    footprint.lod = mode == kFilterNearest ? floor(footprint.lod + 0.5) : 0.0;
  } else if (crisp) {
    float major = length(footprint.axis);
    footprint.taps = major <= 1.25 ? 1 : clamp(int(ceil(major)), 2, 4);
    footprint.lod = 0.0;
  } else if (mode == kFilterNearest || mode == kFilterBilinear) {
    linear = mode == kFilterBilinear;
    footprint.lod = floor(footprint.lod + 0.5);
  } else if (mode == kFilterAsAsked && !(Mipmapped() ? Mmag() || Mmin() >= 4u : AsksLinear())) {
    linear = false;
    footprint.lod = Mipmapped() ? floor(footprint.lod) : 0.0;
  } else if (SamplerCanWrap()) {
    vec2 size = vec2(ImageSize());
    return textureGrad(texture_image, r / size, dx / size, dy / size) * 255.0;
  }

  vec4 sum = vec4(0.0);
  for (int tap = 0; tap < footprint.taps; ++tap) {
    vec2 at = r + footprint.axis * TapOffset(tap, footprint.taps);
    if (crisp) at = clamp(at, bounds.xy, bounds.zw);
    for (int i = 0; i < LevelsAt(footprint.lod); ++i) {
      sum += ReplacedLevel(at, int(footprint.lod) + i, linear) * LevelWeight(footprint.lod, i);
    }
  }
  return sum / float(footprint.taps);
}
