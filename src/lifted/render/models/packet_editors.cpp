// Editors of a model's packet area, block by block and vertex by vertex, the animated vertex
// waves that rebuild fields from the rest copy, and that copy itself.
#include "lifted/flow/memory/routines.h"
#include "lifted/library/support/routines.h"
#include "lifted/records/game_mode.h"
#include "lifted/records/tables.h"
#include "lifted/render/models/routines.h"
#include "lifted/sdk/vu0/routines.h"
#include "lifted/system/vectors/routines.h"

namespace lifted {

namespace {

GLOBAL(0x4D6E38, RippleDivisor, F32);

constexpr u32 kRegisterTex0Context2 = 7;
constexpr u32 kTextureHeaderWord = 0x15;
constexpr u32 kPrimFlags = 0x03F00000;  // FGE, ABE, AA1, FST, CTXT and FIX of the GIF tag

u32 VertexCount(Ptr<ModelPacketBlock> block) { return ((block->tag_word & 0x0FFFFFFF) - 10) >> 2; }

// The block after this one, by its tag's count.
Ptr<ModelPacketBlock> After(Ptr<ModelPacketBlock> block) {
  const u32 length = block->tag_word;
  return block.As<ModelPacketBlock>(static_cast<i32>(0xB0 + ((16 * length - 0xA0) & 0xFFFFFFC0)));
}

// Every block of every part, with the part's index.
template <class Visit>
void WalkBlocks(Ptr<ModelRecord> model, Ptr<void> area, Ptr<ShapeEntry> entries, Visit visit) {
  Ptr<ModelPacketBlock> block = area.As<ModelPacketBlock>();
  for (i32 i = 0; i < model->shape_count; ++i) {
    LoopHead();
    const u16 blocks = entries[i]->packet_count;
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      block = visit(block, i);
    }
  }
}

// The same, calling `edit` for each vertex and stepping over the vertices.
template <class Edit>
void WalkVertices(Ptr<ModelRecord> model, Ptr<void> area, Ptr<ShapeEntry> entries, Edit edit) {
  WalkBlocks(model, area, entries, [&](Ptr<ModelPacketBlock> block, i32 part) {
    const u32 count = VertexCount(block);
    for (u32 j = 0; j < count; ++j) {
      LoopHead();
      edit(block->vertices + static_cast<i32>(j), part, count, j);
    }
    return (block->vertices + static_cast<i32>(count)).As<ModelPacketBlock>(16);
  });
}

// The live area and the rest copy, block for block, with the live block's count for both.
template <class Edit>
void WalkWithRest(Ptr<ModelRecord> model, Ptr<void> area, Ptr<ShapeEntry> entries, Edit edit) {
  Ptr<ModelPacketBlock> rest = model->rest_packets.Load().As<ModelPacketBlock>();
  WalkBlocks(model, area, entries, [&](Ptr<ModelPacketBlock> block, i32) {
    const u32 count = VertexCount(block);
    for (u32 j = 0; j < count; ++j) {
      LoopHead();
      edit(block->vertices + static_cast<i32>(j), rest->vertices + static_cast<i32>(j), count, j);
    }
    rest = (rest->vertices + static_cast<i32>(count)).As<ModelPacketBlock>(16);
    return (block->vertices + static_cast<i32>(count)).As<ModelPacketBlock>(16);
  });
}

}  // namespace

// The game's code steps 0x30 bytes short of the next block, so that its writes would land on
// that block's tag; it steps over whole blocks as every other walker does.
void SetModelPacketTexture::Body(Ptr<ModelRecord> model, Ptr<void> area, u64 value,
                                 Ptr<ShapeEntry> entries) {
  WalkBlocks(model, area, entries, [&](Ptr<ModelPacketBlock> block, i32) {
    block->register_value = value;
    block->register_address = kRegisterTex0Context2;
    block->header_word = kTextureHeaderWord;
    return After(block);
  });
}

