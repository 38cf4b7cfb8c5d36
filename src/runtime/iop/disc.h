// The disc as the IOP side needs it. The disc reader lies a layer above and is plugged in at
// start-up; until then the drive is empty. EE thread.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/types.h"

namespace ps2host::iop {

// The base class is the empty drive.
class Disc {
 public:
  static constexpr u32 kSectorSize = 2048;

  // How much of each sector a read delivers.
  enum class Pattern : u8 { k2048, k2328, k2340 };

  struct Extent {
    u32 first_sector = 0;
    u32 size = 0;  // in bytes
  };

  using Bytes = std::vector<u8>;

  virtual ~Disc() = default;

  virtual bool IsDvd() const { return false; }
  // A path may begin with a device name. Each of these gives nothing when it fails.
  virtual std::optional<Extent> FindFile(std::string_view /*path*/) { return {}; }
  virtual std::optional<Bytes> ReadFile(std::string_view /*path*/) { return {}; }
  virtual std::optional<Bytes> ReadSectors(u32 /*first*/, u32 /*count*/, Pattern) { return {}; }
};

Disc& GetDisc();
void SetDisc(std::unique_ptr<Disc> disc);

// What follows the last backslash, slash or colon, without the ";1" version.
std::string_view FileNameOf(std::string_view path);

}  // namespace ps2host::iop
