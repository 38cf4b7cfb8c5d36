// Register writes on the GIF side: those that make up vertices end here, the rest are handed on.
#include "runtime/gs/gif/gif_decoder.h"
#include "runtime/kernel/vif1/source_address.h"

namespace ps2host::gs {

// The cases that return keep their value in `state_.vertex` or turn it into a vertex, so the sink
// never sees them as registers. The cases that break go on to `StoreRegister`, even where a copy
// is kept here.
void GifDecoder::WriteRegister(Reg reg, u64 value) {
  state_.statistics.CountWrite(reg);
  VertexRegisters& vertex = state_.vertex;
  switch (reg) {
    case Reg::kRgbaq:
      vertex.rgba = static_cast<u32>(value);
      vertex.q = Rgbaq::Decode(value).q;
      if (tracing()) state_.sources.colour = g_vifSourceAddress.load();
      return;
    case Reg::kSt: vertex.st = St::Decode(value); return;
    case Reg::kUv: vertex.uv = Uv::Decode(value); return;
    case Reg::kFog: vertex.fog = Fog::Decode(value).f; return;
    case Reg::kXyz2:
    case Reg::kXyz3: {
      const Xyz position = Xyz::Decode(value);
      // Only XYZ2 draws; XYZ3 just queues its vertex. Neither carries fog, so the FOG register
      // supplies it, whereas XYZF brings its own and leaves `vertex.fog` alone.
      return AddVertex(position.x, position.y, position.z, vertex.fog, reg == Reg::kXyz2);
    }
    case Reg::kXyzf2:
    case Reg::kXyzf3: {
      const Xyzf position = Xyzf::Decode(value);
      return AddVertex(position.x, position.y, position.z, position.f, reg == Reg::kXyzf2);
    }
    case Reg::kPrim: state_.primitive.prim = value; break;
    case Reg::kPrMode: state_.primitive.prmode = value; break;
    case Reg::kPrModeCont: state_.primitive.prmodecont = value; break;
    case Reg::kXyOffset_1:
    case Reg::kXyOffset_2: WriteXyOffset(reg == Reg::kXyOffset_1 ? 0 : 1, value); break;
    default: break;
  }
  sink_.StoreRegister(reg, value);
}

void GifDecoder::WritePacked(GifReg descriptor, Quadword quadword) {
  switch (descriptor) {
    case GifReg::kPrim: return WriteRegister(Reg::kPrim, Prim::Decode(quadword.lo).Encode());
    // PACKED colour, ST and UV bypass `WriteRegister` and so are not counted in the statistics.
    // `VertexRun` must count the same way.
    case GifReg::kRgbaq:
      state_.sources.colour = state_.word_address;
      return state_.vertex.Set(PackedRgba::Decode(quadword));
    case GifReg::kSt: return state_.vertex.Set(PackedStq::Decode(quadword));
    case GifReg::kUv: return state_.vertex.Set(PackedUv::Decode(quadword));
    case GifReg::kXyzf2:
    case GifReg::kXyzf3: {
      const PackedXyzf packed = PackedXyzf::Decode(quadword);
      // The ADC bit decides between the drawing and the non-drawing register, and the write is
      // counted under the one chosen.
      return WriteRegister(PositionRegister(descriptor, packed.adc),
                           Xyzf{packed.x, packed.y, packed.z, packed.f}.Encode());
    }
    case GifReg::kXyz2:
    case GifReg::kXyz3: {
      const PackedXyz packed = PackedXyz::Decode(quadword);
      return WriteRegister(PositionRegister(descriptor, packed.adc),
                           Xyz{packed.x, packed.y, packed.z}.Encode());
    }
    case GifReg::kFog: return WriteRegister(Reg::kFog, Fog{PackedFog::Decode(quadword).f}.Encode());
    case GifReg::kAddressData: {
      const AddressData write = AddressData::Decode(quadword);
      // An RGBAQ written this way takes Q from its own value, not from `packed_q`.
      return WriteRegister(write.reg, write.value);
    }
    case GifReg::kNop: return;
    default: return WriteRegister(static_cast<Reg>(descriptor), quadword.lo);
  }
}

void GifDecoder::WriteXyOffset(u32 context, u64 value) {
  // Compares with the old value, so it has to run before the store below.
  if (tracing() && value != state_.xyoffset[context]) {
    sink_.TraceText(DescribeXyOffset(context, value));
  }
  state_.xyoffset[context] = value;
}

void GifDecoder::AddVertex(u32 x, u32 y, u32 z, u32 fog, bool draw) {
  if (tracing()) {
    const u32 address = state_.word_address;
    // Address 0 means that the word's origin is unknown; the VIF's current source stands in.
    state_.sources.vertex = address != 0 ? address : g_vifSourceAddress.load();
    sink_.SetTraceSources(state_.sources);
  }
  // Worked out for each vertex, since PRIM, XYOFFSET or SMODE2 may have changed since the last.
  // With `ofx` 32768, an x of 32776 lands at pixel 0.5.
  const XyOffset origin = state_.Origin(options_.half_line_rule);
  sink_.AddVertex(state_.vertex.MakeVertex(origin, x, y, z, fog), draw);
}

}  // namespace ps2host::gs