// Bits outside FGE to FIX are only ever added.
void SetModelPrimitiveFlags::Body(Ptr<ModelRecord> model, Ptr<void> area, u32 bits,
                                  Ptr<ShapeEntry> entries) {
  WalkBlocks(model, area, entries, [&](Ptr<ModelPacketBlock> block, i32) {
    block->gif_tag_high = (block->gif_tag_high & ~kPrimFlags) | bits;
    return After(block);
  });
}

void SetModelVertexVector::Body(Ptr<ModelRecord> model, Ptr<void> area, Ptr<Vec4> vector,
                                Ptr<ShapeEntry> entries) {
  WalkVertices(model, area, entries, [&](Ptr<PacketVertex> vertex, i32, u32, u32) {
    VectorCopy(vertex->fourth, vector);
  });
}

// Only the given part's vertices; the walk runs on to the last part all the same.
void SetPartVertexVector::Body(Ptr<ModelRecord> model, Ptr<void> area, i32 part, Ptr<Vec4> vector,
                               Ptr<ShapeEntry> entries) {
  WalkBlocks(model, area, entries, [&](Ptr<ModelPacketBlock> block, i32 index) {
    if (index != part) return After(block);
    const u32 count = VertexCount(block);
    for (u32 j = 0; j < count; ++j) {
      LoopHead();
      VectorCopy(block->vertices[static_cast<i32>(j)]->fourth, vector);
    }
    return (block->vertices + static_cast<i32>(count)).As<ModelPacketBlock>(16);
  });
}

// p + p * (-2a) for each axis: 1 mirrors it, 0 leaves it, 0.5 flattens it.
void MirrorModelVertices::Body(Ptr<ModelRecord> model, Ptr<void> area, Ptr<Vec4> mirror,
                               Ptr<ShapeEntry> entries) {
  Local<Vec4[2]> work;
  const Ptr<Vec4> factor = work, product = work + 1;
  MemoryFill(factor, 0, SizeOf<Vec4>());
  factor->w = 1.0f;
  VectorSubtract(factor, factor, mirror);
  VectorAdd(factor, factor, factor);
  WalkVertices(model, area, entries, [&](Ptr<PacketVertex> vertex, i32, u32, u32) {
    VectorMultiply(product, vertex->position, factor);
    VectorAdd(vertex->position, vertex->position, product);
  });
}

void SwapModelVertexXY::Body(Ptr<ModelRecord> model, Ptr<void> area, Ptr<ShapeEntry> entries) {
  WalkVertices(model, area, entries, [&](Ptr<PacketVertex> vertex, i32, u32, u32) {
    const Ptr<u32> words = vertex->third.As<u32>();
    const u32 x = words[0], y = words[1];
    words[0] = y;
    words[1] = x;
  });
}

// The vertices of a block rise and fall in three phases, a third of a turn apart.
void AnimateVertexWave::Body(Ptr<ModelRecord> model, Ptr<void> area, i32 period,
                             Ptr<ShapeEntry> entries, F32 amplitude) {
  const i32 step = Div(4096, period);
  const u32 time = RemUnsigned(BattleFrameCounter, static_cast<u32>(period));
  const i32 phase = RemNoTrap(static_cast<i32>(time * static_cast<u32>(step)), 4096);
  WalkWithRest(model, area, entries,
               [&](Ptr<PacketVertex> live, Ptr<PacketVertex> rest, u32 count, u32 j) {
                 const i32 left = static_cast<i32>(count - j);
                 const F32 s = SineTable[phase + left % 3 * 512];
                 live->third->z = rest->third->z + s * amplitude;
               });
}

