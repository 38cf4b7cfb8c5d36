// Saves to the card in the folder that its argument names, over and over, until it is killed.
// It writes as the game does, a kilobyte at a time.
#include <cstdio>

#include "base/game_identity.h"
#include "runtime/services/card/card_server.h"
#include "runtime/services/card/numbered_save.h"
#include "support/rpc/card_client.h"

int main(int, char** arguments) {
  ps2host::SetMemcardFolder(arguments[1]);
  test::CardClient card(ps2host::MemoryCardServer);
  for (u8 number = 1;; ++number) {
    // Every other save is written over the one before, which is shorter.
    const i32 file = card.Open("/SAVE/data", number % 2 == 0 && number > 0 ? 0 : card.kTruncate);
    const std::string save = test::NumberedSave(number);
    for (size_t at = 0; at < save.size(); at += 1024) {
      if (card.Write(file, save.substr(at, 1024)) < 0) return 1;
    }
    if (card.Close(file) < 0) return 1;
    std::fputs("saved\n", stderr);
    std::fflush(stderr);
  }
}
