// The inputs of the draw fragment shaders. shader_inputs.h is the CPU's side of this file.

#include "../common/wrap.glsl"

// A pipeline is specialised by clearing the bits of what its draws do not use. pipeline_key.h says
// which bits a key sets.
layout(constant_id = 0) const uint kFeatures = 0xFFFFFFFFu;
const uint kTexturing = 1u;
const uint kReplacement = 2u;
const uint kMipmapping = 4u;
const uint kLinear = 8u;
const uint kExpansion = 16u;
const uint kSourceScale = 32u;
const uint kClampRectangles = 64u;
const uint kFog = 128u;
const uint kAlphaTest = 256u;
const uint kPabe = 512u;
const uint kEffects = 1024u;  // the shine and the fade at the scene's depth
const uint kTarget16 = 2048u;
const uint kLogic = 4096u;

bool Has(uint feature) { return (kFeatures & feature) != 0u; }

layout(push_constant) uniform Params {
  layout(offset = 16) uint textured;
  uint tfx, tcc, atst, aref, fix_factor, fix;
  uint afail;  // 0 draws the pixels that pass the alpha test, 1 those that fail, 2 all
  uint fge, fogcol;
  uint pabe;  // 1 draws the pixels that PABE blends, 2 the others, 0 all
  uint bilinear, wms, wmt, minu, maxu, minv, maxv, tw, th, tex_format, texa, image_size;
  uint logic;  // 1 is the AND pass of a partial frame mask, 2 the OR pass
  uint keep;   // the bits of the target that must not change
  uint scale;  // of the target that is sampled
  uint blend_ops;
} params;

layout(location = 0) in vec4 shade;
layout(location = 1) noperspective in vec3 coordinate;
layout(location = 2) noperspective in float fog;
layout(location = 3) flat in vec4 range;

layout(set = 0, binding = 0) uniform sampler2D texture_image;
layout(set = 0, binding = 1) uniform usampler2D texture_words;
layout(set = 1, binding = 0) readonly buffer Clut { uint clut[256]; };

uint Bits(uint word, int first, int count) { return bitfieldExtract(word, first, count); }
bool Bit(uint word, int index) { return Bits(word, index, 1) != 0u; }

// params.bilinear
bool AsksLinear() { return Bit(params.bilinear, 0); }
bool Mipmapped() { return Bit(params.bilinear, 1); }
int Mxl() { return int(Bits(params.bilinear, 2, 3)); }
uint Mmin() { return Bits(params.bilinear, 5, 3); }
bool Mmag() { return Bit(params.bilinear, 8); }
bool Lcm() { return Bit(params.bilinear, 9); }
uint LodL() { return Bits(params.bilinear, 10, 2); }
float LodK() { return float(bitfieldExtract(int(params.bilinear), 16, 12)) / 16.0; }

// params.tex_format
uint TexelClass() { return Bits(params.tex_format, 0, 8); }
bool Replaced() { return Has(kReplacement) && Bit(params.tex_format, 8); }
int LastReplacedLevel() { return int(Bits(params.tex_format, 9, 3)); }

// params.blend_ops
uint BlendA() { return Bits(params.blend_ops, 0, 2); }
uint BlendB() { return Bits(params.blend_ops, 2, 2); }
uint BlendC() { return Bits(params.blend_ops, 4, 2); }
uint BlendD() { return Bits(params.blend_ops, 6, 2); }
bool ClampsToRectangle() { return Has(kClampRectangles) && Bits(params.blend_ops, 8, 8) > 1u; }
bool Target16() { return Has(kTarget16) && Bit(params.blend_ops, 16); }
uint SplitBlendMode() { return Bits(params.blend_ops, 17, 2); }
bool Shines() { return Has(kEffects) && Bit(params.blend_ops, 19); }
bool ModernSampling() { return Bit(params.blend_ops, 20); }
bool FadesAtSceneDepth() { return Has(kEffects) && Bit(params.blend_ops, 21); }
float Anisotropy() { return float(1u << Bits(params.blend_ops, 22, 3)); }
uint Filtering() { return Bits(params.blend_ops, 25, 2); }
bool HasDetailMap() { return Bit(params.blend_ops, 27); }

int SourceScale() { return Has(kSourceScale) ? int(params.scale) : 1; }
ivec2 ImageSize() { return ivec2(Bits(params.image_size, 0, 16), Bits(params.image_size, 16, 16)); }
ivec2 TextureSize() { return params.tw == 0u ? ImageSize() : ivec2(params.tw, params.th); }
bool SamplerCanWrap() { return params.wms <= kClamp && params.wmt <= kClamp; }

float Divisor() { return coordinate.z == 0.0 ? 1.0 : coordinate.z; }

ivec4 Nearest(vec4 value) { return ivec4(floor(value + 0.5)); }
ivec4 Bytes(vec4 colour) { return Nearest(colour * 255.0); }
ivec4 Bytes(uint word) { return ivec4((uvec4(word) >> uvec4(0, 8, 16, 24)) & 255u); }

// Where tap i of `taps` lies along a pixel's footprint, from -0.5 to 0.5.
float TapOffset(int i, int taps) { return (float(i) + 0.5) / float(taps) - 0.5; }

// A level of detail lies on one mip level or between two.
int LevelsAt(float lod) { return fract(lod) > 0.0 ? 2 : 1; }
float LevelWeight(float lod, int i) { return i == 0 ? 1.0 - fract(lod) : fract(lod); }

// How to cover a pixel's footprint in a texture with at most `most` taps.
struct Footprint {
  vec2 axis;
  int taps;
  float lod;
};

Footprint MeasureFootprint(vec2 dx, vec2 dy, float most, int last_level, float least) {
  float lx = length(dx), ly = length(dy);
  float major = max(lx, ly);
  float taps = clamp(ceil(major / max(min(lx, ly), least)), 1.0, most);
  float bias = most > 1.0 ? 1.0 : 0.0;
  float lod = clamp(log2(max(major / taps, least)) - bias, 0.0, float(last_level));
  return Footprint(lx >= ly ? dx : dy, int(taps), lod);
}
