#version 450
// Ambient occlusion and sun shadows at the reduced size. Writes the light that is left and the
// distance.

#include "effect.glsl"

#define RADIUS p[4]
#define SIMPLE_STRENGTH p[5]
#define FAR p[6]
#define SUN vec3(p[7], p[8], p[9])
#define SHADOW_STRENGTH p[10]
#define SHADOW_REACH p[11]
#define CAR_POSITION vec3(p[12], p[13], p[14])
#define CAR_RADIUS p[15]
#define WIDE_STRENGTH p[16]
#define WIDE_RADIUS p[17]
#define BY_HORIZONS (p[18] > 0.5)
#define HORIZON_EXPONENT p[19]
#define DEBUG_VIEW p[20]
#define DEBUG_SCALE p[21]

// The point being shaded.
vec2 pixel;
vec3 centre;
vec3 normal;
float spin;

int Div() { return max(divisor, 2); }

ivec2 AoCell(vec2 point) {
  return clamp(ivec2(floor((point - vec2(rect.xy)) / float(Div()))), ivec2(0), size - 1);
}

vec3 AoPos(vec2 point) {
  ivec2 cell = AoCell(point);
  vec2 halves = FetchA(cell).xy;
  return ViewPos(CellCentre(cell, Div()), halves.x + halves.y);
}

float ScreenRadius(float radius) { return radius / (p[3] * centre.z) * 0.5 * RectSize().y; }

// The angle from the view vector to the highest thing that lies along `way`.
float Horizon(vec2 way, vec3 view) {
  float jitter = StillNoise(vec2(Cell() + ivec2(7, 3)));
  float best = -1.0;
  for (int k = 0; k < 6; ++k) {
    vec3 dv = AoPos(pixel + way * (float(k) + jitter) / 6.0) - centre;
    float len = length(dv);
    if (len < 1e-4) continue;
    float fade = clamp(1.0 - len * len / (RADIUS * RADIUS), 0.0, 1.0);
    best = max(best, mix(-1.0, dot(dv / len, view) - 0.08, fade));
  }
  return acos(clamp(best, -1.0, 1.0));
}

float Arc(float h, float gamma) { return cos(gamma) - cos(2.0 * h - gamma) + 2.0 * h * sin(gamma); }

// The cosine-weighted share of the sky that is seen within one slice through the view vector.
float SeenInSlice(vec2 d, float reach) {
  vec3 view = normalize(-centre);
  vec3 dir = ViewPos(pixel + d * float(Div()), centre.z) - centre;
  dir = normalize(dir - view * dot(dir, view));
  vec3 axis = normalize(cross(dir, view));
  vec3 projected = normal - axis * dot(normal, axis);
  float len = length(projected);
  if (len < 1e-4) return 1.0;

  float gamma = sign(dot(projected, dir)) * acos(clamp(dot(projected, view) / len, -1.0, 1.0));
  float h1 = gamma + min(Horizon(d * reach, view) - gamma, kPi / 2.0);
  float h0 = gamma + max(-Horizon(-d * reach, view) - gamma, -kPi / 2.0);
  return 0.25 * len * (Arc(h0, gamma) + Arc(h1, gamma));
}

float HorizonLight(float reach) {
  float seen = 0.0;
  for (int s = 0; s < 3; ++s) {
    seen += SeenInSlice(Direction((float(s) + spin / (2.0 * kPi)) * kPi / 3.0), reach);
  }
  return pow(clamp(seen / 3.0, 0.0, 1.0), max(HORIZON_EXPONENT, 0.1));
}

// One tap of a spiral: how near it is (x), and how far it rises above the surface (y).
vec2 SpiralTap(float along, float angle, float reach, float radius, float bias) {
  vec3 v = AoPos(pixel + Direction(angle) * along * reach) - centre;
  float r2 = radius * radius;
  float rise = (dot(v, normal) - bias * centre.z) / (dot(v, v) + 0.01 * r2);
  return max(vec2(r2 - dot(v, v), rise), 0.0);
}

