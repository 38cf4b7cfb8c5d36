// What the tests of the stat lists share: the texts and formats, a subject record, and a run of a
// list from row 0 until it ends, as the panels call it.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "lifted/library/format/routines.h"
#include "lifted/menu/text/routines.h"
#include "lifted/records/menu.h"
#include "support/game/game_test.h"

namespace lifted {

using Formatter = Fn<i32(i64, i32, Ptr<PartRecord>, Ptr<char>)>;

// The lists' formats "%d", "%s" and the placeholder "--"; the texts of each group g of `groups`
// from record 20g on, `texts` of them: "g/0", "g/1", ...; FormatString writing the number or the
// text that its format takes; and the subject `given` with its name at 2 and the stats 1 to 6.
inline void PlantStatTexts(GuestTest& test, std::initializer_list<i32> groups, i32 texts,
                           Ptr<PartRecord> given) {
  GuestTest::PlantString(Ptr<char>(0x4D9A10), "%d");
  GuestTest::PlantString(Ptr<char>(0x4D9A18), "%s");
  GuestTest::PlantString(Ptr<char>(0x4D9A20), "--");
  for (const i32 g : groups) {
    for (i32 n = 0; n < texts; ++n) {
      MenuTexts3300[20 * g + n]->record = g;
      GuestTest::PlantString(MenuTexts3300[20 * g + n]->text,
                             std::to_string(g) + "/" + std::to_string(n));
    }
  }
  test.Stub(FormatString, [](Ptr<char> text, Ptr<char> format, VarArgs values) {
    const std::string f = HostString(format);
    GuestTest::PlantString(text, f == "%d" ? std::to_string(values.Next<i32>())
                                           : HostString(Ptr<char>(values.Next<u32>())));
    return 0;
  });
  given->name_offset = 2;
  given->stat114 = 1;
  given->stat116 = 2;
  given->stat128 = 3;
  given->stat130 = 4;
  given->stat132 = 5;
  given->stat134 = 6;
}

class StatLists : public GameTest {
 protected:
  StatLists() {
    PlantStatTexts(*this, {7, 9, 13, 14, 15, 16, 17, 23}, 17, given);
    PlantString(Ptr<char>(0x4D9A28), "F");
    PlantString(Ptr<char>(0x4D9A30), "U");
  }

  static void PlantTable(u32 table, const std::vector<u32>& cases) {
    for (u32 m = 0; m < cases.size(); ++m) Ptr<u32>{table}[static_cast<i32>(m)] = cases[m];
  }

  // Plants a list's table with its cases in code order and runs it from row 0 until it ends.
  std::vector<std::string> Run(Formatter routine, u32 table, const std::vector<u32>& cases) {
    PlantTable(table, cases);
    std::vector<std::string> rows;
    for (i64 k = 0; k < 24; ++k) {
      if (routine(k, 1, given, text) == 0) return rows;
      rows.push_back(HostString(text));
    }
    rows.push_back("no end");
    return rows;
  }

  // The record of slot 1 of a kind's pair.
  static Ptr<u8> Slot1(u32 pair, u32 size) { return Ptr<u8>(pair + size); }
  static void Half(Ptr<u8> at, i32 offset, u16 value) { at.As<u16>(offset)[0] = value; }

  const Ptr<PartRecord> given = NewBytes(208).As<PartRecord>();
  const Ptr<char> text = NewBytes(32).As<char>();
};

}  // namespace lifted
