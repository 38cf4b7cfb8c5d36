// Instanced strips. A vertex is its position and its texture coordinates; the third quadwords of a
// group of four vertices hold their normals' x, y and z, one vertex in each lane.

const int kInstancedNormalised = 0;
const int kInstancedLit = 1;

// The program adds a large float, so that the low byte of the sum's bits is the colour.
uvec4 InstancedColour(uint vertex) {
  if (!Mode(kInstancedLit)) return header[7];
  vec3 n;
  for (uint i = 0u; i < 3u; ++i) n[i] = MeshFloats(3u * (vertex / 4u * 4u + i) + 2u)[vertex % 4u];
  float lambert = Dot3(n, H(7).xyz);
  return floatBitsToUint(vec4(vec3(Madd(H(8).x, H(8).y, lambert)), Madd(H(7).w, 0.0, lambert)));
}

GsVertex InstancedVertex(uint vertex) {
  vec4 clip = ProjectUpright(Position(vertex));
  float q = Recip(clip.w);
  if (Mode(kInstancedNormalised)) clip.xyz = vec3(Mul(clip, 1024.0).xy, H(5).z);
  return GsVertex(Stq(MeshFloats(3u * vertex + 1u).xy, q), InstancedColour(vertex),
                  uvec4(Ftoi4(Madd(H(6), clip, q)).xyz, FWord(vertex)));
}
