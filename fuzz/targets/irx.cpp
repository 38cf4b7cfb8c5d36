// IOP modules: the relocatable image, its relocation tables and its module information.
#include "fuzz/target.h"
#include "runtime/iop/modules/irx_image.h"
#include "support/iop/modules.h"

namespace gv2::fuzz {
namespace {

// Parses the input as a module and checks that the contents fit in the module's memory and that
// each relocation lies inside it. The name and ELF searches then run on the raw input, whether or
// not it parsed.
void Run(std::span<const u8> input) {
  std::string error;
  if (const auto image = ps2host::iop::ParseIrx(input, error)) {
    Require(image->contents.size() <= image->memory_size);
    for (const auto& table : image->relocation_tables) {
      for (const auto& relocation : table) {
        // Widening to 64 bits before adding the word's 4 bytes keeps an offset such as 0xFFFFFFFE
        // from wrapping to 2 and passing.
        Require(relocation.type() == ps2host::iop::Relocation::kNone ||
                u64{relocation.offset} + 4 <= image->memory_size);
      }
    }
  }
  ps2host::iop::IrxModuleName(input);
  ps2host::iop::FindElfFile(input);
}

std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds;
  for (const auto module : {test::ComputeModule(), test::ProviderModule(), test::ConsumerModule(),
                            test::ServerModule()}) {
    seeds.emplace_back(module.begin(), module.end());
  }
  return seeds;
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(irx, gv2::fuzz::Run, gv2::fuzz::Seeds);
