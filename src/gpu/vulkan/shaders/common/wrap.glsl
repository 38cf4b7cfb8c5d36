// The wrap modes of the GS's CLAMP register.

const uint kRepeat = 0u;
const uint kClamp = 1u;
const uint kRegionClamp = 2u;
const uint kRegionRepeat = 3u;

// The remainder that is never negative. GLSL leaves % undefined for negative operands.
int Modulo(int i, int size) {
  return i >= 0 ? i % size : size - 1 - (-i - 1) % size;
}

// Texel i of an axis `size` texels long, where every GS texel is k texels of the image.
int Wrap(int i, int size, uint mode, int lo, int hi, int k) {
  switch (mode) {
    case kRepeat: return k == 1 || (size & (size - 1)) == 0 ? i & (size - 1) : Modulo(i, size);
    case kClamp: return clamp(i, 0, size - 1);
    case kRegionClamp: return min(max(i, lo * k), hi * k + k - 1);
    default: return (i & lo) | hi;
  }
}
