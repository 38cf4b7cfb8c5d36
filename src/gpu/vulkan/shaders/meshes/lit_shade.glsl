// The lighting of the room and character programs again, for each pixel. A detail map, which takes
// the scene depth's place in set 2, adds bumps (rgb) and gloss (a).

#include "header.glsl"

layout(location = 4) in float lit_on;
layout(location = 5) flat in uint lit_program;
layout(location = 6) in vec4 lit_place;  // w is the normal's length before interpolation
layout(location = 7) in vec3 lit_normal;
layout(location = 8) in vec4 lit_colour;
layout(location = 9) flat in vec3 lit_eye;

struct Point {
  vec3 place;
  vec3 normal;
  float shine;
};

struct Light {
  vec3 direction;
  float atten;
};

Point PointOnSurface() {
  float nl = length(lit_normal);
  Point point = Point(lit_place.xyz, nl > 0.0 ? lit_normal * (lit_place.w / nl) : lit_normal, 0.0);
#ifndef FEEDBACK
  if (HasDetailMap()) {
    // The tangent frame comes from how place and texture coordinates change across the screen.
    vec2 uv = coordinate.xy / Divisor();
    vec4 detail = texture(scene_depth, uv);
    vec3 un = point.normal / max(lit_place.w, 1e-6);
    vec3 q1 = cross(dFdy(point.place), un), q2 = cross(un, dFdx(point.place));
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    vec3 tx = q1 * duv1.x + q2 * duv2.x, ty = q1 * duv1.y + q2 * duv2.y;
    float k = inversesqrt(max(max(dot(tx, tx), dot(ty, ty)), 1e-30));
    if (nl > 0.0) {
      point.normal = normalize(mat3(tx * k, ty * k, un) * (detail.rgb * 2.0 - 1.0)) * lit_place.w;
      point.shine = detail.a;
    }
  }
#endif
  return point;
}

Light PointLight(Point point, vec3 position, float reach) {
  vec3 l = position - point.place;
  float rs = inversesqrt(max(dot(l, l), 1e-30));
  return Light(l * rs, min(reach * rs, 1.0));
}

// The share of a light's colour that reaches the eye: diffuse, and specular where there is gloss.
float Reflected(Point point, Light light) {
  float share = max(dot(light.direction, point.normal), 0.0);
  if (point.shine > 0.0) {
    vec3 halfway = normalize(normalize(light.direction) + normalize(lit_eye - point.place));
    float cosine = max(dot(normalize(point.normal), halfway), 0.0);
    share += point.shine * pow(cosine, 8.0 + 56.0 * point.shine);
  }
  return share * light.atten;
}

vec3 RoomColour(Point point) {
  Light light = PointLight(point, HeaderColumn(kRoomLightPosition, 0), H(kRoomLightRange).x);
  vec3 c = H(kRoomLightColour).rgb * Reflected(point, light) +
           (H(kRoomMaterial).rgb * light.atten + H(kRoomAmbient).rgb) * lit_colour.rgb;
  return min(c, 128.0) * H(kRoomColourScale).rgb;
}

vec3 CharacterColour(Point point) {
  vec3 c = H(kCharsAmbient).rgb;
  for (int k = 0; k < 3; ++k) {
    vec3 position = HeaderColumn(kCharsLightPositions, k);
    Light light = Light(position, 1.0);
    if (k > 0) light = PointLight(point, position, H(kCharsLightRanges)[k]);
    c += H(kCharsLightColours + k).rgb * Reflected(point, light) +
         H(kCharsLightAmbients + k).rgb * light.atten;
  }
  return min(c, 128.0) * H(kCharsColourScale).rgb;
}

vec4 LitShade(vec4 vertex_shade) {
  Point point = PointOnSurface();  // before the branch, as it takes derivatives
  if (lit_on < 0.999) return vertex_shade;
  vec3 c = lit_program == 0u ? RoomColour(point) : CharacterColour(point);
  return vec4(clamp(floor(c), 0.0, 255.0) / 255.0, vertex_shade.a);
}
