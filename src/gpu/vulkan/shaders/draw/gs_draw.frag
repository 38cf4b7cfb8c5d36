#version 450
// The GS's pixel pipeline up to blending, in integers from 0 to 255. It is built in three forms,
// each also with MESH_LIGHTING in front:
//   DUAL_SOURCE  a second output carries the blend factor, so the GS's alpha is stored as it is
//   FEEDBACK     blends and masks here, from a copy of the target
//   neither      one output, for devices without dual-source blending

#include "../common/depth.glsl"
#include "draw_params.glsl"
#include "gs_sampling.glsl"
#include "replaced_sampling.glsl"

#ifdef FEEDBACK
layout(set = 2, binding = 0) uniform sampler2D destination;
#else
layout(set = 2, binding = 0) uniform sampler2D scene_depth;
#endif

#ifdef MESH_LIGHTING
#include "../meshes/lit_shade.glsl"
#endif

layout(location = 0) out vec4 colour;
#ifdef DUAL_SOURCE
layout(location = 0, index = 1) out vec4 factor;
#endif

// The clamp rectangle (least corner, greatest corner) in texels of a texture of `size`. Where it
// lies within a repeating texture, it also stays `inset` from the edge so that nothing wraps.
vec4 ClampBounds(vec2 size, float inset) {
  vec2 lo = min(range.xy, range.zw), hi = max(range.xy, range.zw);
  bvec2 held = bvec2(params.wms == kRepeat && lo.x >= 0.0 && hi.x <= 1.0,
                     params.wmt == kRepeat && lo.y >= 0.0 && hi.y <= 1.0);
  vec4 bounds = vec4(lo, hi) * size.xyxy;
  return mix(bounds, clamp(bounds, vec4(inset), size.xyxy - inset), held.xyxy);
}

ivec4 ReplacedTexture(vec2 uv) {
  vec2 r = uv * vec2(ImageSize()) / vec2(TextureSize());
  vec2 dx = dFdx(r), dy = dFdy(r);
  bool crisp = ClampsToRectangle() && Filtering() == kFilterAsAsked &&
               max(length(dx), length(dy)) <= 4.5;
  return Nearest(ReplacedSample(r, dx, dy, crisp, ClampBounds(vec2(ImageSize()), 0.5)));
}

ivec4 Texture() {
  vec2 size = vec2(TextureSize());
  vec2 uv = coordinate.xy / Divisor() * size;
  if (ClampsToRectangle()) {
    vec4 bounds = ClampBounds(size, !Replaced() && AsksLinear() ? 0.5 : 0.001);
    uv = clamp(uv, bounds.xy, bounds.zw);
  }
  // No replaced image is expanded, so a pipeline that replaces and never expands draws only
  // replaced images and needs no sampling of GS texels.
  if (Replaced() || (Has(kReplacement) && !Has(kExpansion))) return ReplacedTexture(uv);

  vec2 dx = dFdx(uv), dy = dFdy(uv);
  if (Has(kMipmapping) && ModernSampling() && Mipmapped()) {
    return SampleModern(uv, dx, dy, Mxl(), Anisotropy());
  }
  return SampleAsGs(uv, dx, dy);
}

ivec4 TextureFunction(ivec4 t, ivec4 v) {
  ivec4 c = t * v >> 7;
  switch (params.tfx) {
    case 1u: c = t; break;
    case 2u: c = ivec4(c.rgb + v.a, t.a + v.a); break;
    case 3u: c = ivec4(c.rgb + v.a, t.a); break;
  }
  if (params.tcc == 0u) c.a = v.a;
  return min(c, 255);
}

ivec3 Fogged(ivec3 rgb) {
  int f = int(fog * 255.0 + 0.5);
  return (rgb * f + Bytes(params.fogcol).rgb * (255 - f)) >> 8;
}

bool PassesAlphaTest(uint a) {
  switch (params.atst) {
    case 0u: return false;
    case 2u: return a < params.aref;
    case 3u: return a <= params.aref;
    case 4u: return a == params.aref;
    case 5u: return a >= params.aref;
    case 6u: return a > params.aref;
    case 7u: return a != params.aref;
    default: return true;
  }
}

// A batch may be drawn several times, each time for a share of its pixels.
bool BelongsToThisDraw(int alpha) {
  if (Has(kAlphaTest) && params.afail != 2u) {
    if (PassesAlphaTest(uint(alpha)) != (params.afail == 0u)) return false;
  }
  return !Has(kPabe) || params.pabe == 0u || (alpha >= 128) == (params.pabe == 1u);
}

