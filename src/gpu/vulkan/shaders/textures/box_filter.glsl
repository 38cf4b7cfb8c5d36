// Four texels into one. Colours count by their alpha, so that what is invisible does not bleed in.

vec4 BoxFilter(vec4 a, vec4 b, vec4 c, vec4 d) {
  vec4 sum = a + b + c + d;
  if (sum.a == 0.0) return sum / 4.0;
  return vec4((a.rgb * a.a + b.rgb * b.a + c.rgb * c.a + d.rgb * d.a) / sum.a, sum.a / 4.0);
}