// Rings that run out from the model's origin in x and z.
void AnimateVertexRipple::Body(Ptr<ModelRecord> model, Ptr<void> area, i32 period,
                               Ptr<ShapeEntry> entries, F32 amplitude) {
  const i32 step = Div(2048, period);
  const u32 time = RemUnsigned(BattleFrameCounter, static_cast<u32>(period));
  const i32 phase = RemNoTrap(static_cast<i32>(time * static_cast<u32>(step)), 2048);
  if (model->shape_count == 0) return;
  const F32 divisor = RippleDivisor;
  Local<Vec4> squares;
  WalkWithRest(model, area, entries, [&](Ptr<PacketVertex> live, Ptr<PacketVertex> rest, u32, u32) {
    VectorMultiply(squares, live->position, live->position);
    const F32 sum = squares->x + squares->z;
    const i32 index = Trunc(2048.0f * (sum / divisor));
    const F32 s = SineTable[phase + index];
    live->second->y = rest->second->y * (s * amplitude);
  });
}

// The copy starts at the next 16-byte boundary and takes the quadword after the last block.
Ptr<void> CopyModelPacketArea::Body(Ptr<void> destination, Ptr<ModelRecord> model,
                                    Ptr<ShapeEntry> entries) {
  const Ptr<void> source = model->packet_base;
  const u16 parts = model->shape_count;
  const Ptr<void> copy = destination.AlignedUp(16);
  model->rest_packets = copy;
  Ptr<ModelPacketBlock> block = source.As<ModelPacketBlock>();
  for (i32 i = 0; i < parts; ++i) {
    LoopHead();
    const u16 blocks = entries[i]->packet_count;
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      const u32 length = block->tag_word;
      block = block.As<ModelPacketBlock>(static_cast<i32>(((length * 16 - 160) & ~63u) + 176));
    }
  }
  const i32 length = BytesBetween(source, block);
  CopyWords(model->rest_packets.Load().As<u32>(), source.As<u32>(),
            static_cast<u32>((length + 16) / 4));
  return copy.As<void>(length + 16);
}

}  // namespace lifted

namespace lifted {

// Adds the vector, falling off with the square of the distance, to the fourth quadword of every
// vertex within the radius of the point; every other vertex gets its rest value back. The
// point's w, the radius, becomes 1.
i32 AddVertexVectorNearPoint::Body(Ptr<ModelRecord> model, Ptr<void> area, Ptr<Vec4> point,
                                   Ptr<Vec4> vector, Ptr<ShapeEntry> entries) {
  const F32 radius = point->w;
  const F32 reach = radius * radius;
  point->w = 1.0f;
  const F32 inverse = 1.0f / reach;
  if (model->shape_count == 0) return 0;
  Local<Matrix4> inverted;
  Local<Vec4[3]> work;
  const Ptr<Vec4> local = work, difference = work + 1, scaled = work + 2;
  Ptr<ModelPacketBlock> live = area.As<ModelPacketBlock>();
  Ptr<ModelPacketBlock> rest = model->rest_packets.Load().As<ModelPacketBlock>();
  for (i32 i = 0; i < model->shape_count; ++i) {
    LoopHead();
    Vu0MatrixRigidInverse(inverted, model->parts[i]->node_matrix);
    MatrixApply(local, inverted, point);
    const u16 blocks = entries[i]->packet_count;
    for (u32 b = 0; b < blocks; ++b) {
      LoopHead();
      const u32 count = VertexCount(live);
      for (u32 j = 0; j < count; ++j) {
        LoopHead();
        const Ptr<PacketVertex> vertex = live->vertices + static_cast<i32>(j);
        const Ptr<PacketVertex> resting = rest->vertices + static_cast<i32>(j);
        VectorSubtract(difference, vertex->position, local);
        const F32 dx = difference->x, dy = difference->y, dz = difference->z;
        const F32 distance = (dx * dx + dy * dy) + dz * dz;
        if (distance > reach) {
          VectorCopy(vertex->fourth, resting->fourth);
        } else {
          VectorScale(scaled, vector, 1.0f - distance * inverse);
          VectorAdd(vertex->fourth, resting->fourth, scaled);
        }
      }
      rest = (rest->vertices + static_cast<i32>(count)).As<ModelPacketBlock>(16);
      live = (live->vertices + static_cast<i32>(count)).As<ModelPacketBlock>(16);
    }
  }
  return 0;
}

}  // namespace lifted