// Brightens a sphere-mapped reflection towards its rim, and its highlights everywhere.
ivec3 Shine(ivec3 rgb) {
  vec2 st = coordinate.xy / Divisor() * 2.0 - 1.0;
  float facing = 1.0 - sqrt(1.0 - min(dot(st, st), 0.85));
  float fresnel = 0.04 + 0.96 * facing * facing * facing;
  float glint = 1.0 + 1.1 * smoothstep(96.0, 128.0, dot(vec3(rgb), vec3(0.299, 0.587, 0.114)));
  return ivec3(min(vec3(rgb) * (0.7 + 3.0 * fresnel) * glint, 255.0) + 0.5);
}

ivec3 Operand(uint code, ivec4 source, ivec4 dst) {
  return code == 0u ? source.rgb : code == 1u ? dst.rgb : ivec3(0);
}

// (A - B) * C + D, not yet clamped.
ivec3 Blend(ivec4 source, ivec4 dst) {
  int c = BlendC() == 0u ? source.a : BlendC() == 1u ? dst.a : int(params.fix);
  ivec3 difference = Operand(BlendA(), source, dst) - Operand(BlendB(), source, dst);
  return (difference * c >> 7) + Operand(BlendD(), source, dst);
}

ivec4 AsStored(ivec4 c) { return Target16() ? c & ivec4(0xF8, 0xF8, 0xF8, 0x80) : c; }

#ifdef FEEDBACK

ivec4 Finish(ivec4 c) {
  ivec4 dst = AsStored(Bytes(texelFetch(destination, ivec2(gl_FragCoord.xy), 0)));
  if (params.pabe != 2u) c.rgb = clamp(Blend(c, dst), 0, 255);
  ivec4 keep = Bytes(params.keep);
  return (dst & keep) | (AsStored(c) & ~keep);
}

#else

// Fades a particle out where it comes close to the scene behind it.
int FadeAtSceneDepth(int alpha) {
  ivec2 at = ivec2(gl_FragCoord.xy);
  if (any(greaterThanEqual(at, textureSize(scene_depth, 0)))) return alpha;
  vec4 scene = texelFetch(scene_depth, at, 0);
  float z = ZOfDepthF(gl_FragCoord.z);
  if (scene.w <= 0.5 || z <= scene.z + 0.5) return alpha;
  float mine = scene.y * 1024.0 / (z - scene.z);
  return int(float(alpha) * clamp((scene.x - mine) / (0.35 + 0.025 * mine), 0.0, 1.0) + 0.5);
}

// On a 16-bit target the blend is worked out here without the destination, in whole steps of 8,
// and the blender only adds it (mode 2) or subtracts it (mode 3): so it rounds as the GS does.
ivec3 SplitBlend(ivec4 c, uint mode) {
  ivec3 s = Blend(c, ivec4(0));
  return clamp(mode == 3u ? 7 - s : s, 0, 255);
}

ivec4 Finish(ivec4 c) {
  if (FadesAtSceneDepth()) c.a = FadeAtSceneDepth(c.a);
  uint mode = Has(kTarget16) && params.pabe != 2u ? SplitBlendMode() : 0u;
  if (mode != 0u) c.rgb = SplitBlend(c, mode);
#ifdef DUAL_SOURCE
  factor = vec4(mode != 0u ? 1.0 : float(params.fix_factor != 0u ? int(params.fix) : c.a) / 128.0);
  // A source alpha above 128 weighs the colour more than once, which no blend factor can: for
  // (Cs - 0) * As the colour is weighed here and the blender takes it whole.
  bool strong_source = params.fix_factor == 0u && BlendC() == 0u && c.a > 128;
  if (mode == 0u && strong_source && BlendA() == 0u && BlendB() == 2u) {
    c.rgb = clamp(Blend(c, ivec4(0)), 0, 255);
    factor = vec4(1.0);
  }
#endif
  return AsStored(c);
}

#endif

void main() {
#ifdef MESH_LIGHTING
  ivec4 c = Bytes(LitShade(shade));
#else
  ivec4 c = Bytes(shade);
#endif
  c = clamp(c, 0, 255);  // a pixel's centre may lie outside a multisampled triangle
  if (Has(kTexturing) && params.textured != 0u) c = TextureFunction(Texture(), c);
  if (Has(kFog) && params.fge != 0u) c.rgb = Fogged(c.rgb);
  if (!BelongsToThisDraw(c.a)) discard;
  if (Shines()) c.rgb = Shine(c.rgb);
  c = Finish(c);
  if (Has(kLogic) && params.logic != 0u) {
    c = params.logic == 1u ? Bytes(params.keep) : c & ~Bytes(params.keep);
  }
  colour = vec4(c) / 255.0;
}
