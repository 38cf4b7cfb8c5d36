// Memory-card requests as the game's library sends them, on a card folder of their own. Whatever
// the names, nothing may come into being outside that folder.
#include <filesystem>

#include <unistd.h>

#include "fuzz/target.h"
#include "runtime/core/exceptions.h"
#include "runtime/services/card/memory_card.h"
#include "support/rpc/card_client.h"

namespace gv2::fuzz {
namespace {

namespace fs = std::filesystem;
using test::CardClient;
using test::Request;

constexpr u32 kProcedures[] = {1, 2, 3, 4, 5, 6, 10, 12, 13, 14, 15, 16, 20, 21, 254};

// One call: the procedure's place in the list above, the request's length, then the request.
void Put(Bytes& input, u32 procedure, const ps2host::RpcBytes& request) {
  input.push_back(static_cast<u8>(std::ranges::find(kProcedures, procedure) - kProcedures));
  input.push_back(static_cast<u8>(request.size()));
  input.insert(input.end(), request.begin(), request.end());
}

void Run(std::span<const u8> input) {
  // room/card is the card; room and the folder above it must hold nothing else.
  static const fs::path top =
      fs::temp_directory_path() / ("gv2-fuzz-card-" + std::to_string(::getpid()));
  const fs::path room = top / "room", folder = room / "card";
  fs::remove_all(top);
  fs::create_directories(folder);
  {
    ps2host::MemoryCard card(folder.string());
    while (input.size() >= 2) {
      const u32 procedure = kProcedures[input[0] % std::size(kProcedures)];
      const size_t length = std::min<size_t>(input[1], input.size() - 2);
      const ps2host::RpcBytes request(input.begin() + 2, input.begin() + 2 + length);
      input = input.subspan(2 + length);
      try {
        card.Call(procedure, request);
      } catch (const ps2host::MemoryFault&) {
        // A buffer outside guest memory is the game's fault, and ends its run.
      }
    }
  }
  for (const auto& entry : fs::directory_iterator(top)) Require(entry.path() == room);
  for (const auto& entry : fs::directory_iterator(room)) Require(entry.path() == folder);
}

std::vector<Bytes> Seeds() {
  constexpr u32 kBuffer = CardClient::kBuffer, kResult = CardClient::kResultArea;
  Bytes save;
  Put(save, 1, Request({0, 0, 0, 0, 0, 0, 0, kResult}));
  Put(save, 2, Request({0, 0, CardClient::kMakeDirectory, 0, 0}, "/SAVE"));
  Put(save, 12, Request({0, 0, 0, 0, kResult}, "SAVE"));
  Put(save, 2, Request({0, 0, CardClient::kCreate | 2, 0, 0}, "data.bin"));
  Put(save, 6, Request({0, 0, 0, 16, 0, 3, kBuffer, 0}, "abc"));
  Put(save, 4, Request({0, 0, 0, 0, 4, 0}));
  Put(save, 5, Request({0, 0, 0, 8, 0, 0, kBuffer, kResult}));
  Put(save, 3, Request({0}));
  Put(save, 13, Request({0, 0, 0, 10, kBuffer}, "*"));
  Bytes names;
  Put(names, 2, Request({0, 0, CardClient::kCreate, 0, 0}, "../outside"));
  Put(names, 2, Request({0, 0, CardClient::kMakeDirectory, 0, 0}, "/A/../../B"));
  Put(names, 12, Request({0, 0, 0, 0, kResult}, ".."));
  Put(names, 15, Request({0, 0, 0, 0, 0}, "/SAVE/data.bin"));
  Put(names, 254, {});
  return {save, names};
}

}  // namespace
}  // namespace gv2::fuzz

GV2_FUZZ_TARGET(card, gv2::fuzz::Run, gv2::fuzz::Seeds);
