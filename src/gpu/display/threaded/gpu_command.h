// The records in which renderer calls travel to the GPU command thread. They lie back to back,
// without padding: a GpuCommand, then its fields in the order listed here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/types.h"

namespace ps2gpu {

struct GpuCommand {
  // Unless it says otherwise, a command's fields are the operation's arguments.
  enum class Id : u32 {
    kDrawRun,    // DrawRunCounts, vertices; under the state last sent.
    kSetState,   // DrawState.
    kDraw,       // DrawState, u32 count, vertices.
    kDrawAgain,  // u32 count, vertices; under the state last sent.
    kFlush,
    kEndFrame,
    kUploadTexture,  // key, width, height, pixels.
    kUseReplacement,
    kWriteDepth,
    kWriteTarget,  // FBP, FBW, PSM, width, height, pixels.
    kDropTexture,
    kMemoryWrite,
    kPatchMemory,  // u64 count, patches.
    kReloadTarget,
    kReloadDepth,
    kDecodeTexture,  // key, TextureDecode, u32 has palette, palette.
    kLoadClut,
    kUploadClut,     // mask, CLUT.
    kSetReloadMode,  // u32 flag.
    kReloadTargetRows,
    kReloadDepthRows,
    kTargetToMemory,  // With the u32 predicted answer before the last argument.
    kDepthToMemory,   // Likewise.
    kShuffle,
    kLocalCopy,
    kRunEffect,
    kUploadReplacement,  // key, format, width, height, levels, data.
    kUploadMesh,         // key, u64 vertex count, u64 index count, vertices, indices.
    kDropMesh,
    kDrawMesh,
    kDrawMeshParams,  // DrawState, key, kind, u32 float count, u32 index count, floats, indices.
    kLinkReplacement,
  };

  Id id;
  u32 length;  // Of the fields, in bytes.
};

struct DrawRunCounts {
  u32 per_draw;
  u32 draws;
};

// A growing run of records. Unlike a vector it does not clear the bytes that it is about to fill.
class CommandBuffer {
 public:
  static constexpr size_t kHandOverBytes = 0x10000;
  static constexpr size_t kInitialCapacity = 0x11000;

  size_t size() const { return size_; }
  std::span<const u8> bytes() const { return {bytes_.get(), size_}; }
  void Clear() { size_ = 0; }

  // A field that is a span is written as its elements.
  template <typename... Fields>
  void Append(GpuCommand::Id id, const Fields&... fields) {
    Write(GpuCommand{id, static_cast<u32>((size_t{0} + ... + BytesOf(fields).size()))}, fields...);
  }

  // Appends bytes without a header: to lengthen the last record.
  template <typename... Fields>
  void Write(const Fields&... fields) {
    Reserve(size_ + (BytesOf(fields).size() + ...));
    (Copy(BytesOf(fields)), ...);
  }

  // Changes a value that was written earlier.
  template <typename T, typename Change>
  void Amend(size_t offset, Change change) {
    T value;
    std::memcpy(&value, &bytes_[offset], sizeof value);
    change(value);
    std::memcpy(&bytes_[offset], &value, sizeof value);
  }

 private:
  template <typename T>
  static std::span<const std::byte> BytesOf(const T& value) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>);
    return std::as_bytes(std::span(&value, 1));
  }
  template <typename T>
  static std::span<const std::byte> BytesOf(const std::span<T>& items) {
    return std::as_bytes(items);
  }

  void Copy(std::span<const std::byte> from) {
    if (!from.empty()) std::memcpy(&bytes_[size_], from.data(), from.size());
    size_ += from.size();
  }

  void Reserve(size_t needed) {
    if (needed <= capacity_) return;
    capacity_ = std::max({needed, 2 * capacity_, kInitialCapacity});
    auto larger = std::make_unique_for_overwrite<u8[]>(capacity_);
    std::copy_n(bytes_.get(), size_, larger.get());
    bytes_ = std::move(larger);
  }

  std::unique_ptr<u8[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Reads back what a CommandBuffer of this process wrote, so it checks nothing.
class CommandReader {
 public:
  explicit CommandReader(std::span<const u8> bytes) : rest_(bytes) {}

  size_t remaining() const { return rest_.size(); }

  std::span<const u8> Bytes(size_t count) {
    return std::exchange(rest_, rest_.subspan(count)).first(count);
  }

  template <typename T>
  T Get() {
    T value;
    std::memcpy(&value, Bytes(sizeof value).data(), sizeof value);
    return value;
  }

  // The items in place, or their copy in `scratch` when a record of odd length has misaligned them.
  template <typename T>
  const T* Array(size_t count, std::vector<T>& scratch) {
    const std::span<const u8> bytes = Bytes(count * sizeof(T));
    if (reinterpret_cast<std::uintptr_t>(bytes.data()) % alignof(T) == 0) {
      return reinterpret_cast<const T*>(bytes.data());
    }
    scratch.resize(count);
    std::ranges::copy(bytes, reinterpret_cast<u8*>(scratch.data()));
    return scratch.data();
  }

 private:
  std::span<const u8> rest_;
};

}  // namespace ps2gpu
