// The vector units' arithmetic, which rounds toward zero, on a GPU that rounds to nearest: each
// operation also works out its exact error, and steps back when it has overshot.
// With NO_FMA the error of a product comes from splitting its factors instead of a fused operation.

const float kLargest = 3.402823466e38;

float TowardZero(float x) { return uintBitsToFloat(floatBitsToUint(x) - 1u); }
float AwayFromZero(float x) { return uintBitsToFloat(floatBitsToUint(x) + 1u); }

// The rounded result r, given its error e. Without branches, as it is inlined hundreds of times.
float Fix(float r, float e) { return mix(r, TowardZero(r), sign(e) * sign(r) < 0.0); }

#ifdef NO_FMA
vec2 Split(float a) {
  precise float c = 4097.0 * a;
  precise float high = c - (c - a);
  precise float low = a - high;
  return mix(vec2(high, low), vec2(a, 0.0), bvec2(isinf(c)));
}

float ProductError(float a, float b, float r) {
  vec2 x = Split(a), y = Split(b);
  precise float e = (x.x * y.x - r) + x.x * y.y + x.y * y.x + x.y * y.y;
  return e;
}
#else
float ProductError(float a, float b, float r) {
  precise float e = fma(a, b, -r);
  return e;
}
#endif

// a * b - c with the exact product, for a product close to c.
float Excess(float a, float b, float c) {
  precise float r = a * b;
  precise float excess = (r - c) + ProductError(a, b, r);
  return excess;
}

float Mul(float a, float b) {
  precise float r = a * b;
  return Fix(r, ProductError(a, b, r));
}

float Add(float a, float b) {
  precise float r = a + b;
  precise float b_part = r - a;
  precise float e = (a - (r - b_part)) + (b - b_part);
  return Fix(r, e);
}

float Sub(float a, float b) { return Add(a, -b); }
float Madd(float acc, float a, float b) { return Add(acc, Mul(a, b)); }
float Msub(float acc, float a, float b) { return Sub(acc, Mul(a, b)); }

vec4 Mul(vec4 a, vec4 b) {
  return vec4(Mul(a.x, b.x), Mul(a.y, b.y), Mul(a.z, b.z), Mul(a.w, b.w));
}
vec4 Add(vec4 a, vec4 b) {
  return vec4(Add(a.x, b.x), Add(a.y, b.y), Add(a.z, b.z), Add(a.w, b.w));
}
vec4 Mul(vec4 a, float b) { return Mul(a, vec4(b)); }
vec4 Sub(vec4 a, vec4 b) { return Add(a, -b); }
vec4 Madd(vec4 acc, vec4 a, vec4 b) { return Add(acc, Mul(a, b)); }
vec4 Madd(vec4 acc, vec4 a, float b) { return Add(acc, Mul(a, b)); }

float Dot3(vec3 a, vec3 b) { return Madd(Madd(Mul(a.x, b.x), a.y, b.y), a.z, b.z); }

// m[0] * v.x + m[1] * v.y + m[2] * v.z, and the same with m[3] added last.
vec4 Rotate(mat4 m, vec4 v) { return Madd(Madd(Mul(m[0], v.x), m[1], v.y), m[2], v.z); }
vec4 Transform(mat4 m, vec4 v) { return Add(Rotate(m, v), m[3]); }

// The largest float whose product with |x| does not exceed 1, with the sign of x.
float Recip(float x) {
  float unit = floatBitsToInt(x) < 0 ? -1.0 : 1.0;
  float a = abs(x);
  if (a == 0.0) return unit * kLargest;
  precise float q = 1.0 / a;
  if (isinf(q) || q == 0.0) return unit * q;
  q -= q * Excess(a, q, 1.0);
  for (int i = 0; i < 2; ++i) q = Excess(q, a, 1.0) > 0.0 ? TowardZero(q) : q;
  return unit * (Excess(AwayFromZero(q), a, 1.0) > 0.0 ? q : AwayFromZero(q));
}

// y * y * x > 1
bool Past(float y, float x) {
  precise float square = y * y;
  precise float excess = Excess(square, x, 1.0) + ProductError(y, y, square) * x;
  return excess > 0.0;
}

float Rsqrt(float x) {
  if (x == 0.0) return kLargest;
  precise float y = inversesqrt(x);
  if (isinf(y) || y == 0.0) return y;
  y *= 1.5 - 0.5 * x * y * y;
  for (int i = 0; i < 2; ++i) y = Past(y, x) ? TowardZero(y) : y;
  return Past(AwayFromZero(y), x) ? y : AwayFromZero(y);
}

float SqrtTZ(float x) {
  float a = abs(x);
  if (a == 0.0) return 0.0;
  float r = sqrt(a);
  for (int i = 0; i < 2; ++i) r = Excess(r, r, a) > 0.0 ? TowardZero(r) : r;
  return Excess(AwayFromZero(r), AwayFromZero(r), a) > 0.0 ? r : AwayFromZero(r);
}

uint Ftoi(float y) {
  return y >= 2147483648.0 ? 0x7FFFFFFFu : y < -2147483648.0 ? 0x80000000u : uint(int(y));
}
uvec4 Ftoi(vec4 v) { return uvec4(Ftoi(v.x), Ftoi(v.y), Ftoi(v.z), Ftoi(v.w)); }

// To 12.4 fixed point.
uint Ftoi4(float y) { return Ftoi(Mul(y, 16.0)); }
uvec4 Ftoi4(vec4 v) { return Ftoi(Mul(v, 16.0)); }

// Dropping the bits that a float cannot hold rounds toward zero.
float ItofTZ(uint word) {
  bool negative = int(word) < 0;
  uint magnitude = negative ? 0u - word : word;
  int dropped = max(findMSB(magnitude) - 23, 0);
  float value = float(magnitude >> dropped << dropped);
  return negative ? -value : value;
}
float Itof12(uint word) { return ItofTZ(word) * (1.0 / 4096.0); }

// The units compare floats as sign-and-magnitude integers.
int Order(float x) {
  int bits = floatBitsToInt(x);
  return bits < 0 ? -(bits & 0x7FFFFFFF) : bits;
}
float VuMax(float a, float b) { return Order(a) < Order(b) ? b : a; }
float VuMin(float a, float b) { return Order(b) < Order(a) ? b : a; }
