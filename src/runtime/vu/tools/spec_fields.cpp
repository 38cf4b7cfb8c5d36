/*
 * Maps numbered cells to the registers and data lanes of a run's state, and reads the text file
 * that lists which register fields matter to each program. ReadVuCell and WriteVuCell share CellAt
 * for the mapping, and AddField turns the file's words into the same numbers, so a change to
 * VuField touches them all.
 */
#include "runtime/vu/tools/spec_fields.h"

#include <algorithm>
#include <sstream>

#include "base/files.h"
#include "base/log.h"
#include "base/text.h"

namespace ps2host {
namespace {

constexpr u64 kLargestLiveInsFile = 64 << 20;
// Follows VuField from kFieldQ on, since an index here is the distance from that value.
constexpr std::string_view kScalarNames[] = {"Q", "P", "I", "R", "MAC", "STATUS", "CLIP"};

// Const when the state is.
template <class Header, class Data>
auto& CellAt(Header& regs, Data& data, u32 cell) {
  switch (cell) {
    case kFieldQ: return regs.vi[lifted::kVuQ];
    case kFieldP: return regs.p;
    case kFieldI: return regs.vi[lifted::kVuI];
    case kFieldR: return regs.vi[lifted::kVuR];
    case kFieldMac: return regs.flags.mac;
    case kFieldStatus: return regs.flags.status;
    case kFieldClip: return regs.flags.clip;
    default: break;
  }
  // Cell 37 is lane 1 of vf9. The switch has dealt with the scalars, so a cell that gets past it
  // and is not below kFieldQ is data memory.
  if (cell < kFieldVi0) return regs.vf[cell / vu::kLaneCount][cell % vu::kLaneCount];
  if (cell < kFieldAcc) return regs.vi[cell - kFieldVi0];
  return cell < kFieldQ ? regs.acc[cell - kFieldAcc] : data[cell - kVuFieldCount];
}

// For w, as for any other last letter, find gives npos, which the minimum turns into 3.
u32 LaneOfLastLetter(std::string_view word) {
  return static_cast<u32>(std::min<size_t>(std::string_view("xyz").find(word.back()), 3));
}

// Adds the field that `word` names, if any. False for a register that does not exist.
bool AddField(std::vector<u32>& fields, const std::string& word) {
  const auto number_below = [&](u32 count) -> std::optional<u32> {
    // In "vf12x" the digits end at 4, which leaves "12" and, with x, field 48. In "vi3" nothing
    // follows them, so the end is the word's size.
    const size_t digits_end = std::min(word.find_first_not_of("-0123456789", 2), word.size());
    const auto number = ParseNumber<u32>(std::string_view(word).substr(2, digits_end - 2));
    return number && *number < count ? number : std::nullopt;
  };
  const bool numbered = word.find_first_of("-0123456789") == 2;
  if (numbered && word.starts_with("vf")) {
    const auto reg = number_below(vu::kVfCount);
    if (!reg) return false;
    fields.push_back(*reg * vu::kLaneCount + LaneOfLastLetter(word));
  } else if (numbered && word.starts_with("vi")) {
    const auto reg = number_below(vu::kViCount);
    if (!reg) return false;
    fields.push_back(kFieldVi0 + *reg);
  } else if (word.starts_with("ACC")) {
    fields.push_back(kFieldAcc + LaneOfLastLetter(word));
  } else if (const auto* name = std::ranges::find(kScalarNames, word);
             name != std::end(kScalarNames)) {
    fields.push_back(kFieldQ + static_cast<u32>(name - kScalarNames));
  }
  // A word that names no field is passed over, not refused.
  return true;
}

}  // namespace

std::string VuFieldName(u32 field) {
  if (field < kFieldVi0) return Format("vf%u", field / vu::kLaneCount);
  if (field < kFieldAcc) return Format("vi%u", field - kFieldVi0);
  return std::string(field < kFieldQ ? "ACC" : kScalarNames[field - kFieldQ]);
}

u32 ReadVuCell(const VuRunHeader& registers, const VuDataImage& data, u32 cell) {
  const u32 value = CellAt(registers, data, cell);
  // Integer registers count by their low 16 bits, so a difference above those goes unseen.
  return cell >= kFieldVi0 && cell < kFieldAcc ? value & 0xFFFF : value;
}

void WriteVuCell(VuRunHeader& registers, VuDataImage& data, u32 cell, u32 value) {
  CellAt(registers, data, cell) = value;
}

std::optional<VuLiveIns> LoadVuLiveIns(const std::string& path) {
  std::string error;
  const auto bytes = ReadWholeFile(path, kLargestLiveInsFile, error);
  if (!bytes) {
    Log("vu-spec: cannot read %s", path.c_str());
    return std::nullopt;
  }
  VuLiveIns live_ins;
  for (const std::string_view line : Split(AsText(*bytes), '\n')) {
    std::istringstream words{std::string(line)};
    VuProgramKey key;
    // Skips a line that does not begin with two hexadecimal numbers, an empty one included.
    if (!(words >> std::hex >> key.hash >> key.start)) continue;
    // Makes an entry even when no fields follow, which tells a program that needs none from one
    // that is not listed. A repeated key adds to the same list.
    std::vector<u32>& fields = live_ins[key];
    for (std::string word; words >> word;) {
      if (AddField(fields, word)) continue;
      Log("vu-spec: %s names a register that does not exist: %s", path.c_str(), word.c_str());
      return std::nullopt;
    }
  }
  return live_ins;
}

}  // namespace ps2host
