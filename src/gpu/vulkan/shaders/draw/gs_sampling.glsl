// Texture sampling with the GS's own arithmetic. Texels are integers from 0 to 255, coordinates are
// in texels, and a texture's mip levels lie one below the other in a single image.
//
// Drivers inline every call, so the large functions are called from loops, not from several places.

const uint kClass24 = 1u;
const uint kClass16 = 2u;
const uint kClassHighIndex = 4u;

// What TEXA or the CLUT makes of a target's pixel. Cached textures were expanded when decoded.
ivec4 Expand(ivec4 t) {
  if (!Has(kExpansion)) return t;
  uint texel_class = TexelClass();
  if (texel_class == kClassHighIndex) return Bytes(clut[t.a]);
  if (texel_class != kClass24 && texel_class != kClass16) return t;
  if (texel_class == kClass16) {
    t.rgb &= ~7;
    if (t.a >= 128) return ivec4(t.rgb, Bits(params.texa, 8, 8));
  }
  bool transparent = Bit(params.texa, 16) && t.rgb == ivec3(0);
  return ivec4(t.rgb, transparent ? 0u : Bits(params.texa, 0, 8));
}

ivec4 Fetch(ivec2 at) { return Bytes(texelFetch(texture_image, at, 0)); }

// An upscaled target is addressed in its own texels, unless a bit mask needs whole GS texels.
bool Fine() {
  return SourceScale() > 1 && params.wms != kRegionRepeat && params.wmt != kRegionRepeat;
}

ivec2 LevelSize(int n) { return max(TextureSize() >> n, 1); }

int LevelRow(int n) {
  int row = 0;
  for (int i = 0; i < n; ++i) row += LevelSize(i).y;
  return row;
}

ivec2 WrapBoth(ivec2 at, ivec2 size, int n, int k) {
  return ivec2(Wrap(at.x, size.x, params.wms, int(params.minu) >> n, int(params.maxu) >> n, k),
               Wrap(at.y, size.y, params.wmt, int(params.minv) >> n, int(params.maxv) >> n, k));
}

// A target narrower than the texture that samples it: as in GS memory, the texels past its width
// lie in the pages that follow each row of pages, which the target holds lower down. Only a target
// is ever narrower than the wrapped texel coordinates.
ivec2 InPages(ivec2 at, int width) {
  if (at.x < width || width % 64 != 0) return at;
  int page_height = TexelClass() == kClass16 ? 64 : 32;
  int columns = width / 64;
  int page = at.y / page_height * columns + at.x / 64;
  return ivec2(page % columns * 64 + at.x % 64, page / columns * page_height + at.y % page_height);
}

// Where in the image texel `at` of level n lies.
ivec2 TexelAddress(ivec2 at, int n) {
  if (n > 0) {
    ivec2 size = LevelSize(n);
    return clamp(WrapBoth(at, size, n, 1), ivec2(0), size - 1) + ivec2(0, LevelRow(n));
  }
  int k = Fine() ? SourceScale() : 1;
  at = WrapBoth(at, TextureSize() * k, 0, k);
  int width = ImageSize().x / SourceScale();
  if (k == 1) {
    at = InPages(at & 2047, width) * SourceScale() + SourceScale() / 2;
  } else {
    at = InPages(at / k, width) * k + at % k;
  }
  return min(at, ImageSize() - 1);
}

// A position in sixteenths of a texel. The small bias absorbs the rasteriser's rounding.
ivec2 Sixteenths(vec2 uv) { return ivec2(floor((uv - 0.5) * 16.0 + 1.0 / 1024.0)); }

ivec4 Sample(vec2 uv, int n, bool linear) {
  if (Fine()) uv *= float(SourceScale());
  uv /= float(1 << n);
  ivec2 xy = Sixteenths(uv);
  ivec2 texel = linear ? xy >> 4 : ivec2(floor(uv + 1.0 / 16384.0));
  ivec2 first = TexelAddress(texel, n);
  if (!linear) return Expand(Fetch(first));

  ivec2 next = TexelAddress(texel + 1, n);
  ivec4 c00, c10, c01, c11;
  if (next == first + 1) {
    uvec4 words = textureGather(texture_words, vec2(next) / vec2(ImageSize()));
    c00 = Bytes(words.w), c10 = Bytes(words.z), c01 = Bytes(words.x), c11 = Bytes(words.y);
  } else {
    // Each corner on its own: past a target's width the rows of a texel move with its column.
    c00 = Fetch(first), c10 = Fetch(TexelAddress(texel + ivec2(1, 0), n));
    c01 = Fetch(TexelAddress(texel + ivec2(0, 1), n)), c11 = Fetch(next);
  }
  c00 = Expand(c00), c10 = Expand(c10), c01 = Expand(c01), c11 = Expand(c11);
  ivec2 f = xy & 15;
  ivec4 top = c00 + ((c10 - c00) * f.x >> 4);
  ivec4 bottom = c01 + ((c11 - c01) * f.x >> 4);
  return top + ((bottom - top) * f.y >> 4);
}

