// The widget groups of the two screens that set a battle up over a picture: the link's settings
// (G1) and the two-player set-up (H1). Their tasks create a group every three frames from a table
// of bodies. H1 is G1 with one row more: each of its windows and labels after the rows stands one
// further, and its panel foot has four labels and numbers to G1's two.
#pragma once

#include "lifted/kit/kit.h"
#include "lifted/menu/frame/versus.h"
#include "lifted/menu/text/routines.h"
#include "lifted/menu/widgets/routines.h"
#include "lifted/records/menu.h"

namespace lifted {

enum class PictureGroup {
  kTitleStrip,     // the strip left of the title, on the first visit only
  kPictureFrame,   // the picture and its frame
  kPictureName,    // the selector under the picture
  kPictureRow,     // the first setting's three boxes and the picture's arrows
  kSecondSetting,  // the second setting's three boxes
  kPanelTitles,
  kPanelTexts,
  kPanelFeet,
};

// What a group body adds to its group's window. `work` gives the screen's record, read again for
// each block as the tasks do; `extra_rows` is 0 for G1 and 1 for H1, and `feet` 2 and 4.
template <typename Work>
void BuildPictureGroup(PictureGroup group, Ptr<Work> (*work)(), i32 extra_rows, i32 feet) {
  const auto windows = [&](i32 first, i32 count) {
    for (i32 k = first + extra_rows; k < first + extra_rows + count; ++k) {
      CreateMenuWindow(work()->windows + k);
    }
  };
  const auto labels = [&](i32 first, i32 count) {  // Label k is labels[k - 1].
    for (i32 k = first + extra_rows; k < first + extra_rows + count; ++k) {
      CreateMenuLabel(work()->labels + (k - 1));
    }
  };
  switch (group) {
    case PictureGroup::kTitleStrip:
      if (work()->visited == 0) CreateAltWindow(work()->title_strip);
      MenuUnk4685C4 = 21;
      MenuFrameReport = 1;
      return;
    case PictureGroup::kPictureFrame:
      CreateBorderedWindow(work()->windows + (13 + extra_rows));
      CreateAltWindow(work()->picture_window);
      return;
    case PictureGroup::kPictureName: CreateMenuSelector(work()->selector); return;
    case PictureGroup::kPictureRow:
      windows(14, 3);
      labels(7, 3);
      CreatePictureArrows(work()->arrows, work()->cursors);
      return;
    case PictureGroup::kSecondSetting:
      windows(17, 3);
      labels(10, 3);
      return;
    case PictureGroup::kPanelTitles:
      windows(10, 1);
      labels(13, 2);
      return;
    case PictureGroup::kPanelTexts:
      windows(11, 1);
      CreateMenuSjisTextBox(work()->first_text);
      CreateMenuSjisTextBox(work()->second_text);
      return;
    case PictureGroup::kPanelFeet:
      windows(12, 1);
      labels(15, feet);
      for (i32 n = 0; n < feet; ++n) CreateMenuNumber(work()->numbers + n);
      return;
  }
}

}  // namespace lifted
