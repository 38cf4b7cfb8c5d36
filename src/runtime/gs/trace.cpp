/*
 * Turns draw calls, GIF tags and raw register values into text. The functions only read what they
 * are given and return strings, so writing them to the trace's output is left to the caller. A
 * draw becomes one text of several lines: DescribeDraw joins the primitive, the middle vertex if
 * there is one, the sampling state and the targets.
 */
#include "runtime/gs/trace.h"

#include "base/text.h"
#include "runtime/gs/registers.h"

namespace ps2host::gs {
namespace {

// Casts explicitly because %u and %X need an unsigned argument, and a scoped enum does not convert
// to one by itself.
template <typename Enum>
unsigned Code(Enum value) {
  return static_cast<unsigned>(value);
}

// Where u64 is unsigned long, it is not the type that %llX expects, even at the same width.
unsigned long long Word(u64 value) { return value; }

// The draw must have at least one vertex, since front() and back() of an empty range are
// undefined. The colour is that of the last vertex alone.
std::string DescribePrimitive(const DrawCall& draw, TraceSources sources) {
  const Tex0 tex0 = Tex0::Decode(draw.context->tex0);
  const Vertex& first = draw.vertices.front();
  const Vertex& last = draw.vertices.back();
  const Rgbaq colour = Rgbaq::Decode(last.rgba);
  // tw and th are exponents, so a tw of 8 prints as 256. uv stays in sixteenths of a texel: 24
  // means 1.5 texels.
  return Format(
      "[gs] prim %llX tex0 tbp %X tbw %u psm %02X %ux%u cbp %X cpsm %u csm %u csa %u cld %u | "
      "(%.1f,%.1f)-(%.1f,%.1f) uv (%u,%u)-(%u,%u) st (%.3f,%.3f)-(%.3f,%.3f) q %.3f-%.3f "
      "rgba %02X%02X%02X%02X z %X-%X from %08X xyz %08X\n",
      Word(draw.prim), tex0.tbp0, tex0.tbw, Code(tex0.psm), 1u << tex0.tw, 1u << tex0.th, tex0.cbp,
      Code(tex0.cpsm), Code(tex0.csm), tex0.csa, Code(tex0.cld), first.x, first.y, last.x, last.y,
      first.u, first.v, last.u, last.v, first.s, first.t, last.s, last.t, first.q, last.q, colour.r,
      colour.g, colour.b, colour.a, first.z, last.z, sources.colour, sources.vertex);
}

std::string DescribeMiddleVertex(const Vertex& middle) {
  return Format("[gs]   middle vertex (%.1f,%.1f) st (%.4f,%.4f) q %.4f\n", middle.x, middle.y,
                middle.s, middle.t, middle.q);
}

std::string DescribeSampling(const DrawCall& draw) {
  const Tex0 tex0 = Tex0::Decode(draw.context->tex0);
  return Format("[gs]   tex1 %llX clamp %llX texa %llX tfx %u tcc %u\n", Word(draw.context->tex1),
                Word(draw.context->clamp), Word(draw.texa), Code(tex0.tfx), Code(tex0.tcc));
}

std::string DescribeTargets(const ContextRegisters& context) {
  const Frame frame = Frame::Decode(context.frame);
  const Zbuf zbuf = Zbuf::Decode(context.zbuf);
  // The depth format is printed relative to kZ32, which itself shows as 00.
  return Format(
      "[gs]   frame fbp %X fbw %u psm %02X fbmsk %08X; zbuf zbp %X psm %02X zmsk %u; test %llX "
      "alpha %llX\n",
      frame.fbp, frame.fbw, Code(frame.psm), frame.fbmsk, zbuf.zbp,
      Code(zbuf.psm) - Code(Psm::kZ32), Code(zbuf.zmsk), Word(context.test), Word(context.alpha));
}

}  // namespace

std::string DescribeTag(u32 path, const GifTag& tag) {
  return Format("[gs] tag path %d nloop %u eop %u pre %u prim %X flg %u nreg %u regs %016llX\n",
                static_cast<int>(path), tag.nloop, Code(tag.eop), Code(tag.pre), tag.prim,
                Code(tag.flg), tag.RegisterCount(), Word(tag.regs));
}

// `context` counts from 0, so context 0 prints as xyoffset_1. The offsets are in sixteenths of a
// pixel and lose their fraction: 32776 / 16 prints as 2048.
std::string DescribeXyOffset(u32 context, u64 value) {
  const XyOffset offset = XyOffset::Decode(value);
  return Format("[gs] xyoffset_%u (%u, %u)\n", context + 1, offset.ofx / 16, offset.ofy / 16);
}

// Prints both ends whatever the direction is.
std::string DescribeTransfer(const RegisterFile& registers) {
  const BitBltBuf buffers = BitBltBuf::Decode(registers.bitbltbuf);
  const TrxPos corners = TrxPos::Decode(registers.trxpos);
  const TrxReg size = TrxReg::Decode(registers.trxreg);
  return Format(
      "[gs] transfer dir %u: src %X/%u psm %02X (%u,%u) -> dst %X/%u psm %02X (%u,%u), %ux%u\n",
      Code(registers.trxdir), buffers.sbp, buffers.sbw, Code(buffers.spsm), corners.ssax,
      corners.ssay, buffers.dbp, buffers.dbw, Code(buffers.dpsm), corners.dsax, corners.dsay,
      size.rrw, size.rrh);
}

std::string DescribeDraw(const DrawCall& draw, TraceSources sources) {
  std::string text = DescribePrimitive(draw, sources);
  // The primitive's line already shows the first and last vertices, so only a draw of exactly
  // three has one left to show.
  if (draw.vertices.size() == 3) text += DescribeMiddleVertex(draw.vertices[1]);
  return text + DescribeSampling(draw) + DescribeTargets(*draw.context);
}

}  // namespace ps2host::gs
