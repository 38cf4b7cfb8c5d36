/*
 * Builds the address tables of each registered program and indexes the program by unit and
 * address, once under its start and once under each entry. Lookups return views of the index's own
 * lists, which a later registration may move.
 */
#include "runtime/vu/native_registry.h"

#include <algorithm>

namespace ps2host {

NativeBlockTable::NativeBlockTable(const NativeMicroprogram& record, bool fast) {
  // Without fast blocks, both of a record's tables hold the exact ones.
  fast = fast && record.fast_blocks != nullptr;
  const NativeBlock* first = fast ? record.fast_blocks : record.exact_blocks;
  const NativeBlock* second = fast ? record.fast_second_blocks : record.exact_second_blocks;
  has_second_set_ = second != nullptr;

  for (u64 i = 0; i < record.entry_count; ++i) {
    const size_t index = record.entries[i] / vu::kPairBytes;
    // Grows but never shrinks; addresses between entries keep empty elements.
    entries_.resize(std::max(entries_.size(), index + 1));
    entries_[index] = {
        .first = first[i],
        .second = has_second_set_ ? second[i] : first[i],
        .flagged = record.second_set_flags != nullptr && record.second_set_flags[i] != 0};
  }
}

void NativeRegistry::Register(const NativeMicroprogram* record) {
  // The exact table comes first because Table indexes by the fast flag. A deque leaves earlier
  // elements in place as it grows, so the indexed pointers stay valid.
  programs_.push_back({record, {{{*record, false}, {*record, true}}}});
  const RegisteredMicroprogram* program = &programs_.back();
  by_start_[Key(record->unit, record->start)].push_back(program);
  for (const u32 entry : std::span(record->entries, record->entry_count)) {
    auto& list = by_entry_[Key(record->unit, entry)];
    if (std::ranges::find(list, program) == list.end()) list.push_back(program);
  }
}

NativeRegistry::Candidates NativeRegistry::Find(const Index& index, u32 unit, u32 address) {
  const auto found = index.find(Key(unit, address));
  return found == index.end() ? Candidates{} : found->second;
}

NativeRegistry& GetNativeRegistry() {
  static NativeRegistry& registry = *new NativeRegistry;
  return registry;
}

}  // namespace ps2host