// The GS chooses its mip level from Q, not from screen derivatives.
ivec4 Sample(vec2 uv) {
  float lod = 0.0;
  bool linear = Has(kLinear) && AsksLinear();
  if (Has(kMipmapping) && Mipmapped()) {
    lod = LodK() - (Lcm() ? 0.0 : log2(abs(Divisor())) * float(1u << LodL()));
    linear = lod <= 0.0 ? Mmag() : Mmin() == 4u || Mmin() == 5u;
    if (Mmin() == 2u || Mmin() == 4u) lod = floor(lod + 0.5);
    lod = clamp(lod, 0.0, float(Mxl()));
  }
  vec4 sum = vec4(0.0);
  for (int i = 0; i < LevelsAt(lod); ++i) {
    sum += vec4(Sample(uv, int(lod) + i, linear)) * LevelWeight(lod, i);
  }
  return Nearest(sum);
}

// One axis of a hardware sample: its position, and the position and weight of a second sample
// where the filter reaches across the texture's edge. The sampler cannot wrap within a level.
vec3 SeamedPosition(float q, float size, uint mode) {
  if (mode == kClamp) return vec3(vec2(clamp(q, 0.5, size - 0.5)), 0.0);
  float x = q - floor(q / size) * size;
  if (x >= 0.5 && x <= size - 0.5) return vec3(x, x, 0.0);
  float beyond = x < 0.5 ? x + 0.5 : x - (size - 0.5);
  return vec3(size - 0.5, 0.5, floor(beyond * 16.0) / 16.0);
}

vec4 HardwareRow(vec3 x, float y) {
  vec2 size = vec2(ImageSize());
  vec4 c = textureLod(texture_image, vec2(x.x, y) / size, 0.0);
  return x.z > 0.0 ? mix(c, textureLod(texture_image, vec2(x.y, y) / size, 0.0), x.z) : c;
}

vec4 Bilinear(vec2 uv, int n) {
  bool plain = params.tex_format == 0u && SourceScale() == 1 && ImageSize().x >= TextureSize().x;
  if (!plain || !SamplerCanWrap()) return vec4(Sample(uv, n, true));

  vec2 size = vec2(LevelSize(n));
  vec2 q = vec2(Sixteenths(uv / float(1 << n))) / 16.0 + 0.5009765625;
  vec3 x = SeamedPosition(q.x, size.x, params.wms);
  vec3 y = SeamedPosition(q.y, size.y, params.wmt);
  float row = float(LevelRow(n));
  vec4 c = HardwareRow(x, y.x + row);
  if (y.z > 0.0) c = mix(c, HardwareRow(x, y.y + row), y.z);
  return floor(c * 255.0 + 1.0 / 64.0);
}

// Trilinear and anisotropic filtering over the GS's mip levels.
ivec4 SampleModern(vec2 uv, vec2 dx, vec2 dy, int mxl, float most) {
  Footprint footprint = MeasureFootprint(dx, dy, most, mxl, 1e-4);
  vec4 sum = vec4(0.0);
  for (int tap = 0; tap < footprint.taps; ++tap) {
    vec2 at = uv + footprint.axis * TapOffset(tap, footprint.taps);
    for (int i = 0; i < LevelsAt(footprint.lod); ++i) {
      sum += Bilinear(at, int(footprint.lod) + i) * LevelWeight(footprint.lod, i);
    }
  }
  return Nearest(sum / float(footprint.taps));
}

// One sample, or four over the pixel where a shrunken reflection map would sparkle.
ivec4 SampleAsGs(vec2 uv, vec2 dx, vec2 dy) {
  int taps = Shines() && max(length(dx), length(dy)) > 1.5 ? 4 : 1;
  ivec4 sum = ivec4(0);
  for (int i = 0; i < taps; ++i) {
    vec2 diagonal = taps == 1 ? vec2(0.0) : (i < 2 ? dx + dy : dx - dy) / 4.0;
    sum += Sample((i & 1) == 0 ? uv + diagonal : uv - diagonal);
  }
  return taps == 1 ? sum : (sum + 2) >> 2;
}
