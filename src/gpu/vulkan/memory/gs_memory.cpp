/*
 * Keeps GS local memory and the CLUT in GPU buffers and records the transfers and compute
 * dispatches that change or read them. The constructor makes the buffers, the descriptor set that
 * every dispatch here binds, and the programs, then records the initial fill. CPU data comes in
 * through the upload ring or inside the command buffer itself. Only a read waits for the GPU; the
 * other operations are merely recorded, so their order in the command buffer and the barriers
 * between them decide what each one sees.
 */
#include "gpu/vulkan/memory/gs_memory.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

#include "embedded/LocalCopyComp.h"
#include "embedded/MemoryPatchComp.h"
#include "embedded/TextureDecodeComp.h"
#include "gpu/vulkan/failure.h"
#include "gpu/vulkan/memory/read_back.h"
#include "gpu/vulkan/recording/barriers.h"

namespace ps2gpu::vulkan {
namespace {

constexpr u64 kMemoryBytes = u64{kMemoryBlocks} * kBlockBytes;
// Both the size of `tables_` in words and the width of the dispatch in InitGsMemory, so the two
// change together.
constexpr u32 kTableWords = 768;
constexpr u32 kClutPartBytes = 64;

GpuBuffer MakeBuffer(const Context& context, u64 size) {
  auto buffer = CreateStorageBuffer(context.gpu, size);
  if (!buffer) throw SetupError("no GPU memory for GS local memory");
  return std::move(*buffer);
}

DescriptorSet Needed(DescriptorSet set, const char* failure) {
  if (!set) throw SetupError(failure);
  return set;
}

template <class Params>
ComputeProgram<Params> MakeProgram(const Context& context, Spirv code, const char* failure) {
  return Essential(failure, [&] {
    return ComputeProgram<Params>(context.maker, code, {context.bindings.gs_memory.layout()});
  });
}

// Cuts the range at the end of memory. From kMemoryBlocks - 2 to kMemoryBlocks + 3, two blocks'
// worth of bytes remain; an empty, reversed or wholly outside range gives 0.
u64 BytesWithinMemory(u32 first_block, u32 end_block) {
  end_block = std::min(end_block, kMemoryBlocks);
  return first_block < end_block ? u64{end_block - first_block} * kBlockBytes : 0;
}

// One patch for each word, so that the shader's invocations cannot undo one another.
std::map<u32, MemoryPatch> MergeByWord(std::span<const MemoryPatch> patches) {
  std::map<u32, MemoryPatch> merged;
  for (const MemoryPatch& patch : patches) {
    if (patch.address >= kMemoryBytes / 4) continue;
    // Later patches win where masks overlap. Value 0x1234 under mask 0xFFFF, followed by 0xAB00
    // under 0xFF00, becomes 0xAB34 under 0xFFFF.
    MemoryPatch& word = merged[patch.address];
    word = {patch.address, (word.value & ~patch.mask) | (patch.value & patch.mask),
            word.mask | patch.mask};
  }
  return merged;
}

}  // namespace

// The buffers are declared before the sets that name them, and members are made in that order. A
// missing buffer, set, patch program or decode program ends construction with a SetupError; a
// missing local copy program only leaves `local_copy_` null.
GsMemory::GsMemory(Context& context)
    : context_(context),
      memory_(MakeBuffer(context, kMemoryBytes)),
      linear_(MakeBuffer(context, kLinearBytes)),
      clut_(MakeBuffer(context, kClutBytes)),
      tables_(MakeBuffer(context, kTableWords * 4)),
      clut_set_(Needed(context.bindings.clut.Allocate({Descriptor::Buffer(clut_.buffer)}),
                       "no descriptor set for the CLUT")),
      set_(Needed(context.bindings.gs_memory.Allocate(
                      {Descriptor::Buffer(memory_.buffer), Descriptor::Buffer(linear_.buffer),
                       Descriptor::Buffer(clut_.buffer), Descriptor::Buffer(tables_.buffer)}),
                  "no descriptor set for GS local memory")),
      patch_(MakeProgram<PatchGroup>(context, embedded::MemoryPatchComp(),
                                     "the memory patch shader did not load")),
      decode_(MakeProgram<DecodeParams>(context, embedded::TextureDecodeComp(),
                                        "the texture decode shader did not load")),
      local_copy_(Optional<ComputeProgram<CopyParams>>(
          "local copies on the GPU", context.maker, embedded::LocalCopyComp(),
          std::initializer_list{context.bindings.gs_memory.layout()})) {
  InitGsMemory();
}

// A new Vulkan buffer has undefined contents, hence the fills. The barrier between them and the
// dispatch keeps the two from overlapping, and the last one makes the results visible to whatever
// is recorded next.
void GsMemory::InitGsMemory() {
  VkCommandBuffer commands = context_.recorder.Commands();
  vkCmdFillBuffer(commands, memory_.buffer, 0, VK_WHOLE_SIZE, 0);
  vkCmdFillBuffer(commands, clut_.buffer, 0, VK_WHOLE_SIZE, 0);
  FullBarrier(commands);
  decode_.Dispatch(commands, {set()}, {.mode = DecodeParams::Mode::kCopyTables}, kTableWords, 1);
  FullBarrier(commands);
}

VkCommandBuffer GsMemory::BeginWork() {
  const VkCommandBuffer commands = context_.recorder.Commands();
  FullBarrier(commands);
  return commands;
}

void GsMemory::EndWork(VkCommandBuffer commands, GpuZone zone) {
  context_.recorder.MarkGpuZone(zone);
  FullBarrier(commands);
}

// `data` starts at `first_block`, not at the start of memory, and is read only as far as the cut
// range goes. Without ring space nothing is recorded and memory keeps its old bytes.
void GsMemory::MemoryWrite(u32 first_block, u32 end_block, const void* data) {
  const std::span bytes(static_cast<const std::byte*>(data),
                        BytesWithinMemory(first_block, end_block));
  if (bytes.empty()) return;
  const RingSpace space = context_.ring.Upload(bytes, "a memory write");
  if (!space) return;

  const VkCommandBuffer commands = context_.recorder.CommandsBesidePass();
  FullBarrier(commands);
  const VkBufferCopy copy{space.offset, u64{first_block} * kBlockBytes, bytes.size()};
  vkCmdCopyBuffer(commands, space.buffer, memory_.buffer, 1, &copy);
  EndWork(commands, GpuZone::kMemoryCopies);
}

// `out` needs room for the whole range asked for, because blocks beyond the end of memory are
// filled with zeros. An empty range succeeds without touching `out`, and so does a failed
// read-back leave it untouched, but with false.
bool GsMemory::MemoryRead(u32 first_block, u32 end_block, void* out) {
  if (first_block >= end_block) return true;
  const u64 bytes = BytesWithinMemory(first_block, end_block);
  if (bytes != 0) {
    const auto read = ReadBack(context_, bytes, "a memory read-back", [&](auto commands, auto to) {
      FullBarrier(commands);
      const VkBufferCopy copy{u64{first_block} * kBlockBytes, 0, bytes};
      vkCmdCopyBuffer(commands, memory_.buffer, to, 1, &copy);
    });
    if (!read) return false;
    std::memcpy(out, read->mapped, bytes);
  }
  std::memset(static_cast<u8*>(out) + bytes, 0, u64{end_block - first_block} * kBlockBytes - bytes);
  return true;
}

// Sends the merged words in groups of eight, one dispatch for each group: ten distinct words take
// two, the second with six entries left at zero, masks included. Eight entries of 16 bytes make
// 128, the least push constant space that Vulkan guarantees.
void GsMemory::PatchMemory(std::span<const MemoryPatch> patches) {
  const std::map<u32, MemoryPatch> words = MergeByWord(patches);
  if (words.empty()) return;
  const VkCommandBuffer commands = BeginWork();
  for (auto next = words.begin(); next != words.end();) {
    if (next != words.begin()) ComputeBarrier(commands);
    PatchGroup group{};
    for (size_t i = 0; i < group.size() && next != words.end(); ++i, ++next) {
      group[i] = {next->second.address, next->second.value, next->second.mask};
    }
    patch_.Dispatch(commands, {set()}, group, 1, 1);
  }
  EndWork(commands, GpuZone::kMemoryCopies);
}

void GsMemory::LocalCopy(const LocalCopyOp& op) {
  const u64 pixels = u64{op.w} * op.h;
  if (!local_copy_ || pixels == 0) return;
  // At four bytes a pixel the buffer holds 2,097,152 pixels, so 2048 by 1024 just fits. The
  // product is taken in 64 bits and cannot wrap past this test.
  if (pixels > kLinearBytes / 4) return ReportDropped("a local copy", "room in the linear buffer");

  const VkCommandBuffer commands = BeginWork();
  local_copy_->Dispatch(commands, {set()}, {op, 0}, op.w, op.h);
  // The second pass must see everything that the first one wrote.
  ComputeBarrier(commands);
  local_copy_->Dispatch(commands, {set()}, {op, 1}, op.w, op.h);
  EndWork(commands, GpuZone::kSwizzle);
}

// Treats the palette as a texture of one row, 256 or 16 texels wide. Only the low byte of
// `eight_bit` decides: 0x100 still means 16.
void GsMemory::LoadClut(const ClutLoad& load) {
  const DecodeParams params{.tbp = load.cbp,
                            .tbw = 1,
                            .psm = load.cpsm,
                            .tw = (load.eight_bit & 0xFF) != 0 ? 256u : 16u,
                            .th = 1,
                            .texa_lo = load.texa_lo,
                            .ta1 = load.ta1,
                            .csa = load.csa,
                            .mode = DecodeParams::Mode::kLoadClut};
  const VkCommandBuffer commands = BeginWork();
  decode_.Dispatch(commands, {set()}, params, params.tw, 1);
  EndWork(commands, GpuZone::kDecodes);
}

void GsMemory::UploadClut(const void* clut, u32 mask) {
  // Each of the 16 bits stands for 64 bytes at the same offset in `clut` and in the buffer, and
  // each run of set bits becomes one update. Mask 0xF6 gives 128 bytes at offset 64, then 256
  // bytes at 256. Cutting the mask to 16 bits also keeps the shift below from reaching 32, which
  // would be undefined.
  mask &= 0xFFFF;
  if (mask == 0) return;
  const VkCommandBuffer commands = BeginWork();
  while (mask != 0) {
    const u32 first = std::countr_zero(mask);
    const u32 parts = std::countr_one(mask >> first);
    const u32 offset = first * kClutPartBytes;
    vkCmdUpdateBuffer(commands, clut_.buffer, offset, parts * kClutPartBytes,
                      static_cast<const u8*>(clut) + offset);
    mask &= ~0u << (first + parts);
  }
  EndWork(commands, GpuZone::kUploads);
}

// The next decode overwrites the same buffer, so the caller has to take the texels out before it.
VkBuffer GsMemory::DecodeToLinear(VkCommandBuffer commands, const DecodeParams& params) const {
  decode_.Dispatch(commands, {set()}, params, params.tw, params.th);
  return linear_.buffer;
}

}  // namespace ps2gpu::vulkan
