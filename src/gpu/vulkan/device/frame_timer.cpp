/*
 * Brackets each command buffer of the ring with two timestamps and, when profiling, adds up to
 * 8192 marks inside it. For each slot the order is Begin, any number of Mark calls, End, then
 * Collect once the fence has passed. A slot owns fixed ranges of both query pools, so one can be
 * read while another records. The list in marks_ runs parallel to the profile queries and tells
 * Collect whom to charge for each interval.
 */
#include "gpu/vulkan/device/frame_timer.h"

#include "base/switches.h"

namespace ps2gpu {
namespace {

bool CreateTimestampPool(VkDevice device, u32 queries, OwnedQueryPool& pool) {
  const VkQueryPoolCreateInfo info{.sType = VK_STRUCTURE_TYPE_QUERY_POOL_CREATE_INFO,
                                   .queryType = VK_QUERY_TYPE_TIMESTAMP,
                                   .queryCount = queries};
  return pool.Create(device, vkCreateQueryPool, info) == VK_SUCCESS;
}

}  // namespace

void FrameTimer::Init(VkPhysicalDevice physical, VkDevice device, u32 queue_family) {
  VkPhysicalDeviceProperties properties;
  vkGetPhysicalDeviceProperties(physical, &properties);
  const auto families =
      Enumerate<VkQueueFamilyProperties>(vkGetPhysicalDeviceQueueFamilyProperties, physical);
  device_ = device;
  ns_per_tick_ = properties.limits.timestampPeriod;
  // Zero valid bits means that this queue family cannot write timestamps. Returning here leaves
  // both pools null, which turns the other methods into no-ops.
  if (families[queue_family].timestampValidBits == 0 || ns_per_tick_ <= 0) return;

  if (CreateTimestampPool(device, 2 * kRingSlots, timestamp_pool_) &&
      ps2host::SwitchOn("PS2HOST_GPU_PROFILE")) {
    CreateTimestampPool(device, kMarksPerSlot * kRingSlots, profile_pool_);
  }
}

void FrameTimer::Begin(VkCommandBuffer commands, u32 slot) {
  if (!timestamp_pool_) return;
  // A query must be reset before it is written again. Slot 2, for example, owns queries 4 and 5.
  vkCmdResetQueryPool(commands, timestamp_pool_, 2 * slot, 2);
  vkCmdWriteTimestamp(commands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, timestamp_pool_, 2 * slot);
  if (!profiling()) return;
  marks_[slot].clear();
  vkCmdResetQueryPool(commands, profile_pool_, slot * kMarksPerSlot, kMarksPerSlot);
  // This first mark is only a starting point: Collect charges from index 1, so its zone receives
  // no time.
  Mark(commands, slot, GpuZone::kOther, {});
}

void FrameTimer::Mark(VkCommandBuffer commands, u32 slot, GpuZone zone, DrawKey key) {
  std::vector<ZoneMark>& marks = marks_[slot];
  // When the slot is full, further marks are dropped, End's closing one included. The work after
  // the last kept mark then goes uncharged, while the busy time stays whole.
  if (!profiling() || marks.size() == kMarksPerSlot) return;
  vkCmdWriteTimestamp(commands, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, profile_pool_,
                      slot * kMarksPerSlot + static_cast<u32>(marks.size()));
  marks.push_back({zone, key});
}

void FrameTimer::End(VkCommandBuffer commands, u32 slot) {
  if (!timestamp_pool_) return;
  Mark(commands, slot, GpuZone::kOther, {});
  vkCmdWriteTimestamp(commands, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, timestamp_pool_,
                      2 * slot + 1);
}

void FrameTimer::Collect(u32 slot) {
  if (!timestamp_pool_) return;
  const std::vector<u64> ends = ReadTimestamps(timestamp_pool_, 2 * slot, 2);
  if (!ends.empty()) GetGpuTimes().AddBusyTime(Elapsed(ends[0], ends[1]));
  if (!profiling()) return;

  const std::vector<ZoneMark>& marks = marks_[slot];
  // Reads just the queries that were written, since the wait flag would block on one that never
  // was.
  const std::vector<u64> ticks = ReadTimestamps(profile_pool_, slot * kMarksPerSlot, marks.size());
  for (size_t i = 1; i < ticks.size(); ++i) {
    const u64 ns = Elapsed(ticks[i - 1], ticks[i]);
    if (ns != 0) GetGpuTimes().AddZoneTime(marks[i].zone, marks[i].key, ns);
  }
}

std::vector<u64> FrameTimer::ReadTimestamps(VkQueryPool pool, u32 first, size_t count) const {
  std::vector<u64> ticks(count);
  const VkResult result = vkGetQueryPoolResults(device_, pool, first, static_cast<u32>(count),
                                                count * sizeof(u64), ticks.data(), sizeof(u64),
                                                VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT);
  if (result != VK_SUCCESS) ticks.clear();
  return ticks;
}

// At 40 ns per tick, 100 to 150 gives 2000 ns. A counter that stood still or wrapped gives 0
// instead of an enormous unsigned difference.
u64 FrameTimer::Elapsed(u64 from, u64 to) const {
  return to > from ? static_cast<u64>(static_cast<double>(to - from) * ns_per_tick_) : 0;
}

}  // namespace ps2gpu
