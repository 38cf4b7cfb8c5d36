// A rectangle of a GS buffer and of the image that stands for it.

layout(push_constant) uniform Swizzle {
  uint bp, bw, psm;
  uint cols;  // the end column
  uint rows;  // the number of rows
  uint to_memory, row0, scale, keep_colour, col0;
} swizzle;