float SimpleLight(float reach) {
  float sum = 0.0;
  for (int k = 0; k < 12; ++k) {
    float a = (float(k) + 0.5) / 12.0;
    vec2 tap = SpiralTap(a, a * 14.0 * kPi + spin, reach, RADIUS, 0.002);
    sum += tap.x * tap.x * tap.x * tap.y;
  }
  return max(0.0, 1.0 - sum * SIMPLE_STRENGTH * 5.0 / (pow(RADIUS, 6.0) * 12.0));
}

float WideLight() {
  if (WIDE_STRENGTH <= 0.0 || WIDE_RADIUS <= RADIUS) return 1.0;
  float reach = min(ScreenRadius(WIDE_RADIUS), 320.0);
  float sum = 0.0;
  for (int k = 0; k < 8; ++k) {
    float a = (float(k) + 0.5) / 8.0;
    vec2 tap = SpiralTap(a, a * 6.0 * kPi + spin + 1.3, reach, WIDE_RADIUS, 0.004);
    sum += tap.x * tap.y;
  }
  return max(0.0, 1.0 - sum * WIDE_STRENGTH * 2.5 / (pow(WIDE_RADIUS, 4.0) * 8.0));
}

// Marches towards the sun in growing steps, looking for a surface just in front of the ray.
bool InShadow() {
  vec3 start = centre + normal * (0.02 + 0.002 * centre.z);
  float grow = pow(SHADOW_REACH / 0.06, 0.05);
  float t = 0.06;
  for (int k = 0; k < 20; ++k, t *= grow) {
    vec3 x = start + SUN * t * (1.0 + 0.25 * StillNoise(vec2(Cell() + k)));
    if (x.z < 0.3 || !InRect(ToPixel(x))) return false;
    float behind = x.z - AoPos(ToPixel(x)).z;
    if (behind > 0.02 * x.z + 0.02 && behind < 0.6 + 0.08 * x.z) return true;
  }
  return false;
}

float Light() {
  float screen_radius = ScreenRadius(RADIUS);
  if (centre.z > FAR || screen_radius < 1.0) return 1.0;
  normal = NormalAt(pixel, centre, float(Div()));
  spin = StillNoise(vec2(Cell())) * 2.0 * kPi;

  if (DEBUG_VIEW > 3.5) return (DEBUG_VIEW > 4.5 ? normal.y : normal.x) * 0.5 + 0.5;
  if (DEBUG_VIEW > 2.5) return DEBUG_SCALE > 0.5 ? centre.z / 200.0 : screen_radius / 100.0;

  float reach = min(screen_radius, 160.0);
  float ao = (BY_HORIZONS ? HorizonLight(reach) : SimpleLight(reach)) * WideLight();
  ao = mix(ao, 1.0, smoothstep(0.6 * FAR, FAR, centre.z));
  float on_car = OnCar(centre, CAR_POSITION, CAR_RADIUS, 3.5);
  ao = mix(ao, 1.0 - (1.0 - ao) * 0.35, on_car);

  float lit = dot(normal, SUN);
  if (SHADOW_STRENGTH > 0.0 && lit > 0.0 && on_car < 0.99 && InShadow()) {
    float nearness = 1.0 - smoothstep(0.5 * FAR, FAR, centre.z);
    ao *= 1.0 - SHADOW_STRENGTH * smoothstep(0.0, 0.25, lit) * nearness * (1.0 - on_car);
  }
  return ao;
}

void main() {
  if (OutsidePass()) return;
  pixel = CellCentre(Cell(), Div());
  centre = ViewPos(pixel);
  // The sky's distance must stay finite in half precision, or the blur would make NaNs of it.
  Store(vec4(Light(), min(centre.z, 60000.0), 0.0, 0.0));
}
